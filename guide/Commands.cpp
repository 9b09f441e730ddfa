/*
 * Parses the tool's command line and hands it to the check, preview or design command, and turns
 * --frame values into an assumed window-manager frame. SplitGuideArguments picks out the command
 * word and notes --help and --version, but passes every other argument, the noted ones included,
 * on to the command in its order. RunGuide answers --version before anything else, gives the top
 * help only when no command is named, and otherwise leaves --help to the command, which finds it
 * in rest. The frame helpers are shared by the commands' parsers and usage texts: ParseFrame reads
 * a value into a TAssumedFrame, and FrameText and FrameUsage print one back.
 */
#include "Commands.h"

#include "Check.h"
#include "Design.h"
#include "FormFrame.h"
#include "Preview.h"

#include <QRegularExpression>

namespace {
// _NET_FRAME_EXTENTS as measured on the program's windows under openbox 3.6.1 and mutter 43
// (Xvfb, 1280 x 1024 and 1024 x 768 alike): a popup's frame, and the maximised main window's.
constexpr TAssumedFrame kOpenboxFrame{{1, 20, 1, 5}, {0, 19, 0, 0}};
constexpr TAssumedFrame kMutterFrame{{0, 35, 0, 0}, {0, 37, 0, 0}};

// Prints the sides in the order ParseFrame reads them, so QMargins(1, 20, 1, 5) gives "1,20,1,5",
// which --frame takes back unchanged.
QString Sides(const QMargins& m) {
  return QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
}
}  // namespace

TAssumedFrame DefaultFrame() { return kOpenboxFrame; }

QString FrameText(const TAssumedFrame& frame) {
  return QStringLiteral("%1, maximised %2").arg(Sides(frame.normal), Sides(frame.maximised));
}

