// The designer's edits that make and remove rings, on the real description: a ring drawn with
// the add-ring tool, deleted rings taking every reference to them along, duplicates beside their
// originals in their linked group; each one change, undone whole.
#include "CanvasInput.h"
#include "Canvas.h"
#include "Document.h"
#include "Edits.h"
#include "Selection.h"
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "HighlightItems.h"
#include "template.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
using DesignEdits = AppTest;

QRect Bounds(TMainForm* f, const QString& name) {
  auto* c = qobject_cast<TControl*>(f->FindComponent(name));
  return c ? QRect(c->Left(), c->Top(), c->Width(), c->Height()) : QRect();
}
}  // namespace

TEST_F(DesignEdits, TheAddRingToolMakesARingOfTheRectangleDrawnOnThePhotograph) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TBoardCanvas canvas(&doc, &selection);
  canvas.SetZoom(200);
  QStringList added;
  QObject::connect(&canvas, &TBoardCanvas::RingAdded, [&](const QString& name) { added << name; });
  canvas.SetAddingRing(true);
  // Board pixels 20,400 to 60,430 at 200 %: the board image stands at 142,2 of the window.
  const QPoint from = (QPoint(142, 2) + QPoint(20, 400)) * 2;
  const QPoint to = (QPoint(142, 2) + QPoint(60, 430)) * 2;
  Mouse(&canvas, QEvent::MouseButtonPress, from);
  Mouse(&canvas, QEvent::MouseMove, (from + to) / 2);
  Mouse(&canvas, QEvent::MouseMove, to);
  Mouse(&canvas, QEvent::MouseButtonRelease, to);
  ASSERT_EQ(added, QStringList{QStringLiteral("Highlight1")});
  EXPECT_FALSE(canvas.AddingRing());
  EXPECT_EQ(selection.Names(), added);
  EXPECT_EQ(doc.UndoStack()->count(), 1);
  EXPECT_EQ(Bounds(doc.Form(), QStringLiteral("Highlight1")), QRect(20, 400, 40, 30));
  EXPECT_TRUE(doc.Text().contains(QLatin1String(
      "    object LedHighlight: TBoardHighlight\n      Left = 0\n      Top = 109\n      Width = 101\n      Height = 26\n")));
  EXPECT_TRUE(doc.Text().contains(QLatin1String(
      "    end\n    object Highlight1: TBoardHighlight\n      Left = 20\n      Top = 400\n      Width = 40\n      Height = 30\n    end\n  end\n")))
      << doc.Text().toStdString();

  // With the tool off a drag on the photograph only chooses; Escape turns the tool off unused.
  Mouse(&canvas, QEvent::MouseButtonPress, from + QPoint(0, 100));
  Mouse(&canvas, QEvent::MouseMove, to + QPoint(0, 100));
  Mouse(&canvas, QEvent::MouseButtonRelease, to + QPoint(0, 100));
  EXPECT_EQ(doc.UndoStack()->count(), 1);
  canvas.SetAddingRing(true);
  Key(&canvas, Qt::Key_Escape);
  EXPECT_FALSE(canvas.AddingRing());
  // The next name is the next free one.
  EXPECT_EQ(UniqueName(doc.Form(), QStringLiteral("Highlight")), QStringLiteral("Highlight2"));
}

TEST_F(DesignEdits, DeletingRingsClearsEveryReferenceAndOnlyRingsGo) {
  AssetCopy assets;
  const QString original = assets.ReadDescription();
  TDesignDocument doc(assets.DescriptionPath());
  QStringList deleted;
  doc.Change(QStringLiteral("Delete"), [&](TMainForm& f) {
    deleted = DeleteHighlights(f, {QStringLiteral("PullHighlight"), QStringLiteral("BoardImage1"),
                                   QStringLiteral("PullPanel"), QStringLiteral("MainForm")});
  });
  EXPECT_EQ(deleted, QStringList{QStringLiteral("PullHighlight")});
  TMainForm* f = doc.Form();
  EXPECT_EQ(f->FindComponent(QStringLiteral("PullHighlight")), nullptr);
  ASSERT_NE(f->BoardImage1, nullptr);
  EXPECT_EQ(f->BoardImage1->First(), nullptr);  // the tour began at it
  EXPECT_NE(f->FindComponent(QStringLiteral("PullPanel")), nullptr);
  EXPECT_FALSE(doc.Text().contains(QLatin1String("First =")));
  EXPECT_FALSE(doc.Text().contains(QLatin1String("PullHighlight")));
  EXPECT_EQ(doc.UndoStack()->count(), 1);
  doc.UndoStack()->undo();
  EXPECT_EQ(doc.Text(), original);
  EXPECT_EQ(doc.Form()->BoardImage1->First(), doc.Form()->PullHighlight);
}

