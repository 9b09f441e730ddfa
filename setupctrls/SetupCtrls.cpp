/*
 * Registers the guide classes and the standard controls a description may use by class name; it
 * must run before a description naming them is read.
 */
#include "SetupCtrls.h"

#include "ComCtrls.h"
#include "Memo.h"
#include "Menus.h"
#include "StdCtrls.h"

void RegisterSetupControls() {
  RegisterClass<TBoardImage>();
  RegisterClass<TBoardHighlight>();
  RegisterClass<TRadioPanel>();
  RegisterClass<TThreeJumper>();
  RegisterClass<TSetupSupporter>();
  RegisterClass<TLabel>();
  RegisterClass<TRadioButton>();
  RegisterClass<TButton>();
  RegisterClass<TMemo>();
  RegisterClass<TStatusBar>();
  RegisterClass<TPanel>();
  RegisterClass<TMainMenu>();
  RegisterClass<TMenuItem>();
}
