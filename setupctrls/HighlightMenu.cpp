// The highlights' category menus: entries made at the first paint, their clicks, check marks,
// and the popups' Previous / Next / Done.
#include "BoardHighlight.h"

#include "Menus.h"
#include "PopupForm.h"

// To be built.
void TBoardHighlight::AddToMenu() {}
void TBoardHighlight::MenuItemClick(TObject*) {}
void TBoardHighlight::SetMenuCheck(bool) {}
void TBoardHighlight::PreviousClick(TObject*) {}
void TBoardHighlight::NextClick(TObject*) {}
void TBoardHighlight::DoneClick(TObject*) {}