TEST_F(DesignEdits, ADuplicateStandsBesideItsOriginalInItsLinkedGroup) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  MessageBoxRecorder boxes;
  QStringList made;
  doc.Change(QStringLiteral("Duplicate"), [&](TMainForm& f) {
    made = DuplicateHighlights(f, {QStringLiteral("USBHighlight"), QStringLiteral("DataHighlight")});
  });
  ASSERT_EQ(made, (QStringList{QStringLiteral("Highlight1"), QStringLiteral("Highlight2")}));
  TMainForm* f = doc.Form();
  // To its right where it fits; else down and right.
  EXPECT_EQ(Bounds(f, QStringLiteral("Highlight1")), QRect(117, 200, 109, 81));
  EXPECT_EQ(Bounds(f, QStringLiteral("Highlight2")), QRect(122, 501, 441, 57));
  auto* copy = qobject_cast<TBoardHighlight*>(f->FindComponent(QStringLiteral("Highlight2")));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Title(), f->DataHighlight->Title());
  EXPECT_EQ(copy->HighlightType(), f->DataHighlight->HighlightType());
  EXPECT_EQ(copy->RadioPanel(), f->DataPanel);
  // Of the connector's group: four members now, and nobody was asked anything.
  bool inGroup = false;
  for (const THighlightItem& item : HighlightItems(f))
    if (item.members.size() == 4 && std::find(item.members.begin(), item.members.end(), copy) != item.members.end())
      inGroup = true;
  EXPECT_TRUE(inGroup);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(doc.UndoStack()->count(), 1);
}

TEST_F(DesignEdits, ANewItemIsARingWithAPanelOfItsOwnInOneStep) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  MessageBoxRecorder boxes;
  TSelection selection;
  TBoardCanvas canvas(&doc, &selection);
  canvas.SetAddingItem(true);
  EXPECT_TRUE(canvas.AddingRing());
  Drag(&canvas, QPoint(142 + 300, 2 + 400), QPoint(142 + 340, 2 + 430));
  EXPECT_FALSE(canvas.AddingItem());
  EXPECT_EQ(doc.UndoStack()->count(), 1);
  EXPECT_EQ(doc.UndoStack()->undoText(), QStringLiteral("New Item"));
  auto* ring = qobject_cast<TBoardHighlight*>(doc.Form()->FindComponent(QStringLiteral("Highlight1")));
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ring->RadioPanel(), nullptr);
  EXPECT_EQ(ring->RadioPanel()->Name(), QStringLiteral("Panel1"));
  EXPECT_TRUE(boxes.Boxes().empty());
  // Its panel opens to the ring's right (the board stands at 142,2).
  EXPECT_TRUE(doc.Text().contains(QLatin1String(
      "  object Panel1: TRadioPanel\n    Left = 490\n    Top = 402\n    Width = 193\n    Height = 9\n  end\n")))
      << doc.Text().toStdString();
  EXPECT_TRUE(doc.Text().contains(QLatin1String("      RadioPanel = Panel1\n")));
  // Of an item of its own: the check's rule that no other item shows its panel holds.
  for (const THighlightItem& item : HighlightItems(doc.Form()))
    if (std::find(item.members.begin(), item.members.end(), ring) != item.members.end()) {
      EXPECT_EQ(item.members.size(), 1u);
    }
}

// Each bound of the tools at the edge and one pixel past it: a copy that just fits to its
// original's right goes there, one a pixel wider goes down and right; a drawn ring of 2 x 2
// pixels is made, one a pixel narrow is not; a press that moves 2 pixels is a click, 3 a drag.
TEST_F(DesignEdits, TheToolsBoundsAtTheEdgeAndJustPast) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TBoardCanvas canvas(&doc, &selection);
  const struct {
    int left;  // the USB ring's (109 wide) on the 600-pixel board
    QPoint copyAt;
  } copies[] = {{374, {491, 200}}, {375, {385, 210}}};
  for (const auto& c : copies) {
    QStringList made;
    doc.Change(QStringLiteral("Place"), [&](TMainForm& f) { f.USBHighlight->SetLeft(c.left); });
    doc.Change(QStringLiteral("Duplicate"),
               [&](TMainForm& f) { made = DuplicateHighlights(f, {QStringLiteral("USBHighlight")}); });
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Bounds(doc.Form(), made.first()).topLeft(), c.copyAt) << "original at " << c.left;
    doc.Change(QStringLiteral("Delete"), [&](TMainForm& f) { DeleteHighlights(f, made); });
  }

  const QPoint free(142 + 300, 2 + 400);  // on the photograph, under no ring
  const struct {
    QPoint size;
    bool made;
  } rings[] = {{{2, 2}, true}, {{1, 5}, false}};
  for (const auto& r : rings) {
    const int steps = doc.UndoStack()->count();
    canvas.SetAddingRing(true);
    Drag(&canvas, free, free + r.size);
    EXPECT_EQ(doc.UndoStack()->count(), steps + (r.made ? 1 : 0)) << r.size.x() << " x " << r.size.y();
    canvas.SetAddingRing(false);
  }

  const QPoint usb = QRect(142 + 375, 202, 109, 81).center();
  const struct {
    int by;
    int left;
  } presses[] = {{2, 375}, {3, 378}};
  for (const auto& p : presses) {
    Drag(&canvas, usb, usb + QPoint(p.by, 0));
    EXPECT_EQ(Bounds(doc.Form(), "USBHighlight").left(), p.left) << "moved by " << p.by;
  }
}
