// TPopupForm: the small stay-on-top tool window that explains one linked group of highlights:
// the highlight's radio panel, a read-only text box with the panel's lines, Previous / Next /
// Done and a status bar. Built in code by the highlight on first use, owned by it, hidden
// (not destroyed) when it closes.
#pragma once

#include "Forms.h"

class TBoardHighlight;

class TPopupForm : public TForm {
  Q_OBJECT
 public:
  explicit TPopupForm(TComponent* AOwner);

  TBoardHighlight* Highlight() const { return FHighlight; }
  // Set when the pointer went from the highlight straight into the popup: the popup then
  // closes when the pointer leaves it.
  bool CloseOnLeave() const { return FCloseOnLeave; }
  void SetCloseOnLeave(bool value) { FCloseOnLeave = value; }

 private:
  friend class TBoardHighlight;
  TBoardHighlight* FHighlight = nullptr;
  bool FCloseOnLeave = false;
};
