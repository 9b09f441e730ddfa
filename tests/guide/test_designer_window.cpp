// The designer's main window on the real description: its title follows the file and unsaved
// changes, Undo names the step, and a description that cannot be read opens nothing, keeps the
// document open before, and says the reader's place and message.
#include "Canvas.h"
#include "DesignerWindow.h"
#include "Document.h"
#include "TestSupport.h"
#include "template.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using DesignerWindow = AppTest;

QAction* EditAction(TDesignerWindow& w, int index) {
  const QList<QAction*> menus = w.menuBar()->actions();
  return menus.at(1)->menu()->actions().at(index);
}
}  // namespace

TEST_F(DesignerWindow, TitleUndoAndAnUnreadableDescription) {
  AssetCopy assets;
  TDesignerWindow window(QStringLiteral(GUIDE_TOOL));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("QX-8840 Guide Designer"));
  QString reason;
  ASSERT_TRUE(window.Open(assets.DescriptionPath(), reason)) << reason.toStdString();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("MainForm.form[*] - QX-8840 Guide Designer"));
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_FALSE(EditAction(window, 0)->isEnabled());

  window.Document()->Change(QStringLiteral("Move"), [](TMainForm& f) { f.USBHighlight->SetLeft(5); });
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_TRUE(EditAction(window, 0)->isEnabled());
  EXPECT_EQ(EditAction(window, 0)->text(), QStringLiteral("&Undo Move"));
  EditAction(window, 0)->trigger();
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(EditAction(window, 1)->text(), QStringLiteral("&Redo Move"));

  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.form"));
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("object MainForm: TMainForm\n  Left = abc\nend\n");
  file.close();
  TDesignDocument* before = window.Document();
  EXPECT_FALSE(window.Open(bad, reason));
  EXPECT_TRUE(reason.contains(QStringLiteral("line 2, column 10: invalid value abc for property Left")))
      << reason.toStdString();
  EXPECT_EQ(window.Document(), before);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("MainForm.form[*] - QX-8840 Guide Designer"));
}
