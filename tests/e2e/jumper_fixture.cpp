// The window of the real-window jumper test: the main form's pull-resistor panel (its jumper
// picture and its three radio buttons, with the main form's own handlers) moved into a plain
// form titled "Jumper fixture" at the client origin, as a popup would take it. Each click the
// handlers see is printed as "<who> <jumper state> <checked radio's caption>".
#include "Forms.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>

#include <cstdio>

namespace {
const char* StateName(TJumperState s) {
  switch (s) {
    case jsOpen:
      return "jsOpen";
    case jsLeft:
      return "jsLeft";
    case jsRight:
      return "jsRight";
  }
  return "?";
}

// Runs the bound handler first, then prints what it left behind.
void Follow(TControl* control, const char* who, TMainForm* main) {
  const TNotifyEvent bound = control->OnClick();
  control->SetOnClick(TNotifyEvent([bound, who, main](TObject* sender) {
    if (bound) bound(sender);
    QString checked;
    for (TRadioButton* r : {main->PullUpRadio, main->PullDownRadio, main->PullNoRadio}) {
      if (r->Checked()) checked += r->Caption();
    }
    std::printf("%s %s %s\n", who, StateName(main->PullJumper->JumperState()), qPrintable(checked));
    std::fflush(stdout);
  }));
}
}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  application.Initialize();
  RegisterSetupControls();
  auto* fixture = application.CreateForm<TForm>();
  fixture->SetCaption(QStringLiteral("Jumper fixture"));
  fixture->SetPosition(poDesigned);
  fixture->SetBounds(100, 100, 260, 200);
  auto* main = application.CreateForm<TMainForm>(TMainForm::DescriptionPath);
  application.SetOnIdle({});  // no help window over the fixture

  TRadioPanel* panel = main->PullPanel;
  panel->SetParent(fixture);
  panel->SetBounds(0, 0, panel->Width(), panel->Height());
  panel->SetVisible(true);
  Follow(main->PullJumper, "jumper", main);
  Follow(main->PullUpRadio, "radio", main);
  Follow(main->PullDownRadio, "radio", main);
  Follow(main->PullNoRadio, "radio", main);
  std::printf("ready %s\n", StateName(main->PullJumper->JumperState()));
  std::fflush(stdout);
  application.Run();
  return 0;
}
