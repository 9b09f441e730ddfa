// A main window titled "Setup" whose description assigns the supporter a card-string handler,
// with the stand-in driver library in this program's folder. The supporter's one-time build runs
// at the first idle moment as in the real program; the listing's lines are printed as
// "listing <line> | <line>" once it is built, and the header label as "header ...".
#include "FormFrame.h"
#include "Forms.h"
#include "Memo.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "StdCtrls.h"
#include "SupportForms.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

// Prints the listing that the supporter's own build made (a build that made none prints nothing),
// and the header label's caption with its place inside the main window's own window, as
// "header <x> <y> <w> <h> <caption>".
class TCardsSupporter : public TSetupSupporter {
  Q_OBJECT
 public:
  using TSetupSupporter::TSetupSupporter;
  void BuildWindows() override {
    TSetupSupporter::BuildWindows();
    if (TLabel* header = HeaderLabel()) {
      auto* host = qobject_cast<TForm*>(Owner());
      const TPoint at = header->ClientToScreen({0, 0});
      const QPoint origin = host && host->Frame() ? host->Frame()->mapToGlobal(QPoint(0, 0)) : QPoint();
      std::printf("header %d %d %d %d %s\n", at.X - origin.x(), at.Y - origin.y(), header->Width(),
                  header->Height(), qPrintable(header->Caption()));
    }
    if (PCIForm)
      std::printf("listing %s\n",
                  qPrintable(PCIForm->PCIMemo->Lines().join(QStringLiteral(" | "))));
    std::fflush(stdout);
  }
};

class TCardsForm : public TForm {
  Q_OBJECT
 public:
  explicit TCardsForm(TComponent* AOwner) : TForm(AOwner) {
    ReadComponentDescription(this, QStringLiteral(R"(object CardsForm: TCardsForm
  Left = 200
  Top = 150
  Caption = 'Setup'
  ClientWidth = 560
  ClientHeight = 200
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = '&Exit'
        OnClick = Exit1Click
      end
    end
  end
  object SetSup: TCardsSupporter
    CardNameA = 'QX-8840'
    OnGetCardString = CardString
  end
end
)"),
                             QStringLiteral("cards.form"), QDir::tempPath());
  }

 public slots:
  // Three cards: a text, an empty answer, a text.
  QString CardString(TObject*, int CardIndex) {
    if (CardIndex == 0) return QStringLiteral("QX-8840 #0 at base 300h");
    if (CardIndex == 2) return QStringLiteral("QX-8840 #2 at base 320h");
    return {};
  }
  void Exit1Click(TObject*) { Close(); }
};

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  application.Initialize();
  RegisterSetupControls();
  RegisterClass<TCardsSupporter>();
  auto* form = application.CreateForm<TCardsForm>();
  auto* sup = qobject_cast<TSetupSupporter*>(form->FindComponent(QStringLiteral("SetSup")));
  application.SetOnIdle(
      TIdleEvent([sup](TObject* sender, bool& done) { sup->AppIdle(sender, done); }));
  application.Run();
  return 0;
}

#include "cards_fixture.moc"
