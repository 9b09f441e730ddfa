// qx8840-guide preview FILE -o DIR: draws, off screen and through the program's own components,
// the main window and every item lit with its popup placed as the program would place it, and
// writes them as PNG files with an index.html contact sheet.
#pragma once

#include <QStringList>
#include <QTextStream>

// args are the command's own arguments (after "preview"). Returns the exit status: 0 when
// every picture was written, 1 when the description cannot be read or a file cannot be
// written, 2 when the arguments are wrong.
int RunPreview(const QStringList& args, QTextStream& out, QTextStream& err);

// The command's --help: its options and exit statuses.
QString PreviewUsage();
