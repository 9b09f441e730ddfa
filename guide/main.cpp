// qx8840-guide: checks a board description and previews its windows, without a display; its
// design command opens the designer on the display.
#include "Commands.h"
#include "Design.h"
#include "Startup.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {
// Qt's own notes (XDG_RUNTIME_DIR not set where there is no session, fonts, what the offscreen
// platform cannot do) are nothing the author can act on: the tool says only what it has to.
// A critical fault still comes through, naming the tool.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  std::fprintf(stderr, "qx8840-guide: %s\n", qPrintable(text));
  std::fflush(stderr);
}

// Whether everything written to file reached it; else the reason.
bool Delivered(QFile& file, std::FILE* stream, QString& reason) {
  if (file.error() == QFileDevice::NoError && file.flush() && std::fflush(stream) == 0 && !std::ferror(stream)) return true;
  reason = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("output lost");
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  // Everything but the designer is drawn off screen: check and preview open no window, with or
  // without a display.
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const TGuideArguments command = SplitGuideArguments(words);
  // The designer's help and a wrong argument need no display either.
  const bool onScreen = command.command == QLatin1String("design") && !command.version &&
                        ParseDesignArguments(command.rest).action == TDesignArguments::Run;
  if (!onScreen) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  // The designer's display: one that cannot be had ends the tool with one line saying why, as
  // the program does, not with Qt's abort.
  if (onScreen) {
    PreferX11(argc, argv);
    // As the program does: the font configuration and the photograph are read on a worker while
    // Qt connects to the display.
    const QString path = ParseDesignArguments(command.rest).path;
    if (!path.isEmpty()) StartAhead(path);
  }
  std::optional<TPlatformStart> start;
  if (onScreen) start.emplace("qx8840-guide", argc, argv);
  QApplication qt(argc, argv);
  start.reset();
  QApplication::setApplicationName(QStringLiteral("qx8840-guide"));
  // Window managers and docks match the designer's windows to its desktop entry.
  if (onScreen) QGuiApplication::setDesktopFileName(QStringLiteral("io.github.qx8840.guide"));
  QFile outFile;
  QFile errFile;
  outFile.open(stdout, QIODevice::WriteOnly);
  errFile.open(stderr, QIODevice::WriteOnly);
  QTextStream out(&outFile);
  QTextStream err(&errFile);
  int status = RunGuide(QApplication::arguments().mid(1), out, err);
  out.flush();
  err.flush();
  // Nothing reports success on lost output: a report or a picture list that did not reach
  // its reader ends the command with 1, as it does for any tool.
  QString reason;
  if (!Delivered(outFile, stdout, reason)) {
    err << "qx8840-guide: write error: " << reason << "\n";
    err.flush();
    status = 1;
  }
  if (!Delivered(errFile, stderr, reason)) status = 1;
  return status;
}
