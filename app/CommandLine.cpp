/*
 * Parses the guide's own options and answers the ones that end the program before any window
 * opens. ParseCommandLine reads the arguments left to right and stops at the first help, version
 * or fault. In Skip mode it steps over Qt's options, measured by QtOptionSpan against the two
 * constant tables. AnswerCommandLine turns the result into text and an exit status: help and
 * version go through Written, so that lost output gives status 1, and a bad command line gives 2.
 * DescriptionFile maps the parsed path to the file to read.
 */
#include "CommandLine.h"

#include "template.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <string_view>

namespace {
// The options that QGuiApplication, QApplication and the X11 platform take out of the
// arguments, with one dash or two. Those that take a value take the next argument.
constexpr std::array<std::string_view, 16> QtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "geometry", "title", "icon", "display", "name", "session", "style", "stylesheet",
    "qmljsdebugger"};
// Flags take no value, so each spans exactly one argument.
constexpr std::array<std::string_view, 6> QtFlags = {"reverse", "sync", "testability", "widgetcount",
                                                     "nograb", "dograb"};

// The comparison is exact and case-sensitive: "-Style" is not taken as "style".
bool Contains(const auto& list, const QString& name) {
  const std::string latin = name.toStdString();
  return std::find(list.begin(), list.end(), std::string_view(latin)) != list.end();
}

// How many arguments a Qt option at args[i] spans (1 or 2), or 0 when it is none of Qt's.
int QtOptionSpan(const QStringList& args, qsizetype i) {
  const QString& arg = args[i];
  // Plain words, a lone "-" and a lone "--" are not options, so they are left to the caller to
  // refuse.
  if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") || arg == QLatin1String("--")) return 0;
  // One or two dashes are stripped alike: "-style" and "--style" both give "style".
  QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
  const qsizetype equals = name.indexOf(QLatin1Char('='));
  // With "=", the value rides in the same argument: "-style=fusion" checks "style" and spans 1. A
  // flag given a value, as in "-sync=1", is not recognised and spans 0.
  if (equals >= 0) return Contains(QtOptionsWithValue, name.left(equals)) ? 1 : 0;
  if (Contains(QtFlags, name)) return 1;
  // "-style fusion" spans 2. When the option is the last argument it spans 1, so the caller never
  // steps past the end.
  if (Contains(QtOptionsWithValue, name)) return i + 1 < args.size() ? 2 : 1;
  return 0;
}

// The result carries the message and the BadUsage action, with no description.
TCommandLine Bad(const QString& error) {
  TCommandLine line;
  line.action = TCommandLine::BadUsage;
  line.error = error;
  return line;
}
}  // namespace

TCommandLine ParseCommandLine(const QStringList& args, TQtOptions qt) {
  TCommandLine line;
  const QLatin1String description("--description");
  // The order of the arguments decides the answer. "--help x" gives Help, but "x --help" fails on
  // "x" before --help is seen.
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      line.action = TCommandLine::Help;
      return line;
    }
    if (arg == QLatin1String("--version")) {
      line.action = TCommandLine::Version;
      return line;
    }
    // Both "--description FILE" and "--description=FILE" are accepted.
    if (arg == description || arg.startsWith(description + QLatin1Char('='))) {
      QString file;
      if (arg == description) {
        if (i + 1 >= args.size()) return Bad(QStringLiteral("option '--description' needs a file name"));
        // The next argument is taken as the value whatever it looks like, so "--description -"
        // gives "-" (standard input, as the help text says).
        file = args[++i];
      } else {
        // This skips "--description=" (13 characters plus the "="), leaving the text after it.
        file = arg.mid(description.size() + 1);
      }
      // This catches "--description=" with nothing after it, and an empty next argument.
      if (file.isEmpty()) return Bad(QStringLiteral("option '--description' needs a file name"));
      // A repeated --description overwrites the earlier one, so the last one given is used.
      line.description = file;
      continue;
    }
    // With Refuse, Qt's options fall through to the check below and are reported as unknown.
    if (qt == TQtOptions::Skip) {
      if (const int span = QtOptionSpan(args, i)) {
        // The loop's own ++i adds the last step: a span of 2 skips the option and its value.
        i += span - 1;
        continue;
      }
    }
    if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
      return Bad(QStringLiteral("unknown option '%1'").arg(arg));
    }
    // Any non-option argument ends parsing with a fault; the guide takes no positional arguments.
    return Bad(QStringLiteral("unexpected argument '%1' (a description is given with --description FILE)").arg(arg));
  }
  // Reaching the end means Run; the description is empty when none was given.
  return line;
}

