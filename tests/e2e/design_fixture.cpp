// The real description loaded in design mode, as a form designer shows it, with a host that
// prints what the form sends it: "host move NAME" and "host press NAME" (once per control and
// kind). Once the window has settled it prints "board LEFT TOP" (the board image's place) and
// "ring X Y" (the screen centre of the pull-up jumpers' highlight).
#include "DesignHook.h"
#include "Forms.h"
#include "Guard.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>

#include <cstdio>

namespace {
class PrintingHook : public TDesignHook {
 public:
  void DesignEvent(TControl* control, QEvent* event) override {
    const char* kind = event->type() == QEvent::MouseMove          ? "move"
                       : event->type() == QEvent::MouseButtonPress ? "press"
                                                                   : nullptr;
    if (!kind) return;
    const QString line = QStringLiteral("host %1 %2").arg(QLatin1String(kind), control->Name());
    if (FSeen.contains(line)) return;
    FSeen.insert(line);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
  }

 private:
  QSet<QString> FSeen;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  application.SetTitle(QStringLiteral("Setup"));
  application.Initialize();
  RegisterSetupControls();
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  auto* form = new TMainForm(&designer);  // owned by the designer
  PrintingHook hook;
  SetDesignHook(form, &hook);
  form->AfterConstruction();
  form->Show();
  QTimer::singleShot(1000, form, [form] {
    Guarded([form] {
      TBoardHighlight* ring = form->PullHighlight;
      const TPoint centre = ring->ClientToScreen({ring->Width() / 2, ring->Height() / 2});
      std::printf("board %d %d\nring %d %d\n", form->BoardImage1->Left(), form->BoardImage1->Top(),
                  centre.X, centre.Y);
      std::fflush(stdout);
    });
  });
  const int rc = qt.exec();
  SetDesignHook(form, nullptr);
  return rc;
}
