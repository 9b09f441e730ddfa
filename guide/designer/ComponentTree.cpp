/*
 * Shows the document's components as a tree and keeps the tree's selection in step with the rest
 * of the designer by name. Rebuild remembers the chosen names, clears the rows and fills them
 * again from the form's components and linked highlight groups, then chooses the same names again
 * through ShowChosen. FShowing is raised whenever the code itself changes the selection, so
 * RowsChosen emits NamesChosen only for the author's own choices.
 */
#include "ComponentTree.h"

#include "Document.h"
#include "HighlightItems.h"
#include "SetupCtrls.h"
#include "Writer.h"
#include "template.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

#include <functional>

namespace {
// A row's component name; a group's row has none.
constexpr int kNameRole = Qt::UserRole;
}  // namespace

TComponentTree::TComponentTree(TDesignDocument* document, QWidget* parent)
    : QTreeWidget(parent), FDocument(document) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A drag changes no component's name or place in the tree: the tree is made again at its end.
  connect(document, &TDesignDocument::Changed, this, [this] {
    if (!FDocument->Changing()) Rebuild();
  });
  connect(this, &QTreeWidget::itemSelectionChanged, this, &TComponentTree::RowsChosen);
  Rebuild();
}

void TComponentTree::Rebuild() {
  // Read before clear(): once the rows are gone, the choice can only be restored by name.
  const QStringList chosen = ChosenNames();
  {
    // Raised only to the end of this block, so that clear() does not report an empty choice;
    // ShowChosen raises it again itself.
    const QScopedValueRollback<bool> showing(FShowing, true);
    clear();
    TComponent* root = FDocument->Form();
    // With no form the tree stays empty and the earlier choice is not shown again.
    if (!root) return;
    QHash<const TComponent*, std::vector<TComponent*>> children;
    for (int i = 0; i < root->ComponentCount(); ++i) {
      TComponent* c = root->Components(i);
      // Every component of the form, in stored order, is filed under its parent, so fill can walk
      // the nesting from the root down.
      children[ParentComponentOf(c, root)].push_back(c);
    }
    // Each linked group of more than one member, by its first member; and each member's group.
    QHash<const TComponent*, const THighlightItem*> groupOf;
    const std::vector<THighlightItem> items = HighlightItems(root);
    for (const THighlightItem& item : items) {
      if (item.members.size() < 2) continue;
      // These pointers point into items, which lives to the end of this block, as long as groupOf
      // is used.
      for (const TBoardHighlight* member : item.members) groupOf.insert(member, &item);
    }
    const auto row = [](TComponent* c) {
      auto* r =
          new QTreeWidgetItem(QStringList(QStringLiteral("%1: %2").arg(c->Name(), c->ClassName())));
      // ShowChosen and ChosenNames match the name kept in kNameRole; they never use the shown
      // text.
      r->setData(0, kNameRole, c->Name());
      return r;
    };
    std::function<void(TComponent*, QTreeWidgetItem*)> fill = [&](TComponent* c,
                                                                  QTreeWidgetItem* into) {
      const auto it = children.constFind(c);
      if (it == children.constEnd()) return;
      QSet<const THighlightItem*> placed;
      for (TComponent* child : *it) {
        const THighlightItem* group = groupOf.value(child);
        if (!group) {
          QTreeWidgetItem* r = row(child);
          into->addChild(r);
          fill(child, r);
          continue;
        }
        // A group's row stands where its first member met among the siblings would stand, and
        // holds all its members; members met later are already under it. For siblings A, B, C with
        // A and C linked, the rows are the group's row (A and C under it), then B.
        if (placed.contains(group)) continue;
        placed.insert(group);
        auto* groupRow = new QTreeWidgetItem(
            QStringList(QStringLiteral("%1 (linked)").arg(group->first->PlainTitle())));
        into->addChild(groupRow);
        for (TBoardHighlight* member : group->members) {
          QTreeWidgetItem* r = row(member);
          groupRow->addChild(r);
          fill(member, r);
        }
      }
    };
    QTreeWidgetItem* top = row(root);
    addTopLevelItem(top);
    fill(root, top);
    expandAll();
  }
  ShowChosen(chosen);
}

void TComponentTree::ShowChosen(const QStringList& names) {
  const QScopedValueRollback<bool> showing(FShowing, true);
  const QSet<QString> wanted(names.cbegin(), names.cend());
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    QTreeWidgetItem* r = *it;
    const QString name = r->data(0, kNameRole).toString();
    // A group's row has no name, so it is chosen only when each of its members is wanted. For
    // members A and B and names {A}, A's row is chosen and the group's row is not.
    bool on = !name.isEmpty() && wanted.contains(name);
    if (name.isEmpty() && r->childCount() > 0) {
      on = true;
      for (int i = 0; i < r->childCount() && on; ++i)
        on = wanted.contains(r->child(i)->data(0, kNameRole).toString());
    }
    r->setSelected(on);
  }
}

QStringList TComponentTree::ChosenNames() const {
  QStringList names;
  for (QTreeWidgetItemIterator it(const_cast<TComponentTree*>(this)); *it; ++it) {
    QTreeWidgetItem* r = *it;
    if (!r->isSelected()) continue;
    const QString name = r->data(0, kNameRole).toString();
    if (!name.isEmpty()) {
      // A chosen group's row adds each of its members, and contains keeps a member chosen both
      // alone and by its group to one entry. Rows come before their children in the walk, so the
      // list follows the tree's order.
      if (!names.contains(name)) names << name;
      continue;
    }
    for (int i = 0; i < r->childCount(); ++i) {
      const QString member = r->child(i)->data(0, kNameRole).toString();
      if (!names.contains(member)) names << member;
    }
  }
  return names;
}

void TComponentTree::RowsChosen() {
  // Changes made by Rebuild or ShowChosen stop here, so a choice that came from TSelection is
  // never sent back to it.
  if (FShowing) return;
  emit NamesChosen(ChosenNames());
}
