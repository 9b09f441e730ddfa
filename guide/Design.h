// qx8840-guide design [FILE]: the guide designer, on the real display (the tool's one command
// that opens windows).
#pragma once

#include <QStringList>
#include <QTextStream>

// The command's own arguments read: run on path (empty: none), show the help, or wrong (error
// says why). Read before the application object is made: help and wrong arguments need no
// display.
struct TDesignArguments {
  enum TAction { Run, Help, Wrong } action = Run;
  QString path;
  QString error;
};
TDesignArguments ParseDesignArguments(const QStringList& args);

// args are the command's own arguments (after "design"). Returns the exit status: 0 when the
// designer was closed, 1 when FILE cannot be read, 2 when the arguments are wrong.
int RunDesign(const QStringList& args, QTextStream& out, QTextStream& err);

// The command's --help.
QString DesignUsage();
