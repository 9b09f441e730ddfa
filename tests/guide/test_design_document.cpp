// The designer's document on the real description: changes as steps that undo and redo,
// a drag as one step, the author's text kept through a save, and what a failing change or an
// unreadable file leaves.
#include "Document.h"
#include "TestSupport.h"
#include "template.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {
using DesignDocument = AppTest;

void MovePull(TMainForm& f, int left, int top) {
  f.PullHighlight->SetLeft(left);
  f.PullHighlight->SetTop(top);
}
}  // namespace

TEST_F(DesignDocument, ChangesAreStepsThatUndoRedoAndSaveWithTheAuthorsText) {
  AssetCopy assets;
  const QString original = assets.ReadDescription();
  TDesignDocument doc(assets.DescriptionPath());
  ASSERT_TRUE(doc.Form()->PullHighlight->IsDesigning());
  int reloads = 0;
  QObject::connect(&doc, &TDesignDocument::Reloaded, [&] { ++reloads; });
  std::vector<bool> modified;
  QObject::connect(&doc, &TDesignDocument::ModifiedChanged, [&](bool m) { modified.push_back(m); });

  doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, 172, 170); });
  QString moved = original;
  moved.replace(QLatin1String("      Left = 152\n      Top = 160\n"),
                QLatin1String("      Left = 172\n      Top = 170\n"));
  ASSERT_NE(moved, original);
  EXPECT_EQ(doc.Text(), moved);
  EXPECT_TRUE(doc.Modified());

  // A drag's many moves make one step; a change that changes nothing makes none.
  doc.BeginChange(QStringLiteral("Drag"));
  for (int x = 173; x <= 180; ++x)
    doc.Change(QStringLiteral("Move"), [x](TMainForm& f) { MovePull(f, x, 171); });
  doc.EndChange();
  doc.Change(QStringLiteral("Nothing"), [](TMainForm& f) { MovePull(f, 180, 171); });
  ASSERT_EQ(doc.UndoStack()->count(), 2);
  EXPECT_EQ(doc.UndoStack()->undoText(), QStringLiteral("Drag"));
  EXPECT_NE(doc.Text().indexOf(QLatin1String("      Left = 180\n      Top = 171\n")), -1);

  // Undone to the file's state: the same text, a new tree with the old place, not modified.
  doc.UndoStack()->undo();
  EXPECT_EQ(doc.Text(), moved);
  doc.UndoStack()->undo();
  EXPECT_EQ(doc.Text(), original);
  EXPECT_EQ(doc.Form()->PullHighlight->Left(), 152);
  EXPECT_TRUE(doc.Form()->PullHighlight->IsDesigning());
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(reloads, 2);
  doc.UndoStack()->redo();
  EXPECT_EQ(doc.Text(), moved);
  EXPECT_EQ(doc.Form()->PullHighlight->Top(), 170);

  // Saved: the file holds the text, untouched lines as the author wrote them.
  QString reason;
  ASSERT_TRUE(doc.Save(reason)) << reason.toStdString();
  EXPECT_EQ(assets.ReadDescription(), moved);
  EXPECT_FALSE(doc.Modified());
  doc.UndoStack()->undo();
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(modified, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(DesignDocument, AFailingChangeOrSaveLosesNothingAndAnUnreadableFileMakesNoDocument) {
  AssetCopy assets;
  const QString original = assets.ReadDescription();
  TDesignDocument doc(assets.DescriptionPath());

  // An edit that throws half way: the tree as before, no step, the exception to the caller.
  EXPECT_THROW(doc.Change(QStringLiteral("Half"),
                          [](TMainForm& f) {
                            MovePull(f, 1, 2);
                            throw std::runtime_error("half way");
                          }),
               std::runtime_error);
  EXPECT_EQ(doc.Form()->PullHighlight->Left(), 152);
  EXPECT_EQ(doc.Text(), original);
  EXPECT_EQ(doc.UndoStack()->count(), 0);

  // A save that cannot be written: it says why; the document stays unsaved, at its file.
  doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, 10, 20); });
  QTemporaryDir work;
  const QString nowhere = work.filePath(QStringLiteral("missing/MainForm.form"));
  QString reason;
  EXPECT_FALSE(doc.SaveAs(nowhere, reason));
  EXPECT_TRUE(reason.contains(QLatin1String("missing"))) << reason.toStdString();
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.Path(), assets.DescriptionPath());
  EXPECT_EQ(assets.ReadDescription(), original);

  // A place the setters take but the reader refuses: a text that could not be read again makes
  // no step. The tree and text as before the change (a drag's: as before the drag), the
  // reader's place and message to the caller.
  const QString moved = doc.Text();
  const QString refusedLeft = QStringLiteral(
      "MainForm.form, line 31, column 14: invalid value -16386 for property Left");
  const QString refusedTop = QStringLiteral(
      "MainForm.form, line 32, column 13: invalid value 16385 for property Top");
  const struct {
    const char* name;
    std::function<void()> change;
    QString message;
  } refused[] = {
      {"a move",
       [&] { doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, -16386, 20); }); },
       refusedLeft},
      {"a drag that ends there",
       [&] {
         doc.BeginChange(QStringLiteral("Drag"));
         doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, 30, 40); });
         doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, 30, 16385); });
         doc.EndChange();
       },
       refusedTop},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      c.change();
      ADD_FAILURE() << "a text the reader refuses made a step";
    } catch (const EReadError& e) {
      EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
    }
    EXPECT_EQ(doc.Text(), moved);
    EXPECT_EQ(doc.Form()->PullHighlight->Left(), 10);
    EXPECT_EQ(doc.Form()->PullHighlight->Top(), 20);
    EXPECT_EQ(doc.UndoStack()->count(), 1);
    EXPECT_EQ(doc.UndoStack()->undoText(), QStringLiteral("Move"));
    EXPECT_TRUE(doc.Modified());
  }
  // A drag may pass where the reader would refuse: only where it ends is written.
  doc.BeginChange(QStringLiteral("Drag"));
  doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, -16386, 20); });
  doc.Change(QStringLiteral("Move"), [](TMainForm& f) { MovePull(f, 30, 40); });
  doc.EndChange();
  EXPECT_EQ(doc.UndoStack()->count(), 2);
  EXPECT_NE(doc.Text().indexOf(QLatin1String("      Left = 30\n      Top = 40\n")), -1);
  EXPECT_EQ(assets.ReadDescription(), original);

  // A damaged description: no document, the reader's place and message.
  assets.WriteDescription(
      QString(original).replace(QLatin1String("Top = 160"), QLatin1String("Top = ")));
  try {
    TDesignDocument broken(assets.DescriptionPath());
    ADD_FAILURE() << "a damaged description made a document";
  } catch (const EReadError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("MainForm.form, line 33, column 13: ")))
        << e.Message().toStdString();
  }
}
