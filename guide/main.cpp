// qx8840-guide: checks a board description and previews its windows, without a display.
#include "Check.h"
#include "Preview.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {
const char kUsage[] =
    "Usage: qx8840-guide check [--strict] FILE...\n"
    "       qx8840-guide preview FILE -o DIR [--screen WIDTHxHEIGHT]\n"
    "       qx8840-guide --help | --version\n"
    "\n"
    "Checks a board description for the settings guide, or draws its windows, off screen.\n";
}  // namespace

int main(int argc, char** argv) {
  // Everything is drawn off screen: the tool opens no window, with or without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qx8840-guide"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = QApplication::arguments().mid(1);
  const QString command = args.isEmpty() ? QString() : args.takeFirst();
  int status = 2;
  if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
    out << kUsage;
    status = 0;
  } else if (command == QLatin1String("--version")) {
    out << "qx8840-guide " << SETUP_VERSION << "\nCopyright (C) " << SETUP_COPYRIGHT << "\n";
    status = 0;
  } else if (command == QLatin1String("check")) {
    status = RunCheck(args, out, err);
  } else if (command == QLatin1String("preview")) {
    status = RunPreview(args, out, err);
  } else {
    if (!command.isEmpty()) err << "qx8840-guide: unknown command '" << command << "'\n";
    err << kUsage;
  }
  out.flush();
  err.flush();
  return status;
}
