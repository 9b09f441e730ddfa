// The layer's controls as assistive technology reads them: the outline of a plain form, and
// the radio buttons under the arrow keys.
#include "Accessible.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Memo.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <typename T>
T* Make(TForm& form, TWinControl* parent, const QString& caption, int top) {
  auto* control = new T(&form);  // owned by the form
  control->SetParent(parent);
  control->SetBounds(8, top, 120, 20);
  control->SetCaption(caption);
  return control;
}

class AccessibleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InstallControlAccessibility();
  }
};

}  // namespace

// A window of the kind the help and support windows are: everything a reader needs from the
// controls' captions, hints and visibility, nothing hidden, no empty levels.
TEST_F(AccessibleTest, APlainFormReadsByItsCaptionsWithoutHiddenOrEmptyLevels) {
  TForm form(nullptr);
  form.SetCaption(QStringLiteral("&Technical Support"));
  form.SetBounds(0, 0, 400, 300);
  auto* bare = Make<TPanel>(form, &form, QString(), 0);  // no caption, no hint: no level
  bare->SetBounds(0, 0, 400, 120);
  Make<TLabel>(form, bare, QStringLiteral("Call us"), 4);
  auto* ok = Make<TButton>(form, bare, QStringLiteral("&OK"), 30);
  ok->SetHint(QStringLiteral("Closes the window"));
  auto* hidden = Make<TButton>(form, bare, QStringLiteral("Hidden"), 60);
  hidden->SetVisible(false);
  auto* named = Make<TPanel>(form, &form, QStringLiteral("Port &A && B"), 130);
  named->SetBounds(0, 130, 400, 100);
  Make<TRadioButton>(form, named, QStringLiteral("On"), 4)->SetChecked(true);
  Make<TRadioButton>(form, named, QStringLiteral("Off"), 24);
  auto* hiddenPanel = Make<TPanel>(form, &form, QStringLiteral("Gone"), 240);
  Make<TButton>(form, hiddenPanel, QStringLiteral("Inside gone"), 4);
  hiddenPanel->SetVisible(false);
  auto* memo = Make<TMemo>(form, &form, QString(), 250);
  memo->SetLines({QStringLiteral("line one")});
  memo->SetHint(QStringLiteral("Notes"));
  form.Show();
  ProcessEvents();

  EXPECT_EQ(AccessibleOutline(form.Frame()), Lines({
                               "Window 'Technical Support'",
                               "  StaticText 'Call us'",
                               "  Button 'OK'",
                               "  Pane 'Port A & B'",
                               "    RadioButton 'On' checked",
                               "    RadioButton 'Off' unchecked",
                               "  EditableText 'Notes'",
                           }));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(ok->NativeWindow());
  EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Closes the window"));
  ASSERT_TRUE(button->actionInterface()) << "a button must be pressable";
  int clicks = 0;
  ok->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }, &form, QStringLiteral("Count")));
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Qt's button animates the press: the click comes a moment later.
  for (int i = 0; i < 100 && clicks == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(clicks, 1) << "the press action clicks the button";

  hiddenPanel->SetVisible(true);
  EXPECT_NE(AccessibleOutline(form.Frame()).find("\n    Button 'Inside gone'"), std::string::npos)
      << "shown again, listed again";
}

// The arrow keys move the check among sibling radio buttons, as the focus goes, wrapping at
// the ends and skipping hidden or disabled ones; each move raises the newly checked one's click.
TEST_F(AccessibleTest, ArrowKeysMoveTheCheckAmongSiblingRadioButtons) {
  const struct {
    const char* name;
    int from;
    Qt::Key key;
    int disabled;  // index of a disabled sibling, or -1
    int to;
  } cases[] = {
      {"Down to the next", 0, Qt::Key_Down, -1, 1},
      {"Right to the next", 1, Qt::Key_Right, -1, 2},
      {"Up from the first wraps to the last", 0, Qt::Key_Up, -1, 2},
      {"Down from the last wraps to the first", 2, Qt::Key_Down, -1, 0},
      {"Left to the previous", 2, Qt::Key_Left, -1, 1},
      {"a disabled sibling is passed over", 0, Qt::Key_Down, 1, 2},
  };
  for (const auto& c : cases) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    std::vector<TRadioButton*> radios;
    QStringList clicked;
    for (int i = 0; i < 3; ++i) {
      auto* r = Make<TRadioButton>(form, &form, QStringLiteral("R%1").arg(i), 10 + 25 * i);
      r->SetOnClick(TNotifyEvent([&clicked, r](TObject*) { clicked << r->Caption(); }, &form,
                                 QStringLiteral("Clicked")));
      radios.push_back(r);
    }
    if (c.disabled >= 0) radios[c.disabled]->SetEnabled(false);
    radios[c.from]->SetChecked(true);
    form.Show();
    ProcessEvents();
    radios[c.from]->SetFocus();
    clicked.clear();
    // The keys go where the focus is: SetFocus must have put it on the Qt radio button.
    auto* focused = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    ASSERT_TRUE(focused && focused->parentWidget() == radios[c.from]->NativeWindow()) << c.name;
    QTest::keyClick(focused, c.key);
    ProcessEvents();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(radios[i]->Checked(), i == c.to) << c.name << ": R" << i;
    }
    EXPECT_TRUE(radios[c.to]->Focused()) << c.name << ": the focus goes with the check";
    EXPECT_EQ(Lines(clicked), Lines({QStringLiteral("R%1").arg(c.to)})) << c.name;
    QAccessibleInterface* to = QAccessible::queryAccessibleInterface(radios[c.to]->NativeWindow());
    EXPECT_TRUE(to->state().checked && to->state().focused) << c.name << ": as a reader sees it";
  }
}
