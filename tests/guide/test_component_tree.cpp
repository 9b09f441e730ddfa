// The designer's component tree on the real description: the entries as they nest, the linked
// connectors under their group's row, and the chosen components kept through a change and
// its undo.
#include "ComponentTree.h"
#include "Document.h"
#include "TestSupport.h"
#include "template.h"

#include <gtest/gtest.h>

namespace {
using ComponentTree = AppTest;

QString Outline(QTreeWidget& tree) {
  QString out;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    int depth = 0;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
    out += QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0) + QLatin1Char('\n');
  }
  return out;
}
}  // namespace

TEST_F(ComponentTree, EntriesNestAsInTheTextWithLinkedGroupsTogetherAndTheChoiceKeptByName) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TComponentTree tree(&doc);
  EXPECT_EQ(Outline(tree).toStdString(),
            "MainForm: TMainForm\n"
            "  BoardImage1: TBoardImage\n"
            "    PullHighlight: TBoardHighlight\n"
            "    USBHighlight: TBoardHighlight\n"
            "    Digital Connector (linked)\n"
            "      DataHighlight0: TBoardHighlight\n"
            "      DataHighlight1: TBoardHighlight\n"
            "      DataHighlight: TBoardHighlight\n"
            "    LedHighlight: TBoardHighlight\n"
            "  PullPanel: TRadioPanel\n"
            "    PullJumper: TThreeJumper\n"
            "    Label13: TLabel\n"
            "    Label14: TLabel\n"
            "    Label4: TLabel\n"
            "    PullUpRadio: TRadioButton\n"
            "    PullDownRadio: TRadioButton\n"
            "    PullNoRadio: TRadioButton\n"
            "  USBPanel: TRadioPanel\n"
            "  DataPanel: TRadioPanel\n"
            "  LEDPanel: TRadioPanel\n"
            "  MainMenu1: TMainMenu\n"
            "    File1: TMenuItem\n"
            "      Exit2: TMenuItem\n"
            "    Help1: TMenuItem\n"
            "      Howtousethisprogram1: TMenuItem\n"
            "      TechnicalSupport1: TMenuItem\n"
            "  SetSup: TSetupSupporter\n");

  // Chosen from elsewhere: told nothing back; all of a group's members choose its row too.
  std::vector<QStringList> told;
  QObject::connect(&tree, &TComponentTree::NamesChosen,
                   [&](const QStringList& names) { told.push_back(names); });
  tree.ShowChosen({QStringLiteral("DataHighlight1"), QStringLiteral("USBHighlight")});
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(tree.ChosenNames(), QStringList({"USBHighlight", "DataHighlight1"}));
  const QList<QTreeWidgetItem*> group =
      tree.findItems(QStringLiteral("Digital Connector (linked)"), Qt::MatchRecursive);
  ASSERT_EQ(group.size(), 1);
  EXPECT_FALSE(group.front()->isSelected());

  // The author chooses the group's row: its members, told once.
  tree.clearSelection();
  told.clear();
  group.front()->setSelected(true);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), QStringList({"DataHighlight0", "DataHighlight1", "DataHighlight"}));

  // A change and its undo make the tree again: the same rows chosen, by name.
  tree.ShowChosen({QStringLiteral("PullHighlight")});
  doc.Change(QStringLiteral("Move"), [](TMainForm& f) { f.PullHighlight->SetLeft(20); });
  doc.UndoStack()->undo();
  EXPECT_EQ(tree.ChosenNames(), QStringList({"PullHighlight"}));
}
