/*
 * Each message window is a QObject that passes messages to a stored procedure. Its timers are Qt
 * timers, kept in a map from the caller's identifier to Qt's, and one count for the whole process
 * caps them at MaxTimers. Posted messages arrive through event and timer ticks through timerEvent,
 * and each delivery runs under Guarded.
 */
#include "MessageWindow.h"

#include "Guard.h"

#include <QObject>
#include <QTimerEvent>

#include <map>

namespace {

int runningTimers = 0;

class TMessageWindow : public QObject, public IMessageTarget {
 public:
  explicit TMessageWindow(TWndMethod method) : FMethod(std::move(method)) {}
  ~TMessageWindow() override {
    for (const auto& [id, qtId] : FTimers) killTimer(qtId);
    runningTimers -= static_cast<int>(FTimers.size());
  }

  void DeliverMessage(TMessage& message) override {
    if (FMethod) FMethod(message);
  }

  UINT_PTR Start(UINT_PTR id, UINT elapse) {
    auto found = FTimers.find(id);
    // An identifier that already has a timer may restart even at the limit, since it replaces its
    // old timer; a new identifier past the limit gets 0.
    if (found == FTimers.end() && runningTimers >= MaxTimers) return 0;
    const int qtId = startTimer(static_cast<int>(elapse), Qt::PreciseTimer);
    // The new Qt timer starts before the old one is killed, so a failed start leaves the old timer
    // running and the count unchanged.
    if (qtId == 0) return 0;
    if (found != FTimers.end()) {
      killTimer(found->second);
      found->second = qtId;
    } else {
      FTimers.emplace(id, qtId);
      ++runningTimers;
    }
    return id;
  }

  bool Stop(UINT_PTR id) {
    auto found = FTimers.find(id);
    if (found == FTimers.end()) return false;
    killTimer(found->second);
    FTimers.erase(found);
    --runningTimers;
    return true;
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == TPostedMessageEvent::EventType()) {
      Guarded([&] { DeliverPostedMessage(this, event); });
      return true;
    }
    return QObject::event(event);
  }

  void timerEvent(QTimerEvent* event) override {
    for (const auto& [id, qtId] : FTimers) {
      if (qtId != event->timerId()) continue;
      // WParam carries the caller's identifier, not Qt's, found by matching Qt's identifier in the
      // map.
      TMessage message{WM_TIMER, id, 0, 0};
      Guarded([&] { DeliverMessage(message); });
      return;
    }
  }

 private:
  TWndMethod FMethod;
  std::map<UINT_PTR, int> FTimers;  // our identifier -> Qt's
};

TMessageWindow* AsMessageWindow(HWND wnd) { return dynamic_cast<TMessageWindow*>(wnd); }

}  // namespace

HWND AllocateHWnd(TWndMethod method) { return new TMessageWindow(std::move(method)); }

void DeallocateHWnd(HWND wnd) { delete AsMessageWindow(wnd); }

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse) {
  TMessageWindow* window = AsMessageWindow(wnd);
  if (!window || id == 0) return 0;
  return window->Start(id, elapse);
}

bool KillTimer(HWND wnd, UINT_PTR id) {
  TMessageWindow* window = AsMessageWindow(wnd);
  return window && window->Stop(id);
}

int RunningTimerCount() { return runningTimers; }
