/*
 * An application-wide event filter takes pointer and key events aimed at widgets of designing
 * windowed controls and consumes them, passing each to the hook registered for the nearest owning
 * root. Hooks holds the root and hook pairs: SetDesignHook edits it and DesignHookOf searches it
 * along the owner chain. Filtering starts only after InstallDesignInput runs with an application
 * object present.
 */
#include "DesignHook.h"

#include "Controls.h"
#include "Guard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// A root's QPointer turns null once that root is destroyed, and SetDesignHook prunes such entries.
std::vector<std::pair<QPointer<TComponent>, TDesignHook*>>& Hooks() {
  static std::vector<std::pair<QPointer<TComponent>, TDesignHook*>> hooks;
  return hooks;
}

bool IsDesignInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// The windowed control whose widget holds widget: the nearest native window above it, or,
// outside the client area (a form's menu bar in its frame), the one the top-level holds.
TNativeWindow* NativeWindowAbove(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* native = qobject_cast<TNativeWindow*>(w)) return native;
    // At a top-level widget only its direct children are searched, so a widget in the frame, such
    // as a menu bar, maps to the form's own window.
    if (w->isWindow()) return w->findChild<TNativeWindow*>(QString(), Qt::FindDirectChildrenOnly);
  }
  return nullptr;
}

class DesignInputFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the event go on to the widget as usual.
    if (!IsDesignInput(event->type()) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    TNativeWindow* native = NativeWindowAbove(widget);
    TWinControl* window = native ? native->Control() : nullptr;
    if (!window || !window->IsDesigning()) return false;
    TControl* target = window;
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
      const QPoint local = native->mapFromGlobal(mouse->globalPosition().toPoint());
      // Disabled children still count. Windowed children are left to their own widgets, which this
      // filter sees separately.
      if (TControl* graphic = window->ControlAtPos({local.x(), local.y()}, true, false)) {
        target = graphic;
      }
    }
    if (TDesignHook* hook = DesignHookOf(target))
      Guarded([&] { hook->DesignEvent(target, event); });
    // The event is consumed even when no hook is found, so input for a designing control without a
    // host is dropped.
    return true;
  }
};

}  // namespace

void SetDesignHook(TComponent* root, TDesignHook* hook) {
  auto& hooks = Hooks();
  // Clears dead entries and any earlier hook for root, so each root keeps at most one hook; a null
  // hook only removes.
  std::erase_if(hooks, [root](const auto& h) { return !h.first || h.first == root; });
  if (root && hook) hooks.emplace_back(root, hook);
}

TDesignHook* DesignHookOf(const TComponent* component) {
  // Walks owners from the component itself outward, so a nearer root's hook wins over an outer
  // one.
  for (const TComponent* c = component; c; c = c->Owner()) {
    for (const auto& [root, hook] : Hooks()) {
      if (root == c) return hook;
    }
  }
  return nullptr;
}

void InstallDesignInput() {
  static QPointer<QObject> installed;
  // If the application deletes the filter, the QPointer resets and a later call installs a new
  // one.
  if (installed || !qApp) return;
  installed = new DesignInputFilter(qApp);  // owned by the application object
  qApp->installEventFilter(installed);
}
