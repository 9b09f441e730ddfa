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
  // The click handler captures this, so each KeysForm's clicks land in its own log;
  // KeysReachOnlyTheirOwnForm relies on that to tell two forms apart.
  TButton* AddButton(const QString& caption, int left) {
    auto* button = new TButton(&form);  // owned by the form
    button->SetParent(panel);
    button->SetBounds(left, 10, 75, 25);
    button->SetCaption(caption);
    button->SetOnClick(TNotifyEvent([this, caption](TObject*) { log << caption; }));
    return button;
  }
  // Returns the first Qt button under the control's native window, the widget that actually takes
  // focus and keys; it can be null, which is why the test asserts on its target.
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
  // These values index the targets array below, so their order must match it: radio, the frame
  // itself, Other, OK.
  enum Focus { OnRadio, OnNothing, OnOther, OnOk };
  // An empty function, so the `if (c.change)` in the loop skips the change step for these cases.
  const std::function<void(KeysForm&)> none;
  const struct {
    const char* name;
    Focus focus;
    Qt::Key key;
    std::function<void(KeysForm&)> change;
    QString expected;
  } cases[] = {
      {"Enter on a radio button", OnRadio, Qt::Key_Return, none, "OK"},
      {"keypad Enter on a radio button", OnRadio, Qt::Key_Enter, none, "OK"},
      {"Escape on a radio button", OnRadio, Qt::Key_Escape, none, "Cancel"},
      {"Enter with nothing focused", OnNothing, Qt::Key_Return, none, "OK"},
      {"Escape with nothing focused", OnNothing, Qt::Key_Escape, none, "Cancel"},
      {"Enter on another push button clicks that one", OnOther, Qt::Key_Return, none, "Other"},
      {"Enter on the focused default button clicks it once", OnOk, Qt::Key_Return, none, "OK"},
      {"Escape on another push button still cancels", OnOther, Qt::Key_Escape, none, "Cancel"},
      {"Enter with the default button hidden", OnRadio, Qt::Key_Return, [](KeysForm& f) { f.ok->Hide(); }, ""},
      {"Escape with the cancel button disabled", OnRadio, Qt::Key_Escape,
       [](KeysForm& f) { f.cancel->SetEnabled(false); }, ""},
      {"Enter with the buttons' panel disabled", OnNothing, Qt::Key_Return,
       [](KeysForm& f) { f.panel->SetEnabled(false); }, ""},
      {"Enter with no default button", OnRadio, Qt::Key_Return, [](KeysForm& f) { f.ok->SetDefault(false); }, ""},
  };
  for (const auto& c : cases) {
    KeysForm f;
    // Each case gets a fresh form and changes it before any key is sent, so one case's hidden or
    // disabled button never leaks into the next.
    if (c.change) c.change(f);
    QWidget* const targets[] = {KeysForm::Inner(f.radio), f.form.Frame(), KeysForm::Inner(f.other),
                                KeysForm::Inner(f.ok)};
    // OnNothing sends the key to the form's frame, with no control focused.
    QWidget* target = targets[c.focus];
    ASSERT_TRUE(target) << c.name;
    QTest::keyClick(target, c.key);
    ProcessEvents();
    // The clicks are joined with commas, so an empty expected string means no button was clicked
    // at all. The single "OK" for a focused default button means a second click would show up as
    // "OK,OK".
    EXPECT_EQ(f.log.join(QLatin1Char(',')).toStdString(), c.expected.toStdString()) << c.name;
  }
}

TEST_F(DialogKeysTest, KeysReachOnlyTheirOwnForm) {
  KeysForm first;
  KeysForm second;
  // Both keys go to the second form only, so the log records Cancel before OK and the first form's
  // log stays empty.
  QTest::keyClick(KeysForm::Inner(second.radio), Qt::Key_Escape);
  QTest::keyClick(KeysForm::Inner(second.radio), Qt::Key_Return);
  ProcessEvents();
  EXPECT_TRUE(first.log.isEmpty());
  EXPECT_EQ(second.log, QStringList({"Cancel", "OK"}));
}
