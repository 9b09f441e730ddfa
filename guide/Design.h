// qx8840-guide design [FILE]: the guide designer, on the real display (the tool's one command
// that opens windows).
#pragma once

#include <QStringList>
#include <QTextStream>

// args are the command's own arguments (after "design"). Returns the exit status: 0 when the
// designer was closed, 1 when FILE cannot be read, 2 when the arguments are wrong.
int RunDesign(const QStringList& args, QTextStream& out, QTextStream& err);

// The command's --help.
QString DesignUsage();
