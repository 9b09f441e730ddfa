/*
 * Implements status bar panels and their drawing. Each panel setter, and adding or clearing
 * panels, asks the owning bar to invalidate, and the setters do so only when the value really
 * changes. Paint fills the bar with its colour, then draws each panel's bevel and text inside the
 * box PanelRect gives it, and last the size grip's ridges in the bottom right corner.
 */
#include "ComCtrls.h"

#include "ExtCtrls.h"

#include <QPainter>

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  // An equal value returns before Invalidate, so setting a property to what it already holds costs
  // no repaint.
  if (value == FBevel) return;
  FBevel = value;
  FOwner->Invalidate();
}

void TStatusPanel::SetText(const QString& value) {
  if (value == FText) return;
  FText = value;
  FOwner->Invalidate();
}

void TStatusPanel::SetWidth(int value) {
  if (value == FWidth) return;
  FWidth = value;
  FOwner->Invalidate();
}

TStatusPanel* TStatusPanels::Add() {
  FItems.push_back(std::make_unique<TStatusPanel>(FOwner));
  FOwner->Invalidate();
  return FItems.back().get();
}

void TStatusPanels::Clear() {
  FItems.clear();
  FOwner->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSizeGrip(bool value) {
  if (value == FSizeGrip) return;
  FSizeGrip = value;
  Invalidate();
}

void TStatusBar::SetParent(TWinControl* value) {
  TWinControl::SetParent(value);
  // With no parent or no alignment there is nothing to place. While loading, the parent's
  // AlignControls would return without doing anything anyway.
  if (!value || Align() == alNone || IsLoading()) return;
  const TAlign align = Align();
  // SetAlign returns early on an equal value, so switching to alNone and back makes the parent run
  // AlignControls now and put the bar at the bottom.
  SetAlign(alNone);
  SetAlign(align);
}

TRect TStatusBar::PanelRect(int index) const {
  // The window system leaves two pixels above the panels and between them.
  int left = 0;
  // Each earlier panel adds its width plus a two pixel gap. With widths 50 and 80, panel 2 starts
  // at 50+2+80+2 = 134.
  for (int i = 0; i < index; ++i) left += FPanels->Items(i)->Width() + 2;
  const bool last = index == FPanels->Count() - 1;
  // The last panel reaches the bar's right edge whatever its own width. Items uses at(), so an
  // index past the last panel throws std::out_of_range.
  const int right = last ? ClientWidth() : left + FPanels->Items(index)->Width();
  return Rect(left, 2, right, ClientHeight());
}

void TStatusBar::Paint() {
  TCanvas& canvas = Canvas();
  QPainter* p = canvas.Painter();
  // Without a painter the canvas is not inside a paint pass, and there is nothing to draw on.
  if (!p) return;
  p->fillRect(0, 0, ClientWidth(), ClientHeight(), ColorToQColor(Color()));
  // The text font and pen are set between save and restore, so they do not stay on the painter
  // after this pass.
  p->save();
  p->setFont(Font()->ToQFont());
  p->setPen(ColorToQColor(Font()->Color()));
  for (int i = 0; i < FPanels->Count(); ++i) {
    const TStatusPanel* panel = FPanels->Items(i);
    TRect r = PanelRect(i);
    if (panel->Bevel() != pbNone) {
      const bool lowered = panel->Bevel() == pbLowered;
      // A lowered bevel uses the two colours of a raised one in swapped order.
      Frame3D(canvas, r, lowered ? clBtnShadow : clBtnHighlight,
              lowered ? clBtnHighlight : clBtnShadow, 1);
    }
    if (!panel->Text().isEmpty()) {
      // The text is inset two pixels on each side within the panel box.
      p->drawText(QRect(r.Left + 2, r.Top, r.Width() - 4, r.Height()),
                  Qt::AlignLeft | Qt::AlignVCenter, panel->Text());
    }
  }
  p->restore();
  if (FSizeGrip) {
    // The grip's diagonal ridges in the bottom right corner.
    const int w = ClientWidth();
    const int h = ClientHeight();
    // For k = 3, 7 and 11 this draws three ridges, each a highlight line followed by two shadow
    // lines one pixel further in. On a 100×19 bar, k = 3 draws the highlight from (96,18) to
    // (99,15).
    for (int k = 3; k <= 11; k += 4) {
      p->setPen(ColorToQColor(clBtnHighlight));
      p->drawLine(w - k - 1, h - 1, w - 1, h - k - 1);
      p->setPen(ColorToQColor(clBtnShadow));
      p->drawLine(w - k, h - 1, w - 1, h - k);
      p->drawLine(w - k + 1, h - 1, w - 1, h - k + 1);
    }
  }
}
