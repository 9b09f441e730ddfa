// Start-up probe for bench_launch: runs the program's own start (RunSettings, as main does)
// and ends the process with code 0 once the main window has painted with every ring
// prepared; code 2 if that has not happened within ten seconds.
#include "SetupCtrls.h"
#include "Startup.h"
#include "template.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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

// Rings are windowless, painted inside their parent's paint: so look after each paint has
// been handled, not before it.
class PaintWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !FPending) {
      FPending = true;
      QTimer::singleShot(0, this, [this] {
        FPending = false;
        if (AllRingsPrepared()) {
          std::fflush(nullptr);
          std::_Exit(0);  // the measure ends here; tearing down is not start-up
        }
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool FPending = false;
};
}  // namespace

int main(int argc, char** argv) {
  StartAhead(TMainForm::DescriptionPath);
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Settings"));
  PaintWatch watch;
  qt.installEventFilter(&watch);
  QTimer::singleShot(10000, [] {
    std::fprintf(stderr, "probe_settings: no complete paint within ten seconds\n");
    std::fflush(nullptr);
    std::_Exit(2);
  });
  RunSettings(TMainForm::DescriptionPath);
  return 3;  // the window closed before its first complete paint
}
