// qx8840-guide check FILE...: reads each board description with the program's own reader and
// components, off screen, and reports every problem it finds as FILE:LINE:COLUMN: error|warning:
// message, then a one-line summary. The main window is built, shown and its popups opened on
// the platform the process runs on, as on a 1024 x 768 screen: the tool runs on the offscreen
// platform, so nothing appears anywhere. Needs the QApplication; makes the TApplication when
// there is none.
#pragma once

#include <QStringList>
#include <QTextStream>

// args are the command's own arguments (after "check"). Returns the exit status: 0 clean (or
// warnings only, without --strict), 1 with any error (or any warning with --strict), 2 when a
// file cannot be read at all or the arguments are wrong (2 over 1, when both happen).
int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err);

// The command's --help: its options and exit statuses.
QString CheckUsage();
