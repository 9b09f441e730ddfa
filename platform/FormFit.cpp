/*
 * Takes the bounding box of the visible children in one pass, then shifts every child by that
 * box's top-left corner in a second.
 */
#include "FormFit.h"

#include "Forms.h"

#include <algorithm>
#include <climits>

void FitFormToControls(TForm& form) {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool any = false;
  for (int i = 0; i < form.ControlCount(); ++i) {
    TControl* c = form.Controls(i);
    if (!c->Visible()) continue;
    any = true;
    left = std::min(left, c->Left());
    top = std::min(top, c->Top());
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  if (!any) return;
  // Invisible children move with the others, so that they keep their place among them.
  for (int i = 0; i < form.ControlCount(); ++i) {
    TControl* c = form.Controls(i);
    c->SetBounds(c->Left() - left, c->Top() - top, c->Width(), c->Height());
  }
  // E.g. visible children at (10,20) 100x30 and (50,80) 40x40 give a box from (10,20) to
  // (110,120): both shift by (-10,-20) and the client becomes 100x100.
  form.SetClientWidth(right - left);
  form.SetClientHeight(bottom - top);
}
