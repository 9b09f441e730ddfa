/*
 * Gives the main window its constructors and the handlers that the description binds by name. Each
 * handler first checks the fields it uses, because the reader leaves unset any component the
 * description lacks. The help, support and display windows belong to SetSup and exist only after
 * its first idle build. PullJumperClick and PullRadioClick keep the jumper and its three radio
 * buttons in step, one from each side.
 */
#include "template.h"

// The description is read in the constructor, so the component fields are set by the time it
// returns.
TMainForm::TMainForm(TComponent* AOwner, const QString& descriptionPath) : TForm(AOwner) {
  ReadDescription(descriptionPath);
}

TMainForm::TMainForm(TComponent* AOwner, const TDescriptionSource& source) : TForm(AOwner) { ReadDescription(source); }

void TMainForm::FormCreate(TObject*) {
  // Without a supporter or an application object, no idle handler is installed.
  if (!SetSup || !Application) return;
  // The handler captures this supporter pointer itself, not the form's field.
  TSetupSupporter* supporter = SetSup;
  Application->SetOnIdle(TIdleEvent([supporter](TObject* sender, bool& done) { supporter->AppIdle(sender, done); },
                                    supporter, QStringLiteral("AppIdle")));
}

void TMainForm::Exit2Click(TObject*) { Close(); }

// The supporter's windows exist from its first-idle build on; before that these do nothing.
void TMainForm::Howtousethisprogram1Click(TObject*) {
  if (SetSup && SetSup->HelpForm) SetSup->HelpForm->Show();
}

void TMainForm::TechnicalSupport1Click(TObject*) {
  if (SetSup && SetSup->TechForm) SetSup->TechForm->Show();
}

// A description without the jumper or one of its radio buttons leaves these doing nothing.
void TMainForm::PullJumperClick(TObject*) {
  if (!PullJumper) return;
  TRadioButton* radio = nullptr;
  // Jumper states map to buttons as follows: open to "no", left to "up", right to "down".
  switch (PullJumper->JumperState()) {
    case jsOpen: radio = PullNoRadio; break;
    case jsLeft: radio = PullUpRadio; break;
    case jsRight: radio = PullDownRadio; break;
  }
  if (radio) radio->SetChecked(true);
}

void TMainForm::PullRadioClick(TObject*) {
  if (!PullJumper || !PullUpRadio || !PullDownRadio) return;
  // Only the up and down buttons are tested; anything else means open.
  if (PullUpRadio->Checked()) {
    PullJumper->SetJumperState(jsLeft);
  } else if (PullDownRadio->Checked()) {
    PullJumper->SetJumperState(jsRight);
  } else {
    PullJumper->SetJumperState(jsOpen);
  }
}

void TMainForm::Closehelpdialog1Click(TObject*) {
  if (SetSup && SetSup->HelpForm) SetSup->HelpForm->Hide();
}

void TMainForm::DisplayClick(TObject*) {
  if (SetSup && SetSup->PCIForm) SetSup->PCIForm->Show();
}
