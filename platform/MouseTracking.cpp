#include "MouseTracking.h"

#include "Controls.h"
#include "Guard.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QPointer>

namespace {

QPointer<TControl> gMouseControl;
// Set while a pair of notifications is out: a nested request waits for the fresh look that
// follows every pair, so sequences never interleave.
bool gSending = false;
// A handler that keeps changing what lies under the pointer (shows a window on enter, hides
// it on leave) must not hold the loop: the next empty queue goes on from here.
constexpr int kMaxRounds = 8;

bool InTeardown(const TControl* control) {
  for (; control; control = control->Parent()) {
    if (control->IsDestroying()) return true;
  }
  return false;
}

// The windowed control whose widget holds `widget`: the nearest native window above it, or,
// outside the client area (a form's menu bar), the native window the top-level widget holds.
TNativeWindow* NativeWindowOf(QWidget* widget) {
  QWidget* top = nullptr;
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* native = qobject_cast<TNativeWindow*>(w)) return native;
    if (w->isWindow()) {
      top = w;
      break;
    }
  }
  return top ? top->findChild<TNativeWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

struct Lookup {
  TControl* control = nullptr;
  // False while part of the answer is being destroyed: better no answer than a dying one.
  bool settled = true;
};

Lookup ControlAtScreenPos(const QPoint& screenPos) {
  TNativeWindow* native = NativeWindowOf(QApplication::widgetAt(screenPos));
  if (!native) return {};
  TWinControl* window = native->Control();
  if (!window || InTeardown(window)) return {nullptr, false};
  // A form being designed takes no notifications: its pointer goes to the design host.
  if (window->IsDesigning()) return {};
  const QPoint local = native->mapFromGlobal(screenPos);
  TControl* graphic = window->ControlAtPos({local.x(), local.y()}, true, false);
  if (graphic && graphic->IsDestroying()) return {nullptr, false};
  return {graphic ? graphic : window, true};
}

}  // namespace

TControl* MouseControl() {
  return gMouseControl.data();
}

void UpdateMouseControl() {
  if (gSending) return;
  gSending = true;
  struct Reset {
    ~Reset() { gSending = false; }
  } reset;
  for (int round = 0; round < kMaxRounds; ++round) {
    const Lookup now = ControlAtScreenPos(QCursor::pos());
    if (!now.settled || now.control == gMouseControl.data()) break;
    // Guarded pointers: a handler may destroy either control, and a destroyed control is
    // never named afterwards.
    QPointer<TControl> old = gMouseControl;
    QPointer<TControl> next = now.control;
    gMouseControl = next;
    // A control inside a window being torn down is forgotten without a word: its parents'
    // handlers may already be gone.
    if (old && !InTeardown(old)) Guarded([&] { old->Perform(CM_MOUSELEAVE, 0, 0); });
    if (next && !InTeardown(next)) Guarded([&] { next->Perform(CM_MOUSEENTER, 0, 0); });
    // The handlers may have shown, hidden or moved something: look again before going on.
  }
}

void InstallMouseTracking() {
  static QPointer<QAbstractEventDispatcher> hooked;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || hooked == dispatcher) return;
  hooked = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                   [] { Guarded([] { UpdateMouseControl(); }); });
}

void MouseControlDestroying(TControl* control) {
  if (gMouseControl == control) gMouseControl = nullptr;
}

TPoint GetCursorPos() {
  const QPoint pos = QCursor::pos();
  return {pos.x(), pos.y()};
}
