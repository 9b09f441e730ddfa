/*
 * Groups parented highlights into items in one scan over the root's components.
 */
#include "HighlightItems.h"

#include "BoardHighlight.h"

std::vector<THighlightItem> HighlightItems(TComponent* root) {
  std::vector<THighlightItem> items;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    auto* h = qobject_cast<TBoardHighlight*>(root->Components(i));
    if (!h || !h->Parent()) continue;
    THighlightItem* item = nullptr;
    for (THighlightItem& known : items) {
      // Only each item's first member is tested, and a highlight joins the first item that
      // matches.
      if (known.first->LinkedWith(h)) {
        item = &known;
        break;
      }
    }
    if (item) {
      item->members.push_back(h);
    } else {
      items.push_back(THighlightItem{h, {h}});
    }
  }
  return items;
}