// The three names are matched whole before any parsing. frame is written only on success: every
// error return comes before it is touched, so a refused value leaves the caller's frame as it was.
QString ParseFrame(const QString& value, TAssumedFrame& frame) {
  if (value == QLatin1String("openbox")) {
    frame = kOpenboxFrame;
    return {};
  }
  if (value == QLatin1String("mutter")) {
    frame = kMutterFrame;
    return {};
  }
  if (value == QLatin1String("none")) {
    frame = {};
    return {};
  }
  static const QRegularExpression sides(QStringLiteral("^([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})$"));
  // An empty value splits into one empty part, which fails the pattern. So read is never empty
  // when the loop finishes, and read[0] below always exists.
  const QStringList parts = value.split(QLatin1Char(':'));
  std::vector<QMargins> read;
  for (const QString& part : parts) {
    const QRegularExpressionMatch m = sides.match(part);
    // A value with three or more parts is refused at its first part, even when that part is well
    // formed. The pattern allows at most three digits per side, so toInt cannot overflow; the
    // limits below do the real bounding.
    if (parts.size() > 2 || !m.hasMatch()) {
      return QStringLiteral("--frame wants openbox, mutter, none or LEFT,TOP,RIGHT,BOTTOM in pixels (such as 1,20,1,5, "
                            "or 1,20,1,5:0,19,0,0 with the maximised window's), not '%1'")
          .arg(value);
    }
    const QMargins m4(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // The top side has its own limit, kMaxFrameTop; the other three sides share kMaxFrameSide.
    if (m4.top() > TFormFrame::kMaxFrameTop || m4.left() > TFormFrame::kMaxFrameSide ||
        m4.right() > TFormFrame::kMaxFrameSide || m4.bottom() > TFormFrame::kMaxFrameSide) {
      return QStringLiteral("--frame %1: no window manager draws a frame that wide (a title bar of at most %2 pixels, "
                            "other sides at most %3)")
          .arg(value)
          .arg(TFormFrame::kMaxFrameTop)
          .arg(TFormFrame::kMaxFrameSide);
    }
    read.push_back(m4);
  }
  frame.normal = read[0];
  // Maximised, a window keeps its title bar and loses its borders.
  frame.maximised = read.size() > 1 ? read[1] : QMargins(0, read[0].top(), 0, 0);
  return {};
}

// Built from the same constants ParseFrame uses, so the help always shows the real default. The
// second named frame is split over two arguments only to break the line.
QString FrameUsage() {
  return QStringLiteral(
             "  --frame FRAME          the window manager's frame (title bar and borders) the\n"
             "                         windows are laid out in: openbox (the default;\n"
             "                         %1), mutter (%2,\n"
             "                         %3), none, or LEFT,TOP,RIGHT,BOTTOM in\n"
             "                         pixels, then :LEFT,TOP,RIGHT,BOTTOM for the maximised\n"
             "                         main window (else its title bar alone)\n")
      .arg(FrameText(kOpenboxFrame), Sides(kMutterFrame.normal), QStringLiteral("maximised ") + Sides(kMutterFrame.maximised));
}

QString GuideUsage() {
  return QStringLiteral(
      "Usage: qx8840-guide COMMAND [OPTION]... FILE...\n"
      "Checks a board description for the settings guide or draws its windows, off screen;\n"
      "or opens the guide designer.\n"
      "\n"
      "Commands:\n"
      "  check FILE...        report every problem of each description at its line and column\n"
      "  preview FILE -o DIR  draw the main window and each popup as the program places them,\n"
      "                       as PNG files with a contact sheet (index.html)\n"
      "  design [FILE]        open the guide designer (on the display) on FILE\n"
      "\n"
      "  -h, --help           show this help, or with a command that command's help, and end\n"
      "  --version            show the version and end\n"
      "\n"
      "Options may come before or after the command word. FILE - is standard input.\n"
      "'qx8840-guide COMMAND --help' shows a command's options and exit statuses.\n"
      "Exit status: 0 success; 1 problems found, or output that could not be written;\n"
      "2 wrong arguments, or a description that could not be read.\n");
}

// For example, -o out preview x gives command "preview" and rest -o out x: -o takes "out" as its
// value, so "out" is never taken as the command. A lone "-" starts with '-', so standard input is
// never mistaken for the command word. Only the spaced forms of options that take a value are
// paired; --output=DIR is a single argument.
TGuideArguments SplitGuideArguments(const QStringList& args) {
  // The command word is the first argument that is neither an option nor an option's value;
  // everything else goes to the command in its order.
  TGuideArguments a;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--")) {
      // "--" and everything after it go to the command untouched. No command word and no --help
      // after it are noticed.
      a.rest << args.mid(i);
      break;
    }
    if (a.command.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
      a.command = arg;
      continue;
    }
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) a.help = true;
    if (arg == QLatin1String("--version")) a.version = true;
    // Kept in rest, so a named command sees its own --help and prints its own usage.
    a.rest << arg;
    if ((arg == QLatin1String("-o") || arg == QLatin1String("--output") || arg == QLatin1String("--screen") ||
         arg == QLatin1String("--frame")) &&
        i + 1 < args.size()) {
      a.rest << args[++i];
    }
  }
  return a;
}

int RunGuide(const QStringList& args, QTextStream& out, QTextStream& err) {
  const TGuideArguments a = SplitGuideArguments(args);
  const QString& command = a.command;
  const QStringList& rest = a.rest;
  const bool help = a.help;
  const bool version = a.version;
  // --version wins over everything else, even an unknown command.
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
  if (command == QLatin1String("design")) return RunDesign(rest, out, err);
  // Reached with no command only when --help was not given.
  if (command.isEmpty()) {
    err << "qx8840-guide: no command given (check, preview or design)\n";
  } else {
    err << "qx8840-guide: unknown command '" << command << "' (the commands are check, preview and design)\n";
  }
  err << "Try 'qx8840-guide --help' for more information.\n";
  return 2;
}