QString ProgramName(const QString& argv0) {
  // QFileInfo::fileName drops the folder: "/usr/bin/x" gives "x".
  const QString name = QFileInfo(argv0).fileName();
  // An empty argv[0], or one ending in a slash, gives no file name, so the fixed name is used
  // instead.
  return name.isEmpty() ? QStringLiteral("Settings") : name;
}

QString UsageText(const QString& program) {
  return QStringLiteral(
             "Usage: %1 [--description FILE]\n"
             "Shows the settings guide of the QX-8840 USB digital I/O board: the board photograph,\n"
             "what each part is for, and how to set its jumpers.\n"
             "\n"
             "  --description FILE  show the board described in FILE instead of the built-in\n"
             "                      description; the photograph it names is read from FILE's folder\n"
             "                      (FILE - is standard input: the photograph then from the current\n"
             "                      folder)\n"
             "  -h, --help          show this help and end\n"
             "  --version           show the version and end\n"
             "\n"
             "Qt's own options (-platform NAME, -display DISPLAY, -style NAME ...) are taken too.\n"
             "Exit status: 0 after a normal end; 1 when the description cannot be read, no display\n"
             "can be opened or this text cannot be written; 2 when the command line is wrong.\n")
      .arg(program);
}

namespace {
// The answer written to out: 0, or 1 with the fault on err when it could not be written all
// (a full disk, a closed pipe), as nothing may report success on lost output.
int Written(std::FILE* out, const QString& text, const QString& program, std::FILE* err) {
  // The text is converted to the local 8-bit encoding, matching how main decodes the arguments.
  const QByteArray bytes = text.toLocal8Bit();
  // errno is cleared first, so a failure that sets no errno is reported as "output lost" rather
  // than as an older error.
  errno = 0;
  // A short write, a failed flush or the stream's error flag each count as failure. The flush
  // matters because buffered output may only fail when it is pushed out.
  const bool ok = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out) ==
                      static_cast<size_t>(bytes.size()) &&
                  std::fflush(out) == 0 && !std::ferror(out);
  if (ok) return 0;
  const int error = errno;
  std::fprintf(err, "%s: write error: %s\n", qPrintable(program), error ? std::strerror(error) : "output lost");
  std::fflush(err);
  return 1;
}
}  // namespace

int AnswerCommandLine(const TCommandLine& line, const QString& program, std::FILE* out, std::FILE* err) {
  switch (line.action) {
    case TCommandLine::Run:
      // -1 is not an exit status; it tells main to go on starting the program.
      return -1;
    case TCommandLine::Help:
      return Written(out, UsageText(program), program, err);
    case TCommandLine::Version:
      // The version text comes from SETUP_VERSION and SETUP_COPYRIGHT, with the program name
      // first.
      return Written(out, QStringLiteral("%1 %2\nCopyright (C) %3\n").arg(program, QLatin1String(SETUP_VERSION), QLatin1String(SETUP_COPYRIGHT)), program, err);
    case TCommandLine::BadUsage:
      // BadUsage leaves the switch and falls through to the fault message after it.
      break;
  }
  std::fprintf(err, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
               qPrintable(line.error), qPrintable(program));
  std::fflush(err);
  // Status 2 marks a wrong command line, apart from 1 for lost output.
  return 2;
}

QString DescriptionFile(const TCommandLine& line) {
  // With no --description given, the compiled-in resource is read.
  if (line.description.isEmpty()) return TMainForm::DescriptionPath;
  // A user path such as ":board" becomes "./:board", so that Qt's file classes cannot take it for
  // a resource path.
  if (line.description.startsWith(QLatin1Char(':'))) return QStringLiteral("./") + line.description;
  return line.description;
}
