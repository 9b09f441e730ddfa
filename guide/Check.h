// qx8840-guide check FILE...: reads each board description with the program's own reader and
// components, off screen, and reports every problem it finds as FILE:LINE:COLUMN: error|warning:
// message, then a one-line summary. The main window is built, shown and its popups opened on
// the platform the process runs on, as on a 1024 x 768 screen: the tool runs on the offscreen
// platform, so nothing appears anywhere. Needs the QApplication; makes the TApplication when
// there is none.
#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

// args are the command's own arguments (after "check"). Returns the exit status: 0 clean (or
// warnings only, without --strict), 1 with any error (or any warning with --strict), 2 when a
// file cannot be read at all or the arguments are wrong (2 over 1, when both happen).
int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err);

// The command's --help: its options and exit statuses.
QString CheckUsage();

// The warning on a popup whose text box shows its text only by scrolling. Made and read here
// alone, so that the designer, which offers the fix it names, reads what the check says.
struct TTextBoxFinding {
  QString highlight;          // the item's highlight whose popup it is
  int boxHeight = 0;          // the text box's height in the popup, in pixels
  QString panel;              // the panel whose MemoHeight shows the text whole; empty: none does
  int fittingMemoHeight = 0;  // that MemoHeight
  int memoHeight = 0;         // the panel's MemoHeight now
};
QString TextBoxMessage(const TTextBoxFinding& finding);
// The finding a check message tells, when it is this warning's.
std::optional<TTextBoxFinding> ReadTextBoxMessage(const QString& message);
