// TPopupForm: the small stay-on-top tool window that explains one linked group of highlights:
// the highlight's radio panel, a read-only text box with the panel's lines, Previous / Next /
// Done and a status bar. Built in code by the highlight on first use, owned by it, hidden
// (not destroyed) when it closes.
#pragma once

#include "Forms.h"

class TBoardHighlight;
class TStatusBar;

class TPopupForm : public TForm {
  Q_OBJECT
 public:
  explicit TPopupForm(TComponent* AOwner);

  TStatusBar* PopupStatus = nullptr;

  TBoardHighlight* Highlight() const { return FHighlight; }
  // Set when the pointer went from the highlight straight into the popup: the popup then
  // closes when the pointer leaves it.
  bool CloseOnLeave() const { return FCloseOnLeave; }
  void SetCloseOnLeave(bool value) { FCloseOnLeave = value; }

  // The window's activation gives the highlight's group its focus look; the message is
  // answered here and goes no further.
  void WndProc(TMessage& message) override;
  // Leaving the window's outer rectangle closes a popup entered from its highlight. Moves
  // onto the popup's own children, and their leaves passed on to it, stay inside it.
  void CMMouseLeave(TMessage& message) override;

 protected:
  // The first real frame: the sizing steps run again with it.
  void FrameExtentsChanged() override;

 private:
  friend class TBoardHighlight;
  void WMActivate(TMessage& message);
  // The inside that the panel asks for, then the outer minimum reached through the inside;
  // the result is the window's minimum size.
  void ApplySizing();
  int FDesignedClientWidth = 0;
  int FDesignedClientHeight = 0;
  bool FFrameMeasured = false;
  TBoardHighlight* FHighlight = nullptr;
  bool FCloseOnLeave = false;
};
