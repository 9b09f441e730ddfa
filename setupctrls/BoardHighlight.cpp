#include "BoardHighlight.h"

#include "BoardImage.h"
#include "PopupForm.h"
#include "RadioPanel.h"

TBoardHighlight::TBoardHighlight(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FIdleImage(std::make_unique<TBitmap>()),
      FFocusImage(std::make_unique<TBitmap>()),
      FLitImage(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 65, 65);
  FCreatePopup = true;
  FHighlightType = htOptions;
  SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() = default;

void TBoardHighlight::SetHighlightType(THighlightType value) {
  if (value == FHighlightType) return;
  FHighlightType = value;
  Invalidate();
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* value) { FRadioPanel = value; }

void TBoardHighlight::SetTitle(const QString& value) { FTitle = value; }

// To be built: rendering, lighting, pinning and the linked group.
QString TBoardHighlight::StripAmpersands(const QString& value) { return value; }
QString TBoardHighlight::MakeIdentifier(const QString& value) { return value; }
void TBoardHighlight::RenderRing(TBitmap&, float, TColor, bool) {}
void TBoardHighlight::CMMouseEnter(TMessage& message) { TGraphicControl::CMMouseEnter(message); }
void TBoardHighlight::CMMouseLeave(TMessage& message) { TGraphicControl::CMMouseLeave(message); }
void TBoardHighlight::Click() { TGraphicControl::Click(); }
void TBoardHighlight::Pin() {}
void TBoardHighlight::PinAndFocus() {}
void TBoardHighlight::SetPopupActive(bool value, bool) { FPopupActive = value; }
void TBoardHighlight::Unlight() { FLit = false; }
void TBoardHighlight::Paint() {}
void TBoardHighlight::BuildImages() {}
void TBoardHighlight::Prepare() {}
bool TBoardHighlight::LinkedWith(const TBoardHighlight* other) const {
  return other && other->Parent() == Parent() && other->FTitle == FTitle &&
         other->FHighlightType == FHighlightType;
}
bool TBoardHighlight::OnBoardImage() const {
  return Parent() && Parent()->ClassName() == QLatin1String("TBoardImage");
}
