/*
 * Rings and panels are made owned by the form, with names from UniqueName. Deleting first gathers
 * the named rings, then clears every writable component reference to them on the form and its
 * owned components, and only then deletes them. Duplicating copies each ring's published
 * properties, Title and HighlightType before the rest. The panel helpers go in order:
 * PanelPartners before a Title or HighlightType change, PartedPartners after it, then
 * SettleParting to mend what parted.
 */
#include "Edits.h"

#include "SetupCtrls.h"
#include "template.h"

#include <QMetaProperty>
#include <QSet>

#include <vector>

namespace {
// Looks at root and the components it owns directly, not deeper. Components in gone are skipped,
// since they are about to be deleted.
void ClearReferences(TComponent* root, const QSet<const QObject*>& gone) {
  std::vector<TComponent*> all{root};
  for (int i = 0; i < root->ComponentCount(); ++i) all.push_back(root->Components(i));
  for (TComponent* c : all) {
    if (gone.contains(c)) continue;
    const QMetaObject* meta = c->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty p = meta->property(i);
      if (!p.isWritable() || !IsComponentReference(p.metaType())) continue;
      // A null of the property's own pointer type: a QObject* would not convert to it.
      if (gone.contains(p.read(c).value<QObject*>())) p.write(c, QVariant(p.metaType(), nullptr));
    }
  }
}
}  // namespace

// Counts up from 1 until a name is free: with Highlight1 and Highlight2 taken, base Highlight
// gives Highlight3. Root is checked by its own name as well as through FindComponent.
QString UniqueName(const TComponent* root, const QString& base) {
  for (int n = 1;; ++n) {
    const QString name = base + QString::number(n);
    if (!root->FindComponent(name) && root->Name() != name) return name;
  }
}

// A null root or a form with no board image gives nullptr.
TBoardImage* BoardOf(const TComponent* root) {
  for (int i = 0; root && i < root->ComponentCount(); ++i)
    if (auto* board = qobject_cast<TBoardImage*>(root->Components(i))) return board;
  return nullptr;
}

TBoardHighlight* AddHighlight(TMainForm& form, TBoardImage* board, const QRect& rect, const QString& name) {
  auto* ring = new TBoardHighlight(&form);  // owned by the form
  ring->SetName(name);
  ring->SetParent(board);
  // A click without a drag gives a zero-sized rect; the ring is still made at least 1 x 1 px.
  ring->SetBounds(rect.x(), rect.y(), std::max(1, rect.width()), std::max(1, rect.height()));
  return ring;
}

TBoardHighlight* AddItem(TMainForm& form, TBoardImage* board, const QRect& rect, const QString& ringName,
                         const QString& panelName) {
  TBoardHighlight* ring = AddHighlight(form, board, rect, ringName);
  auto* panel = new TRadioPanel(&form);  // owned by the form
  panel->SetName(panelName);
  panel->SetParent(&form);
  // The popup opens where the panel stands, counted from the board image's place: to the ring's
  // right. A panel without controls is the popup's text alone: the guide's own are 9 px high.
  panel->SetBounds(board->Left() + ring->Left() + ring->Width() + 8, board->Top() + ring->Top(), 193, 9);
  panel->SetBevelOuter(ui::bvNone);
  // The panel is named and placed before the ring takes it.
  ring->SetRadioPanel(panel);
  return ring;
}

QStringList DeleteHighlights(TMainForm& form, const QStringList& names) {
  QSet<const QObject*> gone;
  std::vector<TBoardHighlight*> rings;
  QStringList deleted;
  for (const QString& name : names) {
    auto* ring = qobject_cast<TBoardHighlight*>(form.FindComponent(name));
    // Names that are not rings, or that repeat, are skipped, so deleted lists each ring once.
    if (!ring || gone.contains(ring)) continue;
    gone.insert(ring);
    rings.push_back(ring);
    deleted << name;
  }
  // References are nulled while every ring still exists, so no property points at a deleted
  // component.
  ClearReferences(&form, gone);
  for (TBoardHighlight* ring : rings) delete ring;
  return deleted;
}

QStringList DuplicateHighlights(TMainForm& form, const QStringList& names) {
  QStringList made;
  for (const QString& name : names) {
    auto* ring = qobject_cast<TBoardHighlight*>(form.FindComponent(name));
    // A ring without a parent has no board to place its copy on, and the width test below reads
    // the parent.
    if (!ring || !ring->Parent()) continue;
    auto* copy = new TBoardHighlight(&form);  // owned by the form
    copy->SetName(UniqueName(&form, QStringLiteral("Highlight")));
    copy->SetParent(ring->Parent());
    // Title and kind before the panel: a copy is of its original's linked group, which may
    // share the panel.
    const QMetaObject* meta = ring->metaObject();
    for (const char* first : {"Title", "HighlightType"}) {
      const QMetaProperty p = meta->property(meta->indexOfProperty(first));
      p.write(copy, p.read(ring));
    }
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty p = meta->property(i);
      if (!p.isDesignable() || !p.isWritable() || qstrcmp(p.name(), "Name") == 0 ||
          qstrcmp(p.name(), "objectName") == 0) {
        continue;
      }
      // Objects of the ring's own (a font) are not shared; references are.
      if ((p.metaType().flags() & QMetaType::PointerToQObject) && !IsComponentReference(p.metaType())) continue;
      p.write(copy, p.read(ring));
    }
    const TWinControl* parent = ring->Parent();
    int left = ring->Left() + ring->Width() + 8;
    int top = ring->Top();
    // Example: a ring at Left 300, Width 40 on a parent 380 wide gives 348 + 40 = 388 > 380, so
    // the copy goes to Left 310, 10 px down.
    if (left + ring->Width() > parent->Width()) {
      left = ring->Left() + 10;
      top = ring->Top() + 10;
    }
    copy->SetBounds(left, top, ring->Width(), ring->Height());
    made << copy->Name();
  }
  return made;
}

std::vector<TBoardHighlight*> PanelPartners(TBoardHighlight* ring) {
  std::vector<TBoardHighlight*> partners;
  if (!ring->RadioPanel()) return partners;
  TWinControl* board = ring->Parent();
  for (int i = 0; board && i < board->ControlCount(); ++i) {
    auto* member = qobject_cast<TBoardHighlight*>(board->Controls(i));
    // A partner stands on the same parent, is linked with ring and shows the same panel.
    if (member && member != ring && ring->LinkedWith(member) && member->RadioPanel() == ring->RadioPanel())
      partners.push_back(member);
  }
  return partners;
}

std::vector<TBoardHighlight*> PartedPartners(const TBoardHighlight* ring,
                                             const std::vector<TBoardHighlight*>& partners) {
  std::vector<TBoardHighlight*> parted;
  for (TBoardHighlight* partner : partners) {
    if (!ring->LinkedWith(partner)) parted.push_back(partner);
  }
  return parted;
}

void SettleParting(TBoardHighlight* ring, const std::vector<TBoardHighlight*>& parted, bool follow) {
  if (parted.empty()) return;
  // Without follow, only ring's panel is cleared; the parted rings keep theirs.
  if (!follow) {
    ring->SetRadioPanel(nullptr);
    return;
  }
  for (TBoardHighlight* partner : parted) {
    partner->SetTitle(ring->Title());
    partner->SetHighlightType(ring->HighlightType());
  }
}
