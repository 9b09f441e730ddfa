#include "Commands.h"

#include "Check.h"
#include "Preview.h"

QString GuideUsage() {
  return QStringLiteral(
      "Usage: qx8840-guide COMMAND [OPTION]... FILE...\n"
      "Checks a board description for the settings guide, or draws its windows, off screen.\n"
      "\n"
      "Commands:\n"
      "  check FILE...        report every problem of each description at its line and column\n"
      "  preview FILE -o DIR  draw the main window and each popup as the program places them,\n"
      "                       as PNG files with a contact sheet (index.html)\n"
      "\n"
      "  -h, --help           show this help, or with a command that command's help, and end\n"
      "  --version            show the version and end\n"
      "\n"
      "Options may come before or after the command word. FILE - is standard input.\n"
      "'qx8840-guide COMMAND --help' shows a command's options and exit statuses.\n"
      "Exit status: 0 success; 1 problems found, or output that could not be written;\n"
      "2 wrong arguments, or a description that could not be read.\n");
}

int RunGuide(const QStringList& args, QTextStream& out, QTextStream& err) {
  // The command word is the first argument that is neither an option nor an option's value;
  // everything else goes to the command in its order.
  QString command;
  QStringList rest;
  bool help = false;
  bool version = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--")) {
      rest << args.mid(i);
      break;
    }
    if (command.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
      command = arg;
      continue;
    }
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) help = true;
    if (arg == QLatin1String("--version")) version = true;
    rest << arg;
    if ((arg == QLatin1String("-o") || arg == QLatin1String("--output") || arg == QLatin1String("--screen")) &&
        i + 1 < args.size()) {
      rest << args[++i];
    }
  }
  if (version) {
    out << "qx8840-guide " << SETUP_VERSION << "\nCopyright (C) " << SETUP_COPYRIGHT << "\n";
    return 0;
  }
  if (command.isEmpty() && help) {
    out << GuideUsage();
    return 0;
  }
  if (command == QLatin1String("check")) return RunCheck(rest, out, err);
  if (command == QLatin1String("preview")) return RunPreview(rest, out, err);
  if (command.isEmpty()) {
    err << "qx8840-guide: no command given (check or preview)\n";
  } else {
    err << "qx8840-guide: unknown command '" << command << "' (the commands are check and preview)\n";
  }
  err << "Try 'qx8840-guide --help' for more information.\n";
  return 2;
}
