// qx8840-guide's command line: the command word (check, preview) and the options, which may
// come before or after it as a user types them; the top help and the version.
#pragma once

#include <QStringList>
#include <QTextStream>

// The top --help: the commands with one line each, the options every command takes, and
// where each command's own help is.
QString GuideUsage();

// args are the arguments after the program's name. Answers --help (of the command, when one
// is named) and --version, or runs the command. Returns the exit status: the command's, 0
// for help and version, 2 for a missing or unknown command.
int RunGuide(const QStringList& args, QTextStream& out, QTextStream& err);
