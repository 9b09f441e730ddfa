// The items of a board description: each linked group of highlights (one parent, one title,
// one kind; TBoardHighlight::LinkedWith) is one item, which the user sees as one ring group,
// one popup and one menu entry. The guide tool's check and preview, and anything else that
// walks a description item by item, take the groups from here.
#pragma once

#include <vector>

class TComponent;
class TBoardHighlight;

struct THighlightItem {
  TBoardHighlight* first = nullptr;         // the member created first: it stands for the item
  std::vector<TBoardHighlight*> members;    // first included, in creation order
};

// The root's highlights that have a parent, grouped into items, in the order of each item's
// first member among the root's components.
std::vector<THighlightItem> HighlightItems(TComponent* root);
