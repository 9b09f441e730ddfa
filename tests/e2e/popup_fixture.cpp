// The main window from the real description, with the pull-up jumpers' popup opened in code a
// moment after the window appears. An ordinary window is shown first, as the program shows its
// help window before any popup, so that the popup's frame is known before it is sized. It prints
// the board image's and the popup's numbers, one line each: "board LEFT TOP" and
// "popup LEFT TOP WIDTH HEIGHT CLIENTWIDTH CLIENTHEIGHT".
#include "Forms.h"
#include "Guard.h"
#include "PopupForm.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  application.SetTitle(QStringLiteral("Setup"));
  application.Initialize();
  RegisterSetupControls();
  TMainForm* form = application.CreateForm<TMainForm>(TMainForm::DescriptionPath);
  auto* other = new TForm(form);  // owned by the main window
  other->SetCaption(QStringLiteral("Other"));
  other->SetBounds(900, 40, 300, 200);
  QTimer::singleShot(200, other, [other] { Guarded([other] { other->Show(); }); });
  QTimer::singleShot(1500, form, [form] {
    Guarded([form] {
      form->PullHighlight->ShowPopup();
      const TPopupForm* popup = form->PullHighlight->Popup();
      std::printf("board %d %d\n", form->BoardImage1->Left(), form->BoardImage1->Top());
      if (popup) {
        std::printf("popup %d %d %d %d %d %d\n", popup->Left(), popup->Top(), popup->Width(),
                    popup->Height(), popup->ClientWidth(), popup->ClientHeight());
      }
      std::fflush(stdout);
    });
  });
  application.Run();
  return 0;
}
