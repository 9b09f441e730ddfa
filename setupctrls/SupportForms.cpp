#include "SupportForms.h"

THelpForm::THelpForm(TComponent* AOwner) : TForm(AOwner) {}

void THelpForm::StartButtonClick(TObject*) { Hide(); }

TTechForm::TTechForm(TComponent* AOwner) : TForm(AOwner) {}

TPCIForm::TPCIForm(TComponent* AOwner) : TForm(AOwner) {}
