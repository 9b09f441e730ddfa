/*
 * Maps the layer's controls onto Qt accessibility interfaces. A factory, registered once, picks an
 * interface for each object from its class name. A control's window that holds a plain Qt widget
 * lets that widget speak for it. Other control windows report the control's caption, hint and
 * children, form frames report their form, and windowless controls get an object-based interface.
 * Children are rebuilt on each query from the visible child controls, with unnamed panes flattened
 * into their parent. Parents are found by walking up past those same panes, so the downward and
 * upward views of the tree agree.
 */
#include "Accessible.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QAbstractButton>
#include <QWindow>

namespace {

QAccessibleInterface* Query(QObject* object) {
  return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The Qt widget a standard control shows over its window: the window's one child widget that
// is not a control's window.
QWidget* InnerWidgetOf(TNativeWindow* window) {
  // The first child widget that is not itself a control's window wins. A window whose only child
  // widgets are control windows gets no inner widget and falls back to the plain interface.
  for (QObject* child : window->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !qobject_cast<TNativeWindow*>(widget)) return widget;
  }
  return nullptr;
}

QString StatusText(const TStatusBar* bar) {
  QStringList parts;
  for (int i = 0; i < bar->Panels()->Count(); ++i) {
    const QString& text = bar->Panels()->Items(i)->Text();
    if (!text.isEmpty()) parts << text;
  }
  return parts.join(QStringLiteral("  "));
}

// A linear search by pointer; -1 when the item is not listed, as Qt expects from indexOfChild.
int IndexIn(const std::vector<QAccessibleInterface*>& list, const QAccessibleInterface* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == item) return static_cast<int>(i);
  }
  return -1;
}

QAccessibleInterface* At(const std::vector<QAccessibleInterface*>& list, int index) {
  // Negative or too-large indexes give null rather than reading out of range.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

// The topmost of the listed children under a screen point; later ones lie above.
QAccessibleInterface* ChildAtPoint(const std::vector<QAccessibleInterface*>& list, int x, int y) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->rect().contains(x, y)) return *it;
  }
  // Null when no listed child covers the point.
  return nullptr;
}

QAccessibleInterface* ControlFactory(const QString& className, QObject* object) {
  // Qt asks the factory once for each class name up the object's class chain, so subclasses reach
  // these branches through their base names, and the static casts depend on that match.
  if (className == QLatin1String("TNativeWindow")) {
    auto* window = static_cast<TNativeWindow*>(object);
    // Returning null for a window with no control lets Qt fall back to its own default interface.
    if (!window->Control()) return nullptr;
    if (QWidget* inner = InnerWidgetOf(window)) return new TInnerWidgetAccessible(window, inner);
    return new TWinControlAccessible(window);
  }
  if (className == QLatin1String("TFormFrame")) {
    return new TFormFrameAccessible(static_cast<TFormFrame*>(object));
  }
  if (className == QLatin1String("TGraphicControl")) {
    return new TGraphicControlAccessible(static_cast<TGraphicControl*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
  static bool installed = false;
  // Without the flag, a second call would register the same factory again.
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&ControlFactory);
}

QString AccessibleCaption(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  // Each lone "&" is dropped and "&&" becomes one "&": "&Save && Exit" reads "Save & Exit", and a
  // trailing "&" vanishes.
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

QAccessibleInterface* ControlAccessible(TControl* control) {
  // A windowed control is represented by its native window's interface, never by the control
  // object itself, so the factory's TNativeWindow branch serves it.
  if (auto* win = qobject_cast<TWinControl*>(control)) return Query(win->NativeWindow());
  return Query(control);
}

QAccessibleInterface* AccessibleParentOf(const TControl* control) {
  // Forms end the walk at their frame window. See-through ancestors are skipped, matching how
  // AccessibleChildrenOf lists their children one level up. Null when no ancestor qualifies.
  for (TWinControl* p = control->Parent(); p; p = p->Parent()) {
    if (auto* form = qobject_cast<TForm*>(p)) return Query(form->Frame());
    QAccessibleInterface* iface = Query(p->NativeWindow());
    if (auto* w = dynamic_cast<TWinControlAccessible*>(iface); w && w->SeeThrough()) continue;
    return iface;
  }
  return nullptr;
}

std::vector<QAccessibleInterface*> AccessibleChildrenOf(TWinControl* control) {
  std::vector<QAccessibleInterface*> out;
  if (!control) return out;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* c = control->Controls(i);
    // A hidden control is left out together with everything under it.
    if (!c->Visible()) continue;
    QAccessibleInterface* iface = ControlAccessible(c);
    if (!iface) continue;
    // Children of a see-through pane come from its own Children, which flattens again, so nested
    // unnamed panes collapse to any depth.
    if (auto* w = dynamic_cast<TWinControlAccessible*>(iface); w && w->SeeThrough()) {
      const auto inner = w->Children();
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.push_back(iface);
    }
  }
  return out;
}

// ---- TWinControlAccessible

TWinControlAccessible::TWinControlAccessible(TNativeWindow* window) : QAccessibleWidget(window) {}

TWinControl* TWinControlAccessible::Control() const {
  // widget() can be null once the window is gone, and Control() then reports no control.
  auto* window = static_cast<TNativeWindow*>(widget());
  return window ? window->Control() : nullptr;
}

bool TWinControlAccessible::SeeThrough() const {
  const QAccessible::Role r = role();
  // Text falls back to the hint for the name, so a pane with a caption or hint keeps its level. A
  // status bar's role is StatusBar, so it is never see-through.
  return (r == QAccessible::Client || r == QAccessible::Pane) && text(QAccessible::Name).isEmpty();
}

std::vector<QAccessibleInterface*> TWinControlAccessible::Children() const {
  return AccessibleChildrenOf(Control());
}

bool TWinControlAccessible::isValid() const {
  // The interface turns invalid once the control is gone, even while its window widget still
  // exists.
  return QAccessibleWidget::isValid() && Control();
}

QAccessibleInterface* TWinControlAccessible::parent() const {
  TWinControl* control = Control();
  if (!control) return QAccessibleWidget::parent();
  // A form's own window reports the form's frame as its parent, not the window above it.
  if (auto* form = qobject_cast<TForm*>(control)) return Query(form->Frame());
  if (QAccessibleInterface* p = AccessibleParentOf(control)) return p;
  return QAccessibleWidget::parent();
}

int TWinControlAccessible::childCount() const {
  // Children are rebuilt on every call. Count, child, index and hit tests therefore always see the
  // current visibility, but each one walks the whole subtree.
  return static_cast<int>(Children().size());
}

QAccessibleInterface* TWinControlAccessible::child(int index) const {
  return At(Children(), index);
}

int TWinControlAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return IndexIn(Children(), child);
}

