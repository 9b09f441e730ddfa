// The board as assistive technology reads it, on the real main window: the photograph a group
// of one button per linked group of highlights, each pressed as a click; the pull-up popup's
// jumper and radio buttons telling the same position.
#include "AccessibleBoard.h"
#include "BoardHighlight.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "template.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface* Board(TMainForm& form) {
  // The board's accessible interface is looked up from its native window.
  return QAccessible::queryAccessibleInterface(form.BoardImage1->NativeWindow());
}

QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
  // Only direct children are searched, and the first whose name matches is returned; nullptr means
  // none matched.
  for (int i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i)->text(QAccessible::Name) == name) return parent->child(i);
  }
  return nullptr;
}

void Press(QAccessibleInterface* iface) {
  // A failed ASSERT here ends only this helper, not the caller's test.
  ASSERT_TRUE(iface->actionInterface());
  ASSERT_TRUE(
      iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Processing events lets the press take effect before the caller checks the result.
  ProcessEvents();
}

class AccessibleBoardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Board accessibility is installed after the base setup and before any test builds its form.
    InstallBoardAccessibility();
  }
};

}  // namespace

TEST_F(AccessibleBoardTest, TheBoardIsAGroupOfOneButtonPerLinkedGroupDescribedByItsPanel) {
  TMainForm form(nullptr);
  // The form is shown and events processed so that the accessible tree reflects the shown window.
  form.Show();
  ProcessEvents();
  // The radio panels wait hidden on the main window: nothing of them is listed.
  EXPECT_EQ(AccessibleOutline(form.Frame()), Lines({
                                       "Window 'Setup'",
                                       "  Grouping 'Board photograph'",
                                       "    Button 'Pull-Up Configuration'",
                                       "    Button 'USB Connector'",
                                       "    Button 'Digital Connector'",
                                       "    Button 'LED Light'",
                                       "  MenuBar ''",
                                   }));
  // Each button's description must be its panel's lines joined by single spaces.
  const struct {
    const char* name;
    TRadioPanel* panel;
  } cases[] = {{"Pull-Up Configuration", form.PullPanel},
               {"USB Connector", form.USBPanel},
               {"Digital Connector", form.DataPanel},
               {"LED Light", form.LEDPanel}};
  for (const auto& c : cases) {
    QAccessibleInterface* button = ChildNamed(Board(form), QString::fromLatin1(c.name));
    ASSERT_TRUE(button) << c.name;
    EXPECT_EQ(button->text(QAccessible::Description).toStdString(),
              c.panel->Lines().join(QLatin1Char(' ')).toStdString())
        << c.name;
    // The expanded state tracks the group's popup, so it starts false.
    EXPECT_FALSE(button->state().expanded) << c.name << ": no popup open yet";
  }
  // Activation restacks the highlights; the list keeps the order the board was built in.
  form.LedHighlight->BringToFront();
  // The highlights' stacking changes, but the accessible children keep their first order.
  form.PullHighlight->SendToBack();
  EXPECT_EQ(Board(form)->child(0)->text(QAccessible::Name).toStdString(), "Pull-Up Configuration");
  EXPECT_EQ(Board(form)->child(3)->text(QAccessible::Name).toStdString(), "LED Light");
}

TEST_F(AccessibleBoardTest, PressingAButtonOpensAndPinsItsGroupsPopupAsAClickDoes) {
  const struct {
    const char* name;
    // A pointer to member picks the highlight, and the Digital Connector case uses DataHighlight0
    // of its linked group.
    TBoardHighlight* TMainForm::*highlight;
  } cases[] = {{"Pull-Up Configuration", &TMainForm::PullHighlight},
               {"USB Connector", &TMainForm::USBHighlight},
               {"Digital Connector", &TMainForm::DataHighlight0},
               {"LED Light", &TMainForm::LedHighlight}};
  for (const auto& c : cases) {
    // A fresh form for each case keeps popups from earlier presses from interfering.
    TMainForm form(nullptr);
    form.Show();
    ProcessEvents();
    QAccessibleInterface* button = ChildNamed(Board(form), QString::fromLatin1(c.name));
    ASSERT_TRUE(button) << c.name;
    Press(button);
    TBoardHighlight* h = form.*c.highlight;
    ASSERT_TRUE(h->Popup()) << c.name << ": no popup built";
    EXPECT_TRUE(h->Popup()->Visible()) << c.name;
    EXPECT_TRUE(h->Pinned()) << c.name;
    EXPECT_TRUE(button->state().expanded) << c.name;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(h->Popup()->Frame())
                  ->text(QAccessible::Name)
                  .toStdString(),
              c.name);
    // Pinned: the pointer's passing elsewhere does not close it.
    form.PullHighlight->Perform(CM_MOUSELEAVE, 0, 0);
    ProcessEvents();
    EXPECT_TRUE(h->Popup()->Visible()) << c.name << ": pinned, it stays";
  }
}

TEST_F(AccessibleBoardTest, ThePullUpPopupsJumperAndRadioButtonsTellOnePosition) {
  TMainForm form(nullptr);
  form.Show();
  ProcessEvents();
  Press(ChildNamed(Board(form), QStringLiteral("Pull-Up Configuration")));
  TPopupForm* popup = form.PullHighlight->Popup();
  ASSERT_TRUE(popup);
  // The panel has no caption: its controls sit directly in the popup.
  EXPECT_EQ(AccessibleOutline(popup->Frame()), Lines({
                                         "Window 'Pull-Up Configuration'",
                                         "  Button 'Jumper'",
                                         "  StaticText '+5V'",
                                         "  StaticText 'GND'",
                                         "  StaticText 'X#'",
                                         "  RadioButton 'Pulled Up' checked",
                                         "  RadioButton 'Pulled Down' unchecked",
                                         "  RadioButton 'Floating' unchecked",
                                         "  StatusBar ''",
                                         "  Button 'Previous'",
                                         "  Button 'Next'",
                                         "  Button 'Done'",
                                         "  EditableText ''",
                                     }));
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(popup->Frame());
  QAccessibleInterface* jumper = ChildNamed(frame, QStringLiteral("Jumper"));
  ASSERT_TRUE(jumper);
  // The picture is turned a half turn: the stored left pair shows on the right, under +5V.
  const struct {
    const char* step;
    const char* where;
    const char* checked;
  } steps[] = {{"as loaded", "cap on the right pair (+5V)", "Pulled Up"},
               {"first press", "cap on the left pair (GND)", "Pulled Down"},
               {"second press", "open: no cap", "Floating"},
               {"third press", "cap on the right pair (+5V)", "Pulled Up"}};
  // The first step checks the state as loaded, with no press.
  bool first = true;
  for (const auto& s : steps) {
    if (!first) Press(jumper);
    first = false;
    EXPECT_EQ(jumper->text(QAccessible::Description).toStdString(), s.where) << s.step;
    for (const char* name : {"Pulled Up", "Pulled Down", "Floating"}) {
      QAccessibleInterface* radio = ChildNamed(frame, QString::fromLatin1(name));
      ASSERT_TRUE(radio) << s.step << ": " << name;
      EXPECT_EQ(radio->role(), QAccessible::RadioButton) << s.step << ": " << name;
      // Only the radio button named by the step may be checked.
      EXPECT_EQ(radio->state().checked, std::string(name) == s.checked) << s.step << ": " << name;
    }
  }
}
