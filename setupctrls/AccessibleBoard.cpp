/*
 * Gives assistive technology interfaces for the board's own controls through a factory that Qt's
 * accessibility layer consults by class name. The board image is a group whose children are one
 * interface per linked highlight group, in creation order, followed by every other visible
 * control. A highlight's state comes from whichever popup in its group is visible, and its press
 * replays what the pointer does. A jumper's text turns its state and orientation into a side of
 * the picture, then names the nearest label on that side.
 */
#include "AccessibleBoard.h"

#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Guard.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "StdCtrls.h"
#include "ThreeJumper.h"

#include <algorithm>
#include <map>

namespace {

// Where the component stands in its owner's list: the order in which the board was built,
// which clicks and activations (they restack the children) do not change.
int CreationIndex(const TComponent* component) {
  // With no owner every component ranks 0, so the sort keeps no particular order among them.
  const TComponent* owner = component->Owner();
  if (!owner) return 0;
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    if (owner->Components(i) == component) return i;
  }
  // A component missing from its owner's list ranks after every listed one.
  return owner->ComponentCount();
}

// Anything not matched returns nullptr, so another factory can answer for it; a native window
// qualifies only when the control it hosts is a board image.
QAccessibleInterface* BoardFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TBoardHighlight")) {
    return new TBoardHighlightAccessible(static_cast<TBoardHighlight*>(object));
  }
  if (className == QLatin1String("TThreeJumper")) {
    return new TThreeJumperAccessible(static_cast<TThreeJumper*>(object));
  }
  if (className == QLatin1String("TNativeWindow")) {
    auto* window = static_cast<TNativeWindow*>(object);
    if (qobject_cast<TBoardImage*>(window->Control())) return new TBoardImageAccessible(window);
  }
  return nullptr;
}

}  // namespace

void InstallBoardAccessibility() {
  // The layer beneath is installed on every call; only this factory's registration is guarded by
  // the flag.
  InstallControlAccessibility();
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&BoardFactory);
}

QString JumperCapSide(const TThreeJumper* jumper) {
  // The cap covers the left pair of the upright picture; the orientation turns it.
  const TJumperState state = jumper->JumperState();
  // Any state other than open or jsLeft is taken as the right pair.
  if (state == jsOpen) return {};
  const bool left = state == jsLeft;
  switch (jumper->Orientation()) {
    case otUp:
      return QLatin1String(left ? "left" : "right");
    case otDown:
      // A picture turned upside down swaps the sides: jsLeft reads as "right".
      return QLatin1String(left ? "right" : "left");
    case otLeft:
      return QLatin1String(left ? "bottom" : "top");
    case otRight:
      return QLatin1String(left ? "top" : "bottom");
  }
  // Reached only for an orientation outside the four cases.
  return {};
}

// ---- TBoardImageAccessible

std::vector<QAccessibleInterface*> TBoardImageAccessible::Children() const {
  TWinControl* board = Control();
  if (!board) return {};
  // A linked group is one button: its first member by creation stands for it.
  std::map<std::pair<int, QString>, TBoardHighlight*> groups;
  std::vector<TBoardHighlight*> firsts;
  std::vector<QAccessibleInterface*> others;
  for (int i = 0; i < board->ControlCount(); ++i) {
    TControl* c = board->Controls(i);
    // Hidden highlights are skipped, so a group whose earliest member is hidden is represented by
    // its earliest visible member.
    if (!c->Visible()) continue;
    auto* h = qobject_cast<TBoardHighlight*>(c);
    if (!h) {
      if (QAccessibleInterface* iface = ControlAccessible(c)) others.push_back(iface);
      continue;
    }
    // The map creates a null entry for a new (type, title) key; the reference then keeps the
    // member with the smallest creation index.
    TBoardHighlight*& first = groups[{static_cast<int>(h->HighlightType()), h->Title()}];
    if (!first || CreationIndex(h) < CreationIndex(first)) first = h;
  }
  // The map iterates in key order, not creation order, hence the sort that follows.
  for (const auto& entry : groups) firsts.push_back(entry.second);
  std::sort(firsts.begin(), firsts.end(), [](const TBoardHighlight* a, const TBoardHighlight* b) {
    return CreationIndex(a) < CreationIndex(b);
  });
  std::vector<QAccessibleInterface*> out;
  for (TBoardHighlight* h : firsts) {
    if (QAccessibleInterface* iface = ControlAccessible(h)) out.push_back(iface);
  }
  // Other controls keep their child-list order, after all highlight groups.
  out.insert(out.end(), others.begin(), others.end());
  return out;
}

QString TBoardImageAccessible::text(QAccessible::Text t) const {
  TWinControl* board = Control();
  if (!board) return {};
  if (t == QAccessible::Name) {
    if (!board->Hint().isEmpty()) return board->Hint();
    return QStringLiteral("Board photograph");
  }
  // An empty description stops the base class from supplying one.
  if (t == QAccessible::Description) return {};
  return TWinControlAccessible::text(t);
}

// ---- TBoardHighlightAccessible

TBoardHighlightAccessible::TBoardHighlightAccessible(TBoardHighlight* highlight)
    : TGraphicControlAccessible(highlight) {}

TBoardHighlight* TBoardHighlightAccessible::Highlight() const {
  return static_cast<TBoardHighlight*>(Control());
}

