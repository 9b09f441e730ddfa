// The settings guide: shows the board photograph and explains how to set its jumpers.
#include "CommandLine.h"
#include "Startup.h"
#include "WindowSystem.h"

#include <QApplication>

int main(int argc, char** argv) {
  const QString program = ProgramName(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
  // --help and --version before Qt, which would need a display; Qt's options still in.
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const TCommandLine early = ParseCommandLine(raw, TQtOptions::Skip);
  if (early.action != TCommandLine::Run) return AnswerCommandLine(early, program, stdout, stderr);
  StartAhead(DescriptionFile(early));
  PreferX11(argc, argv);
  QApplication qt(argc, argv);
  // The class part of the windows' WM_CLASS: the program's name, whatever it was started as.
  QApplication::setApplicationName(QStringLiteral("qx8840-setup"));
  // The installed desktop entry: window managers and docks match the windows to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.qx8840.setup"));
  // Qt has taken its options out: what is left is ours alone.
  const TCommandLine line = ParseCommandLine(QApplication::arguments().mid(1), TQtOptions::Refuse);
  if (line.action != TCommandLine::Run) return AnswerCommandLine(line, program, stdout, stderr);
  NoteWindowPlacement(qPrintable(program));
  return RunSettings(DescriptionFile(line));
}
