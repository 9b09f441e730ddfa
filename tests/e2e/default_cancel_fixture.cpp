// Fixture for the real-window test of Enter and Escape: two ordinary forms (no dialogs), each
// with a default and a cancel button and a radio button that takes the focus. Every click is
// printed on standard output as "<form> <button>"; closing the main form ends the program.
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QApplication>

#include <cstdio>

namespace {
void Populate(TForm* form, const QString& title, int left) {
  form->SetCaption(title);
  form->SetBounds(left, 100, 320, 160);
  auto* radio = new TRadioButton(form);  // all owned by the form
  radio->SetParent(form);
  radio->SetBounds(16, 16, 200, 20);
  radio->SetCaption(QStringLiteral("Focus here"));
  radio->SetTabOrder(0);
  auto addButton = [&](const QString& caption, int x) {
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(x, 80, 90, 28);
    button->SetCaption(caption);
    button->SetOnClick(TNotifyEvent([title, caption](TObject*) {
      std::printf("%s %s\n", qPrintable(title), qPrintable(caption));
      std::fflush(stdout);
    }));
    return button;
  };
  addButton(QStringLiteral("OK"), 16)->SetDefault(true);
  addButton(QStringLiteral("Cancel"), 120)->SetCancel(true);
  form->SetOnShow(TNotifyEvent([radio](TObject*) { radio->SetFocus(); }));
}
}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  TForm* main = application.CreateForm<TForm>();
  Populate(main, QStringLiteral("KeysMain"), 100);
  TForm* second = application.CreateForm<TForm>();
  Populate(second, QStringLiteral("KeysSecond"), 500);
  main->SetOnShow(TNotifyEvent([second, shown = main->OnShow()](TObject* sender) {
    shown(sender);
    second->Show();
  }));
  application.Run();
  return 0;
}
