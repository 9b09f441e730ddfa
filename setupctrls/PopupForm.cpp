#include "PopupForm.h"

#include "BoardHighlight.h"
#include "BoardImage.h"
#include "ComCtrls.h"
#include "Memo.h"
#include "MouseTracking.h"
#include "RadioPanel.h"
#include "StdCtrls.h"

namespace {

// The popup's smallest outer size, and the heights of its fixed rows.
constexpr int kMinWidth = 194;
constexpr int kMinHeight = 122;
constexpr int kStatusHeight = 19;
constexpr int kDefaultMemoHeight = 58;
constexpr int kButtonWidth = 58;
constexpr int kButtonHeight = 25;

// The program's placement keeps the outer frame on the screen; a popup wider or taller than
// the screen keeps its left or top edge off it.
void ClampToScreen(TForm* popup) {
  if (popup->Left() < 0) {
    popup->SetLeft(0);
  } else if (popup->Left() + popup->Width() > Screen->Width()) {
    popup->SetLeft(Screen->Width() - popup->Width());
  }
  if (popup->Top() < 0) {
    popup->SetTop(0);
  } else if (popup->Top() + popup->Height() > Screen->Height()) {
    popup->SetTop(Screen->Height() - popup->Height());
  }
}

}  // namespace

TPopupForm::TPopupForm(TComponent* AOwner) : TForm(AOwner) {}

void TPopupForm::WndProc(TMessage& message) {
  if (message.Msg == WM_ACTIVATE) {
    WMActivate(message);
    return;
  }
  TForm::WndProc(message);
}

void TPopupForm::WMActivate(TMessage& message) {
  if (FHighlight) FHighlight->SetPopupActive(message.WParam != WA_INACTIVE, true);
  message.Result = 0;
}

void TPopupForm::ApplySizing() {
  SetClientWidth(FDesignedClientWidth);
  SetClientHeight(FDesignedClientHeight);
  // The outer minimum, reached through the inside: the inside is what the window keeps while
  // the window manager's frame finds its size, so a frame guessed too small never shrinks it.
  if (Width() < kMinWidth) SetClientWidth(kMinWidth - (Width() - ClientWidth()));
  if (Height() < kMinHeight) SetClientHeight(kMinHeight - (Height() - ClientHeight()));
  Constraints()->SetMinWidth(Width());
  Constraints()->SetMinHeight(Height());
}

void TPopupForm::FrameExtentsChanged() {
  // Only the first frame: later the size is the user's.
  if (FFrameMeasured || FDesignedClientWidth == 0) return;
  FFrameMeasured = true;
  Constraints()->SetMinWidth(0);
  Constraints()->SetMinHeight(0);
  ApplySizing();
  // A frame larger than the guess grew the window past the place clamped for the guess.
  ClampToScreen(this);
}

void TPopupForm::CMMouseLeave(TMessage& message) {
  const bool inside = PtInRect(Bounds(Left(), Top(), Width(), Height()), GetCursorPos());
  if (!inside && FCloseOnLeave) {
    Close();
    return;
  }
  TForm::CMMouseLeave(message);
}

