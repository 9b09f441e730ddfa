// Enter and Escape in an ordinary form (not a dialog), with real key events.
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {
// A form with OK (Default) and Cancel (Cancel) on a panel, another push button and a radio
// button; every click lands in one log.
struct KeysForm {
  KeysForm() : form(nullptr) {
    form.SetBounds(0, 0, 400, 300);
    panel = new TPanel(&form);  // owned by the form
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 400, 300);
    ok = AddButton(QStringLiteral("OK"), 10);
    ok->SetDefault(true);
    cancel = AddButton(QStringLiteral("Cancel"), 90);
    cancel->SetCancel(true);
    other = AddButton(QStringLiteral("Other"), 170);
    radio = new TRadioButton(&form);
    radio->SetParent(panel);
    radio->SetBounds(10, 50, 100, 20);
    form.Show();
    ProcessEvents();
  }
  TButton* AddButton(const QString& caption, int left) {
    auto* button = new TButton(&form);  // owned by the form
    button->SetParent(panel);
    button->SetBounds(left, 10, 75, 25);
    button->SetCaption(caption);
    button->SetOnClick(TNotifyEvent([this, caption](TObject*) { log << caption; }));
    return button;
  }
  static QWidget* Inner(TWinControl* control) {
    return control->NativeWindow()->findChild<QAbstractButton*>();
  }
  TForm form;
  TPanel* panel;
  TButton* ok;
  TButton* cancel;
  TButton* other;
  TRadioButton* radio;
  QStringList log;
};
}  // namespace

using DialogKeysTest = AppTest;

TEST_F(DialogKeysTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  const struct {
    const char* name;
    std::function<void(KeysForm&)> change;
    std::function<QWidget*(KeysForm&)> target;  // the widget with the focus
    Qt::Key key;
    QStringList expected;
  } cases[] = {
      {"Enter on a radio button", {}, [](KeysForm& f) { return KeysForm::Inner(f.radio); }, Qt::Key_Return,
       {"OK"}},
      {"keypad Enter on a radio button", {}, [](KeysForm& f) { return KeysForm::Inner(f.radio); }, Qt::Key_Enter,
       {"OK"}},
      {"Escape on a radio button", {}, [](KeysForm& f) { return KeysForm::Inner(f.radio); }, Qt::Key_Escape,
       {"Cancel"}},
      {"Enter with nothing focused", {}, [](KeysForm& f) { return f.form.Frame(); }, Qt::Key_Return, {"OK"}},
      {"Escape with nothing focused", {}, [](KeysForm& f) { return f.form.Frame(); }, Qt::Key_Escape, {"Cancel"}},
      {"Enter on another push button clicks that one", {},
       [](KeysForm& f) { return KeysForm::Inner(f.other); }, Qt::Key_Return, {"Other"}},
      {"Enter on the focused default button clicks it once", {},
       [](KeysForm& f) { return KeysForm::Inner(f.ok); }, Qt::Key_Return, {"OK"}},
      {"Escape on another push button still cancels", {},
       [](KeysForm& f) { return KeysForm::Inner(f.other); }, Qt::Key_Escape, {"Cancel"}},
      {"Enter with the default button hidden", [](KeysForm& f) { f.ok->Hide(); },
       [](KeysForm& f) { return KeysForm::Inner(f.radio); }, Qt::Key_Return, {}},
      {"Escape with the cancel button disabled", [](KeysForm& f) { f.cancel->SetEnabled(false); },
       [](KeysForm& f) { return KeysForm::Inner(f.radio); }, Qt::Key_Escape, {}},
      {"Enter with the buttons' panel disabled", [](KeysForm& f) { f.panel->SetEnabled(false); },
       [](KeysForm& f) { return f.form.Frame(); }, Qt::Key_Return, {}},
      {"Enter with no default button", [](KeysForm& f) { f.ok->SetDefault(false); },
       [](KeysForm& f) { return KeysForm::Inner(f.radio); }, Qt::Key_Return, {}},
  };
  for (const auto& c : cases) {
    KeysForm f;
    if (c.change) c.change(f);
    QWidget* target = c.target(f);
    ASSERT_TRUE(target) << c.name;
    QTest::keyClick(target, c.key);
    ProcessEvents();
    EXPECT_EQ(f.log.join(QLatin1Char(',')), c.expected.join(QLatin1Char(','))) << c.name;
  }
}

TEST_F(DialogKeysTest, KeysReachOnlyTheirOwnForm) {
  KeysForm first;
  KeysForm second;
  QTest::keyClick(KeysForm::Inner(second.radio), Qt::Key_Escape);
  QTest::keyClick(KeysForm::Inner(second.radio), Qt::Key_Return);
  ProcessEvents();
  EXPECT_TRUE(first.log.isEmpty());
  EXPECT_EQ(second.log, QStringList({"Cancel", "OK"}));
}
