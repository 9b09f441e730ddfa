// The radio panel: a new panel's values, FinalAnchors taking effect only once applied, Lines
// kept as a copy, and the outer bevel of a description that leaves it out.
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <gtest/gtest.h>

using RadioPanelTest = AppTest;

TEST_F(RadioPanelTest, ANewPanelIsHiddenWithoutBevelOrCaption) {
  TRadioPanel panel(nullptr);
  // The name is set to show that the caption stays empty even so.
  panel.SetName(QStringLiteral("SomePanel"));
  EXPECT_FALSE(panel.Visible());
  EXPECT_EQ(panel.Width(), 194);
  EXPECT_EQ(panel.Height(), 100);
  EXPECT_EQ(panel.BevelOuter(), bvNone);
  EXPECT_EQ(panel.BevelInner(), bvNone);
  EXPECT_TRUE(panel.Caption().isEmpty()) << "never taken from the name";
  EXPECT_TRUE(panel.Lines().isEmpty());
  EXPECT_EQ(panel.MemoHeight(), 58);
  EXPECT_EQ(panel.Anchors(), TAnchors(akLeft) | akTop);
  EXPECT_EQ(panel.FinalAnchors(), TAnchors(akLeft) | akTop);
  // A new panel does not count as applied; that happens only when the panel is moved into a popup,
  // as the popup tests check.
  EXPECT_FALSE(panel.FinalAnchorsApplied());
  EXPECT_FALSE(panel.RadioEnabled());
  EXPECT_EQ(panel.Color(), clBtnFace);
}

TEST_F(RadioPanelTest, FinalAnchorsWaitUntilAppliedThenTakeEffectAtOnce) {
  TRadioPanel panel(nullptr);
  const TAnchors all = TAnchors(akLeft) | akTop | akRight | akBottom;
  // Before the flag is set, SetFinalAnchors only stores the value, and Anchors stay left and top.
  panel.SetFinalAnchors(all);
  EXPECT_EQ(panel.Anchors(), TAnchors(akLeft) | akTop) << "still on the main window";
  panel.SetFinalAnchorsApplied(true);
  // Once the flag is set, each new FinalAnchors value takes effect in Anchors at once.
  panel.SetFinalAnchors(TAnchors(akRight) | akBottom);
  EXPECT_EQ(panel.Anchors(), TAnchors(akRight) | akBottom);
}

TEST_F(RadioPanelTest, LinesAreCopiedOnAssignment) {
  TRadioPanel panel(nullptr);
  QStringList source{QStringLiteral("one"), QStringLiteral("two")};
  panel.SetLines(source);
  // Changing and extending the source after the assignment must leave the panel's lines unchanged.
  source[0] = QStringLiteral("changed");
  source << QStringLiteral("three");
  EXPECT_EQ(panel.Lines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST_F(RadioPanelTest, ADescriptionWithoutBevelOuterGivesNoOuterBevel) {
  AssetCopy assets;
  QString text = assets.ReadDescription();
  const QString entry = QStringLiteral("    BevelOuter = bvNone\n");
  // The description has exactly four such lines; the count is asserted so the two edits below hit
  // known entries in file order.
  ASSERT_EQ(text.count(entry), 4);
  // PullPanel without the entry, USBPanel with the declared default written out.
  text.replace(text.indexOf(entry), entry.size(), QString());
  // With the first entry removed, indexOf now finds the next one, which is USBPanel's.
  text.replace(text.indexOf(entry), entry.size(), QStringLiteral("    BevelOuter = bvRaised\n"));
  assets.WriteDescription(text);
  TMainForm form(nullptr, assets.DescriptionPath());
  // Leaving the entry out gives bvNone, whereas writing out the declared default gives bvRaised.
  EXPECT_EQ(form.PullPanel->BevelOuter(), bvNone);
  EXPECT_EQ(form.USBPanel->BevelOuter(), bvRaised);
  EXPECT_EQ(form.DataPanel->BevelOuter(), bvNone);
}
