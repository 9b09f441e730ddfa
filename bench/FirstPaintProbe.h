// The application object of the start-up probes: ends the process with code 0 as soon as a
// window's paint has been carried out in full (the window system's expose or Qt's update
// request handled, with at least one widget painted in it) and the probe's own condition
// holds; code 2 when that has not happened within ten seconds. The check runs right after
// the event is handled, before anything else the event loop would do next (an idle handler
// included), so work after the first complete paint is not counted as start-up.
#pragma once

#include "StartMarks.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

class FirstPaintProbe : public QApplication {
 public:
  FirstPaintProbe(int& argc, char** argv, const char* name, std::function<bool()> complete)
      : QApplication(argc, argv), FComplete(std::move(complete)) {
    START_MARK("QApplication made");
    QTimer::singleShot(10000, [name] {
      std::fprintf(stderr, "%s: no complete paint within ten seconds\n", name);
      std::fflush(nullptr);
      std::_Exit(2);
    });
  }

  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();  // the event may be gone once handled
#ifdef SETUP_START_MARKS
    if (type == QEvent::Expose && !FExposed) {
      FExposed = true;
      START_MARK("first expose");
    } else if (type == QEvent::Paint && !FPainted) {
      START_MARK("first paint starts");
    }
#endif
    const bool handled = QApplication::notify(receiver, event);
    if (type == QEvent::Paint) {
      FPainted = true;
    } else if ((type == QEvent::Expose || type == QEvent::UpdateRequest) && FPainted && FComplete()) {
#ifdef SETUP_START_MARKS
      START_MARK("complete paint");
      WriteStartMarks();
#endif
      std::fflush(nullptr);
      std::_Exit(0);  // the measure ends here; tearing down is not start-up
    }
    return handled;
  }

 private:
  std::function<bool()> FComplete;
  bool FPainted = false;
#ifdef SETUP_START_MARKS
  bool FExposed = false;
#endif
};