QAccessibleInterface* TWinControlAccessible::childAt(int x, int y) const {
  return ChildAtPoint(Children(), x, y);
}

QString TWinControlAccessible::text(QAccessible::Text t) const {
  TWinControl* control = Control();
  if (!control) return {};
  const QString caption = AccessibleCaption(control->Caption());
  switch (t) {
    case QAccessible::Name:
      if (auto* bar = qobject_cast<TStatusBar*>(control)) return StatusText(bar);
      // The hint stands in as the name when there is no caption. It is given as the description
      // only when the caption already took the name, so it is never spoken twice.
      return caption.isEmpty() ? control->Hint() : caption;
    case QAccessible::Description:
      return caption.isEmpty() ? QString() : control->Hint();
    default:
      return QAccessibleWidget::text(t);
  }
}

QAccessible::Role TWinControlAccessible::role() const {
  TWinControl* control = Control();
  if (qobject_cast<TStatusBar*>(control)) return QAccessible::StatusBar;
  if (qobject_cast<TCustomPanel*>(control)) return QAccessible::Pane;
  // Anything that is neither a status bar nor a panel is reported as a client area.
  return QAccessible::Client;
}

// ---- TInnerWidgetAccessible

TInnerWidgetAccessible::TInnerWidgetAccessible(TNativeWindow* window, QWidget* inner)
    : TWinControlAccessible(window), FInner(inner) {
  // The widget's own state changes are reported for the widget; the control's object in the
  // tree must tell of them too, or a reader keeps a stale checked state.
  if (auto* button = qobject_cast<QAbstractButton*>(inner)) {
    // The connection's context is the window, so it ends with the window. The event names the
    // window, because that object is the control's node in the tree.
    QObject::connect(button, &QAbstractButton::toggled, window, [window] {
      QAccessible::State changed;
      changed.checked = true;
      QAccessibleStateChangeEvent event(window, changed);
      QAccessible::updateAccessibility(&event);
    });
  }
}

QAccessibleInterface* TInnerWidgetAccessible::Inner() const {
  return Query(FInner.data());
}

QString TInnerWidgetAccessible::text(QAccessible::Text t) const {
  QAccessibleInterface* inner = Inner();
  TWinControl* control = Control();
  // Empty text when either the widget or the control is gone.
  if (!inner || !control) return {};
  const QString own = inner->text(t);
  // The same hint fallbacks as TWinControlAccessible::text, but based on the widget's own text
  // rather than the control's caption.
  if (t == QAccessible::Name && own.isEmpty()) return control->Hint();
  if (t == QAccessible::Description && own.isEmpty() && !inner->text(QAccessible::Name).isEmpty()) {
    return control->Hint();
  }
  return own;
}

QAccessible::Role TInnerWidgetAccessible::role() const {
  QAccessibleInterface* inner = Inner();
  return inner ? inner->role() : QAccessible::Client;
}

