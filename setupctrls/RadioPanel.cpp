#include "RadioPanel.h"

TRadioPanel::TRadioPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetAnchors(TAnchors(akLeft) | akTop);
  SetBevelOuter(bvNone);
  SetHeight(100);
  SetWidth(194);
  SetVisible(false);
  // The caption is never taken from the component's name.
  SetControlStyle(ControlStyle() & ~csSetCaption);
}

void TRadioPanel::SetFinalAnchors(TAnchors value) {
  FFinalAnchors = value;
  if (FFinalAnchorsApplied) SetAnchors(value);
}

// A designer keeps showing hidden controls: the panel hides itself once, so that it is saved
// hidden, and stays visible when the designer's user shows it again.
void TRadioPanel::Paint() {
  if (IsDesigning() && !FDesignHidden) {
    SetVisible(false);
    FDesignHidden = true;
  }
  TCustomPanel::Paint();
}
