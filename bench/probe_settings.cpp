// Start-up probe for bench_launch: runs the program's own start (RunSettings, as main does)
// and ends the process with code 0 once the main window has painted with every ring
// prepared; code 2 if that has not happened within ten seconds.
#include "FirstPaintProbe.h"
#include "SetupCtrls.h"
#include "Startup.h"
#include "template.h"

namespace {
bool AllRingsPrepared() {
  auto* form = Application ? qobject_cast<TMainForm*>(Application->MainForm()) : nullptr;
  if (!form || !form->BoardImage1) return false;
  TBoardImage* board = form->BoardImage1;
  int rings = 0;
  for (int i = 0; i < board->ControlCount(); ++i) {
    auto* h = qobject_cast<TBoardHighlight*>(board->Controls(i));
    if (!h) continue;
    if (!h->Prepared()) return false;
    ++rings;
  }
  return rings > 0;
}
}  // namespace

int main(int argc, char** argv) {
  START_MARK("main");
  StartAhead(TMainForm::DescriptionPath);
  START_MARK("work ahead started");
  // Rings are windowless, painted inside their board image's paint: once a window's paint has
  // been carried out, every ring of the board is prepared or the paint was not the complete one.
  FirstPaintProbe qt(argc, argv, "probe_settings", AllRingsPrepared);
  QApplication::setApplicationName(QStringLiteral("Settings"));
  RunSettings(TMainForm::DescriptionPath);
  return 3;  // the window closed before its first complete paint
}