QAccessible::State TInnerWidgetAccessible::state() const {
  QAccessibleInterface* inner = Inner();
  QAccessible::State s = inner ? inner->state() : QAccessibleWidget::state();
  // widget() is the control's window; if it is hidden, the inner widget's state must not report it
  // as visible.
  if (!widget()->isVisible()) s.invisible = true;
  return s;
}

void* TInnerWidgetAccessible::interface_cast(QAccessible::InterfaceType t) {
  QAccessibleInterface* inner = Inner();
  // Interfaces that read or act on the widget's content come from the inner widget. Any other kind
  // is answered by the base class.
  switch (t) {
    case QAccessible::ActionInterface:
    case QAccessible::TextInterface:
    case QAccessible::EditableTextInterface:
    case QAccessible::ValueInterface:
      return inner ? inner->interface_cast(t) : nullptr;
    default:
      return TWinControlAccessible::interface_cast(t);
  }
}

// ---- TFormFrameAccessible

TFormFrameAccessible::TFormFrameAccessible(TFormFrame* frame) : QAccessibleWidget(frame) {}

TForm* TFormFrameAccessible::Form() const {
  auto* frame = static_cast<TFormFrame*>(widget());
  return frame ? frame->Form() : nullptr;
}

bool TFormFrameAccessible::isValid() const {
  return QAccessibleWidget::isValid() && Form();
}

std::vector<QAccessibleInterface*> TFormFrameAccessible::Children() const {
  std::vector<QAccessibleInterface*> out = AccessibleChildrenOf(Form());
  auto* frame = static_cast<TFormFrame*>(widget());
  // The menu bar is appended after the controls, so hit tests, which scan from the end, try it
  // first. A hidden menu bar is left out.
  if (QWidget* menu = frame ? frame->menuWidget() : nullptr; menu && !menu->isHidden()) {
    if (QAccessibleInterface* iface = Query(menu)) out.push_back(iface);
  }
  return out;
}

int TFormFrameAccessible::childCount() const {
  return static_cast<int>(Children().size());
}

QAccessibleInterface* TFormFrameAccessible::child(int index) const {
  return At(Children(), index);
}

int TFormFrameAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return IndexIn(Children(), child);
}

QAccessibleInterface* TFormFrameAccessible::childAt(int x, int y) const {
  return ChildAtPoint(Children(), x, y);
}

QString TFormFrameAccessible::text(QAccessible::Text t) const {
  TForm* form = Form();
  if (!form) return {};
  switch (t) {
    case QAccessible::Name:
      return AccessibleCaption(form->Caption());
    case QAccessible::Description:
      return form->Hint();
    default:
      return QAccessibleWidget::text(t);
  }
}

// ---- TGraphicControlAccessible

TGraphicControlAccessible::TGraphicControlAccessible(TGraphicControl* control)
    : QAccessibleObject(control) {}

TGraphicControl* TGraphicControlAccessible::Control() const {
  return static_cast<TGraphicControl*>(object());
}

bool TGraphicControlAccessible::isValid() const {
  return QAccessibleObject::isValid() && Control();
}

QWindow* TGraphicControlAccessible::window() const {
  TGraphicControl* control = Control();
  TWinControl* parent = control ? control->Parent() : nullptr;
  // Null when the parent control has no window. Otherwise the handle is that of the top-level
  // window that holds the parent's window.
  if (!parent || !parent->NativeWindow()) return nullptr;
  return parent->NativeWindow()->window()->windowHandle();
}

QRect TGraphicControlAccessible::rect() const {
  TGraphicControl* control = Control();
  // An empty rectangle for a control with no parent. Qt reads rect() in screen coordinates.
  if (!control || !control->Parent()) return {};
  const TPoint origin = control->ClientOrigin();
  return {origin.X, origin.Y, control->Width(), control->Height()};
}

QAccessibleInterface* TGraphicControlAccessible::parent() const {
  TGraphicControl* control = Control();
  return control ? AccessibleParentOf(control) : nullptr;
}

QString TGraphicControlAccessible::text(QAccessible::Text t) const {
  TGraphicControl* control = Control();
  if (!control) return {};
  const QString caption = AccessibleCaption(control->Caption());
  switch (t) {
    case QAccessible::Name:
      return caption.isEmpty() ? control->Hint() : caption;
    case QAccessible::Description:
      return caption.isEmpty() ? QString() : control->Hint();
    default:
      // A windowless control offers no value, help or other texts.
      return {};
  }
}

QAccessible::Role TGraphicControlAccessible::role() const {
  return qobject_cast<TLabel*>(Control()) ? QAccessible::StaticText : QAccessible::Graphic;
}

QAccessible::State TGraphicControlAccessible::state() const {
  QAccessible::State s;
  TGraphicControl* control = Control();
  // Only the invalid flag is set once the control is gone.
  if (!control) {
    s.invalid = true;
    return s;
  }
  // Showing rather than Visible: a visible control under a hidden parent still counts as
  // invisible.
  if (!control->Showing()) s.invisible = true;
  if (!control->Enabled()) s.disabled = true;
  return s;
}
