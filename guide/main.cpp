// qx8840-guide: checks a board description and previews its windows, without a display; its
// design command opens the designer on the display.
#include "Commands.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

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
  const bool design = SplitGuideArguments(words).command == QLatin1String("design");
  if (!design) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qx8840-guide"));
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
