// qx8840-guide's command line: the command word (check, preview) and the options, which may
// come before or after it as a user types them; the top help and the version.
#pragma once

#include "AssumedScreen.h"

#include <QStringList>
#include <QTextStream>

// The top --help: the commands with one line each, the options every command takes, and
// where each command's own help is.
QString GuideUsage();

// The arguments as the tool reads them: the command word, and the rest in their order.
struct TGuideArguments {
  QString command;
  QStringList rest;
  bool help = false;
  bool version = false;
};
TGuideArguments SplitGuideArguments(const QStringList& args);

// args are the arguments after the program's name. Answers --help (of the command, when one
// is named) and --version, or runs the command. Returns the exit status: the command's, 0
// for help and version, 2 for a missing or unknown command.
int RunGuide(const QStringList& args, QTextStream& out, QTextStream& err);

// Both commands lay the windows out in a window manager's frame, as on a desktop: by default
// openbox's, as measured under it (the frame the program's real-window tests run in).
TAssumedFrame DefaultFrame();
// Reads --frame's value: openbox, mutter, none, or LEFT,TOP,RIGHT,BOTTOM in pixels, with
// :LEFT,TOP,RIGHT,BOTTOM after it for the maximised main window (by default the title bar
// alone). Returns an empty string, or what is wrong with value.
QString ParseFrame(const QString& value, TAssumedFrame& frame);
// The --frame lines of a command's usage text.
QString FrameUsage();
// The frame as a reader of a report wants it: "L,T,R,B, maximised L,T,R,B".
QString FrameText(const TAssumedFrame& frame);