QString TBoardHighlightAccessible::text(QAccessible::Text t) const {
  TBoardHighlight* h = Highlight();
  if (!h) return {};
  switch (t) {
    case QAccessible::Name:
      // An untitled highlight is named by its hint.
      return h->PlainTitle().isEmpty() ? h->Hint() : h->PlainTitle();
    case QAccessible::Description:
      if (h->RadioPanel() && !h->RadioPanel()->Lines().isEmpty()) {
        return h->RadioPanel()->Lines().join(QLatin1Char(' '));
      }
      // The hint becomes the description only when the title already serves as the name, so it is
      // never read twice.
      return h->PlainTitle().isEmpty() ? QString() : h->Hint();
    default:
      return {};
  }
}

QAccessible::State TBoardHighlightAccessible::state() const {
  QAccessible::State s = TGraphicControlAccessible::state();
  TBoardHighlight* h = Highlight();
  if (!h) return s;
  // The popup of the group, wherever in the group it was built.
  bool open = false;
  // Every sibling with the same title and type is checked, because the group's popup may belong to
  // any member.
  if (TWinControl* board = h->Parent()) {
    for (int i = 0; i < board->ControlCount(); ++i) {
      auto* m = qobject_cast<TBoardHighlight*>(board->Controls(i));
      if (m && m->Title() == h->Title() && m->HighlightType() == h->HighlightType() && m->Popup() &&
          m->Popup()->Visible()) {
        open = true;
      }
    }
  }
  s.expandable = h->CreatePopup();
  s.expanded = open;
  // Collapsed is set only for a highlight that can open a popup and has none showing.
  s.collapsed = h->CreatePopup() && !open;
  return s;
}

void* TBoardHighlightAccessible::interface_cast(QAccessible::InterfaceType t) {
  // The cast selects the action base of this multiply inherited object.
  if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return TGraphicControlAccessible::interface_cast(t);
}

QStringList TBoardHighlightAccessible::actionNames() const {
  return {QAccessibleActionInterface::pressAction()};
}

void TBoardHighlightAccessible::doAction(const QString& actionName) {
  TBoardHighlight* h = Highlight();
  if (!h || actionName != QAccessibleActionInterface::pressAction()) return;
  // What the pointer does: onto the ring (the popup opens), a click (it is pinned), away.
  Guarded([h] {
    // Order matters: entering opens the popup, so the click's Pin finds it shown and pins it, and
    // the leave that follows then leaves a pinned popup open.
    h->Perform(CM_MOUSEENTER, 0, 0);
    h->Click();
    h->Perform(CM_MOUSELEAVE, 0, 0);
  });
}

// ---- TThreeJumperAccessible

TThreeJumperAccessible::TThreeJumperAccessible(TThreeJumper* jumper)
    : TGraphicControlAccessible(jumper) {}

TThreeJumper* TThreeJumperAccessible::Jumper() const {
  return static_cast<TThreeJumper*>(Control());
}

// The label beside the cap, on its side of the picture (nearest first), or "".
static QString LabelOnSide(const TThreeJumper* jumper, const QString& side) {
  TWinControl* parent = jumper->Parent();
  if (!parent || side.isEmpty()) return {};
  // A label lies on a side when its centre is beyond a quarter of the jumper's extent from the
  // jumper's centre: for Left 100 and Width 40, cx is 120 and qw is 10, so "left" needs lx at most
  // 110.
  const double cx = jumper->Left() + jumper->Width() / 2.0;
  const double cy = jumper->Top() + jumper->Height() / 2.0;
  const double qw = jumper->Width() / 4.0;
  const double qh = jumper->Height() / 4.0;
  QString best;
  double bestDistance = 0;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* label = qobject_cast<TLabel*>(parent->Controls(i));
    if (!label || !label->Visible() || label->Caption().isEmpty()) continue;
    const double lx = label->Left() + label->Width() / 2.0;
    const double ly = label->Top() + label->Height() / 2.0;
    const bool onSide = (side == QLatin1String("left") && lx <= cx - qw) ||
                        (side == QLatin1String("right") && lx >= cx + qw) ||
                        (side == QLatin1String("top") && ly <= cy - qh) ||
                        (side == QLatin1String("bottom") && ly >= cy + qh);
    if (!onSide) continue;
    // The squared distance is enough to compare, so no root is taken.
    const double d = (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy);
    // On equal distances the first label in child order is kept.
    if (best.isEmpty() || d < bestDistance) {
      best = AccessibleCaption(label->Caption());
      bestDistance = d;
    }
  }
  return best;
}

QString TThreeJumperAccessible::text(QAccessible::Text t) const {
  TThreeJumper* j = Jumper();
  if (!j) return {};
  switch (t) {
    case QAccessible::Name:
      return j->Hint().isEmpty() ? QStringLiteral("Jumper") : j->Hint();
    case QAccessible::Description:
    // The description and the value give the same text.
    case QAccessible::Value: {
      const QString side = JumperCapSide(j);
      if (side.isEmpty()) return QStringLiteral("open: no cap");
      const QString label = LabelOnSide(j, side);
      QString text = QStringLiteral("cap on the %1 pair").arg(side);
      // With a label found, the text reads, for example, "cap on the top pair (X)"; without one,
      // it ends at "pair".
      if (!label.isEmpty()) text += QStringLiteral(" (%1)").arg(label);
      return text;
    }
    default:
      return {};
  }
}

void* TThreeJumperAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return TGraphicControlAccessible::interface_cast(t);
}

QStringList TThreeJumperAccessible::actionNames() const {
  return {QAccessibleActionInterface::pressAction()};
}

void TThreeJumperAccessible::doAction(const QString& actionName) {
  TThreeJumper* j = Jumper();
  // Any other action name is ignored.
  if (!j || actionName != QAccessibleActionInterface::pressAction()) return;
  // A click moves the cap on and raises OnClick.
  Guarded([j] { static_cast<TControl*>(j)->Click(); });
}
