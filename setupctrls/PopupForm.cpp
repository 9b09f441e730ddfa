#include "PopupForm.h"

#include "BoardHighlight.h"
#include "RadioPanel.h"

TPopupForm::TPopupForm(TComponent* AOwner) : TForm(AOwner) {}

// To be built.
void TBoardHighlight::ShowPopup() {}
void TBoardHighlight::PopupClosed(TObject*, TCloseAction&) {}
