// The designer's check panel on the real description, with the guide tool itself doing the
// check: the finding with its place, the component of a row, the check again after a change,
// and a tool that cannot run reported as a finding.
#include "CheckPanel.h"
#include "Document.h"
#include "TestSupport.h"
#include "template.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
using CheckPanel = AppTest;

// One line a row: kind, place and the message's start.
std::string Rows(QTreeWidget& panel) {
  QStringList rows;
  for (int i = 0; i < panel.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* r = panel.topLevelItem(i);
    rows << r->text(0) + QLatin1Char(' ') + r->text(1) + QLatin1Char(' ') + r->text(2).left(43);
  }
  return rows.join(QLatin1Char('\n')).toStdString();
}
}  // namespace

TEST_F(CheckPanel, FindingsWithTheirPlaceAndComponentCheckedAgainAfterAChange) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TCheckPanel panel(&doc, QStringLiteral(GUIDE_TOOL));
  QSignalSpy checked(&panel, &TCheckPanel::Checked);
  panel.CheckNow();
  ASSERT_TRUE(checked.wait(60000));
  EXPECT_EQ(Rows(panel), "warning 91:5 the text of PullHighlight's popup is longer");

  QStringList chosen;
  QObject::connect(&panel, &TCheckPanel::ComponentChosen,
                   [&](const QString& name) { chosen << name; });
  emit panel.itemActivated(panel.topLevelItem(0), 0);
  EXPECT_EQ(chosen, QStringList{"PullPanel"});

  // A change that moves the entries up by nine lines, its check started: until it ends the rows
  // are the old text's, and line 91 is still PullPanel's (in the new text, PullJumper's). No
  // wait in between, so the check cannot have ended.
  doc.Change(QStringLiteral("Delete"), [](TMainForm& f) { delete f.LedHighlight; });
  panel.CheckNow();
  ASSERT_EQ(Rows(panel), "warning 91:5 the text of PullHighlight's popup is longer");
  emit panel.itemActivated(panel.topLevelItem(0), 0);
  EXPECT_EQ(chosen, QStringList({"PullPanel", "PullPanel"}));
  ASSERT_TRUE(checked.wait(60000));
  ASSERT_EQ(Rows(panel), "warning 82:5 the text of PullHighlight's popup is longer");
  emit panel.itemActivated(panel.topLevelItem(0), 0);
  EXPECT_EQ(chosen, QStringList({"PullPanel", "PullPanel", "PullPanel"}));

  // The fix the warning names, made in the designer: checked again by itself, no findings.
  doc.Change(QStringLiteral("Memo height"), [](TMainForm& f) { f.PullPanel->SetMemoHeight(141); });
  ASSERT_TRUE(checked.wait(60000));
  EXPECT_EQ(Rows(panel), "");
}

TEST_F(CheckPanel, AToolThatCannotRunIsAFinding) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TCheckPanel panel(&doc, QStringLiteral("/nonexistent/qx8840-guide"));
  QSignalSpy checked(&panel, &TCheckPanel::Checked);
  panel.CheckNow();
  if (checked.isEmpty()) {
    ASSERT_TRUE(checked.wait(10000));
  }
  ASSERT_EQ(panel.topLevelItemCount(), 1);
  EXPECT_EQ(panel.topLevelItem(0)->text(0), QStringLiteral("error"));
  EXPECT_TRUE(panel.topLevelItem(0)->text(2).startsWith(
      QLatin1String("the check could not run (/nonexistent/qx8840-guide): ")))
      << panel.topLevelItem(0)->text(2).toStdString();
}