void TBoardHighlight::ShowPopup() {
  if (FPopup) {
    if (!FPopup->Visible()) FPinned = false;
    FPopup->Show();
    return;
  }

  // A linked member already owns the group's popup (or another window wears its caption
  // and tag): it is that one's to show.
  const int tag = static_cast<int>(FHighlightType);
  for (int i = 0; i < Screen->FormCount(); ++i) {
    const TForm* form = Screen->Forms(i);
    if (form->Caption() == FPlainTitle && form->Tag() == tag) return;
  }

  auto* popup = new TPopupForm(this);  // owned by the highlight
  FPopup = popup;
  popup->FHighlight = this;
  popup->SetAutoScroll(false);
  popup->SetBorderStyle(bsSizeToolWin);
  popup->SetFormStyle(fsStayOnTop);
  FPinned = false;

  TRadioPanel* panel = FRadioPanel;
  int memoHeight = kDefaultMemoHeight;
  int panelLeft = 0;
  int panelTop = 0;
  if (panel) {
    memoHeight = panel->MemoHeight();
    popup->SetOnActivate(panel->OnActivate());
    popup->SetOnDeactivate(panel->OnDeactivate());
    panelLeft = panel->Left();
    panelTop = panel->Top();
    panel->SetBounds(0, 0, panel->Width(), panel->Height());
    panel->SetVisible(true);
    popup->SetClientWidth(panel->Width());
    popup->SetClientHeight(panel->Height() + 32 + memoHeight + kStatusHeight);
    panel->SetParent(popup);
    panel->SetAnchors(panel->FinalAnchors());
    panel->SetFinalAnchorsApplied(true);
  } else {
    popup->SetWidth(kMinWidth);
    popup->SetHeight(kDefaultMemoHeight + 64 + kStatusHeight);
  }

  popup->SetCaption(FPlainTitle);
  popup->FDesignedClientWidth = popup->ClientWidth();
  popup->FDesignedClientHeight = popup->ClientHeight();
  popup->ApplySizing();
  popup->SetTag(tag);
  popup->SetPosition(poDesigned);

  // The panel's designed place in the main window, moved as far as the board image has
  // moved since its first paint; without a panel, just below the board image.
  if (TWinControl* board = Parent()) {
    int dx = 0;
    int dy = 0;
    if (panel) {
      if (OnBoardImage()) {
        const auto* image = static_cast<const TBoardImage*>(board);
        dx = image->InitialLeft() - panelLeft;
        dy = image->InitialTop() - panelTop;
      }
    } else {
      dy = -(board->Height() + 38);
    }
    popup->SetLeft(board->Left() - dx);
    popup->SetTop(board->Top() - dy);
  }

  popup->SetOnClose(
      TCloseEvent([this](TObject* sender, TCloseAction& action) { PopupClosed(sender, action); },
                  this, QStringLiteral("PopupClosed")));

  const int cw = popup->ClientWidth();
  const int ch = popup->ClientHeight();
  const int buttonTop = ch - 44;

  auto* status = new TStatusBar(popup);
  status->SetName(QStringLiteral("PopupStatus"));
  status->SetParent(popup);
  status->SetAlign(alNone);
  status->SetBounds(0, ch - kStatusHeight, cw, kStatusHeight);
  status->SetAnchors(TAnchors(akLeft) | akRight | akBottom);
  status->Panels()->Add()->SetBevel(pbNone);
  popup->PopupStatus = status;

  auto addButton = [&](const char* name, const QString& caption, int left, TAnchors anchors,
                       void (TBoardHighlight::*handler)(TObject*), const char* handlerName) {
    auto* button = new TButton(popup);
    button->SetName(QString::fromLatin1(name));
    button->SetParent(popup);
    button->SetCaption(caption);
    button->SetBounds(left, buttonTop, kButtonWidth, kButtonHeight);
    button->SetAnchors(anchors);
    button->SetOnClick(TNotifyEvent([this, handler](TObject* sender) { (this->*handler)(sender); },
                                    this, QString::fromLatin1(handlerName)));
    return button;
  };
  addButton("PreviousButton", QStringLiteral("Previous"), 6, TAnchors(akLeft) | akBottom,
            &TBoardHighlight::PreviousClick, "PreviousClick");
  addButton("NextButton", QStringLiteral("Next"), Halved(cw - kButtonWidth), TAnchors(akBottom),
            &TBoardHighlight::NextClick, "NextClick");
  TButton* done = addButton("DoneButton", QStringLiteral("Done"), cw - 64,
                            TAnchors(akRight) | akBottom, &TBoardHighlight::DoneClick, "DoneClick");

  auto* memo = new TMemo(popup);
  memo->SetName(QStringLiteral("StatusMemo"));
  memo->SetParent(popup);
  memo->SetBounds(6, buttonTop - 6 - memoHeight, cw - 12, memoHeight);
  memo->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  memo->SetWordWrap(true);
  memo->Clear();
  if (panel) memo->SetLines(panel->Lines());

  ClampToScreen(popup);

  popup->Show();
  if (panel) {
    panel->SetFocus();
  } else {
    done->SetFocus();
  }
}

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&) {
  SetMenuCheck(false);
  if (FPopup) FPopup->FCloseOnLeave = false;
  Unlight();
  if (!OnBoardImage()) return;
  TWinControl* board = Parent();
  const int count = board->ControlCount();
  for (int i = 0; i < count && i < board->ControlCount(); ++i) {
    auto* member = qobject_cast<TBoardHighlight*>(board->Controls(i));
    if (member && member->ClassName() == QLatin1String("TBoardHighlight") && LinkedWith(member)) {
      member->Unlight();
    }
  }
}
