// The designer's popup view on the real description, the guide tool itself drawing the popups:
// the chosen component's item and its picture, the panel drawn over it at once after a change,
// the text box's line and Fit to Text from the check's finding, the panel's controls chosen and
// moved inside the panel, and a tool that cannot run said so.
#include "CanvasInput.h"
#include "CheckPanel.h"
#include "Document.h"
#include "PopupView.h"
#include "RadioPanel.h"
#include "Selection.h"
#include "TestSupport.h"
#include "template.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
static void PrintTo(const QStringList& l, std::ostream* os) {
  *os << l.join(QStringLiteral(" | ")).toStdString();
}

namespace {
using PopupView = AppTest;

constexpr int kWaitMs = 60000;

// The items' popups as `qx8840-guide preview` draws them from text, run in folder; item n at
// index n - 1, a null picture for an item without a popup.
std::vector<QImage> PreviewPopups(const QString& text, const QString& folder) {
  QTemporaryDir out;
  QProcess tool;
  tool.setWorkingDirectory(folder);
  tool.start(QStringLiteral(GUIDE_TOOL),
             {QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("-o"), out.path()});
  tool.write(text.toUtf8());
  tool.closeWriteChannel();
  std::vector<QImage> popups;
  if (!tool.waitForFinished(kWaitMs) || tool.exitCode() != 0) return popups;
  for (int n = 1; QFileInfo::exists(out.filePath(QStringLiteral("item-%1-lit.png").arg(n))); ++n)
    popups.push_back(QImage(out.filePath(QStringLiteral("item-%1-popup.png").arg(n)))
                         .convertToFormat(QImage::Format_RGB32));
  return popups;
}

// Waits for the view's drawing under way, if one is.
void WaitDrawn(TPopupView& view, QSignalSpy& drawn) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn.isEmpty(); }, kWaitMs))
      << view.Note().toStdString();
  drawn.clear();
}

// The lines of after that differ from before, as "old -> new".
QStringList ChangedLines(const QString& before, const QString& after) {
  const QStringList a = before.split(QLatin1Char('\n'));
  const QStringList b = after.split(QLatin1Char('\n'));
  if (a.size() != b.size())
    return {QStringLiteral("line count %1 -> %2").arg(a.size()).arg(b.size())};
  QStringList changed;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) changed << (a[i].trimmed() + QStringLiteral(" -> ") + b[i].trimmed());
  return changed;
}

QRect Bounds(TMainForm* f, const char* name) {
  auto* c = qobject_cast<TControl*>(f->FindComponent(QLatin1String(name)));
  return c ? QRect(c->Left(), c->Top(), c->Width(), c->Height()) : QRect();
}
}  // namespace

TEST_F(PopupView, TheChosenItemsPopupIsThePreviewsWithThePanelDrawnAtOnceOverIt) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TPopupView view(&doc, &selection, nullptr, QStringLiteral(GUIDE_TOOL));
  QSignalSpy drawn(&view, &TPopupView::Drawn);
  EXPECT_EQ(view.ItemNumber(), 0);
  EXPECT_EQ(view.Note(), "Choose a ring, its panel or a control on it to see its popup.");
  const QString folder = QFileInfo(assets.DescriptionPath()).absolutePath();
  const std::vector<QImage> popups = PreviewPopups(doc.Text(), folder);

  const struct {
    const char* chosen;
    int item;  // 0: none
  } cases[] = {
      {"PullHighlight", 1},
      {"PullPanel", 1},
      {"PullUpRadio", 1},
      {"USBHighlight", 2},
      // A linked member shows its group's popup.
      {"DataHighlight1", 3},
      {"BoardImage1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    selection.Set({});
    selection.Set({QLatin1String(c.chosen)});
    EXPECT_EQ(view.ItemNumber(), c.item);
    if (c.item == 0) {
      EXPECT_EQ(view.Note(),
                QStringLiteral("%1 opens no popup: choose a ring, its panel or a control on it.")
                    .arg(c.chosen));
      continue;
    }
    // Drawn once, when the first item is chosen; every item's picture comes of that drawing.
    if (!drawn.isEmpty() || view.Note().endsWith(QLatin1String("drawing...")))
      WaitDrawn(view, drawn);
    ASSERT_LT(size_t(c.item - 1), popups.size());
    EXPECT_TRUE(view.Picture() == popups[c.item - 1]) << view.Note().toStdString();
  }

  // A move shows at once: the jumper's pixels stand 10 px to the right, before any drawing; the
  // text box, outside the panel, keeps the old text until the tool has drawn the new one.
  selection.Set({QStringLiteral("PullJumper")});
  const QImage before = view.Picture();
  const QRect jumper = Bounds(doc.Form(), "PullJumper").translated(TPopupView::kPanelPlace);
  const QRect outside(0, jumper.bottom() + 100, before.width(),
                      before.height() - jumper.bottom() - 100);
  doc.Change(QStringLiteral("Move"), [](TMainForm& f) {
    f.PullJumper->SetLeft(f.PullJumper->Left() + 10);
    f.PullPanel->SetLines({QStringLiteral("Short.")});
  });
  EXPECT_TRUE(drawn.isEmpty());
  EXPECT_TRUE(view.Picture().copy(jumper.translated(10, 0)) == before.copy(jumper));
  EXPECT_TRUE(view.Picture().copy(outside) == before.copy(outside));
  // Then the tool's own picture of the changed text comes.
  WaitDrawn(view, drawn);
  const std::vector<QImage> changed = PreviewPopups(doc.Text(), folder);
  ASSERT_FALSE(changed.empty());
  EXPECT_FALSE(changed[0].copy(outside) == before.copy(outside));
  EXPECT_TRUE(view.Picture() == changed[0]);
}

TEST_F(PopupView, TheTextBoxLineFromTheCheckAndFitToTextInOneStep) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TCheckPanel check(&doc, QStringLiteral(GUIDE_TOOL));
  TPopupView view(&doc, &selection, &check, QStringLiteral(GUIDE_TOOL));
  selection.Set({QStringLiteral("PullHighlight")});
  check.CheckNow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.FitButton()->isEnabled(); }, kWaitMs))
      << view.TextLine().toStdString();
  EXPECT_EQ(view.TextLine(), "Text box: 58 px high, the text needs 141 px");

  const int steps = doc.UndoStack()->index();
  view.FitButton()->click();
  EXPECT_EQ(doc.UndoStack()->index(), steps + 1);
  EXPECT_EQ(doc.Form()->PullPanel->MemoHeight(), 141);
  // Until the check has run again its numbers are an older text's: shown, not acted on.
  EXPECT_FALSE(view.FitButton()->isEnabled());
  EXPECT_TRUE(view.TextLine().endsWith(QLatin1String("(checking again...)")))
      << view.TextLine().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return check.FindingsText() == doc.Text(); }, kWaitMs));
  EXPECT_EQ(view.TextLine(), "Text box: the text fits (MemoHeight = 141)");
  EXPECT_FALSE(view.FitButton()->isEnabled());
}

TEST_F(PopupView, ThePanelsControlsAreChosenWithAClickAndMovedInsideThePanel) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TPopupView view(&doc, &selection, nullptr, QStringLiteral(GUIDE_TOOL));
  selection.Set({QStringLiteral("PullPanel")});
  QWidget* board = view.Board();
  const QPoint panel = TPopupView::kPanelPlace;

  const struct {
    QPoint at;  // on the panel
    const char* chosen;
  } clicks[] = {{{75 + 20, 23 + 9}, "PullJumper"},
                {{104 + 5, 45 + 8}, "Label13"},
                {{56 + 30, 88 + 8}, "PullDownRadio"},
                {{10, 130}, "PullPanel"}};
  for (const auto& c : clicks) {
    Mouse(board, QEvent::MouseButtonPress, panel + c.at);
    Mouse(board, QEvent::MouseButtonRelease, panel + c.at);
    EXPECT_EQ(selection.Names(), QStringList(QLatin1String(c.chosen)));
  }

  // The jumper (43 x 18 at 75,23) on the panel (193 x 137).
  const struct {
    QPoint by;
    QPoint place;
  } drags[] = {{{10, 5}, {85, 28}}, {{500, 500}, {150, 119}}, {{-30, 500}, {45, 119}}};
  for (const auto& d : drags) {
    const QString before = doc.Text();
    const int steps = doc.UndoStack()->index();
    const QPoint from = panel + QPoint(75 + 20, 23 + 9);
    Drag(board, from, from + d.by);
    EXPECT_EQ(selection.Names(), QStringList(QStringLiteral("PullJumper")));
    EXPECT_EQ(doc.UndoStack()->index(), steps + 1);
    EXPECT_EQ(ChangedLines(before, doc.Text()),
              QStringList({QStringLiteral("Left = 75 -> Left = %1").arg(d.place.x()),
                           QStringLiteral("Top = 23 -> Top = %1").arg(d.place.y())}));
    doc.UndoStack()->undo();
  }

  const struct {
    const char* chosen;
    int key;
    Qt::KeyboardModifiers mods;
    QPoint place;
  } keys[] = {{"PullJumper", Qt::Key_Right, Qt::NoModifier, {76, 23}},
              {"PullJumper", Qt::Key_Down, Qt::ShiftModifier, {75, 33}},
              // The label at 72,5 stops at the panel's top.
              {"Label4", Qt::Key_Up, Qt::ShiftModifier, {72, 0}}};
  for (const auto& k : keys) {
    selection.Set({QLatin1String(k.chosen)});
    const int steps = doc.UndoStack()->index();
    Key(board, k.key, k.mods);
    EXPECT_EQ(doc.UndoStack()->index(), steps + 1) << k.chosen;
    EXPECT_EQ(Bounds(doc.Form(), k.chosen).topLeft(), k.place) << k.chosen;
    doc.UndoStack()->undo();
  }
}

TEST_F(PopupView, AToolThatCannotRunIsSaidInTheView) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TPopupView view(&doc, &selection, nullptr, QStringLiteral("/nonexistent/qx8840-guide"));
  QSignalSpy drawn(&view, &TPopupView::Drawn);
  selection.Set({QStringLiteral("PullHighlight")});
  if (drawn.isEmpty()) WaitDrawn(view, drawn);
  EXPECT_TRUE(view.Note().contains(
      QLatin1String("The popup could not be drawn (/nonexistent/qx8840-guide): ")))
      << view.Note().toStdString();
  // The panel is still drawn from the tree.
  EXPECT_EQ(view.Picture().size(), QSize(193, 137));
}

// With its dock closed the view runs no drawing; shown again, it draws the item chosen meanwhile.
// A dock docked in a shown window and one floating on its own are both closed by hiding them.
TEST_F(PopupView, AViewWithItsDockClosedDrawsOnlyWhenShownAgain) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "floating" : "docked");
    TSelection selection;
    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("Popup"), &window);
    auto* view = new TPopupView(&doc, &selection, nullptr, QStringLiteral(GUIDE_TOOL));
    dock->setWidget(view);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setFloating(floating);
    QSignalSpy drawn(view, &TPopupView::Drawn);
    window.show();
    dock->close();
    selection.Set({QStringLiteral("USBHighlight")});
    QTest::qWait(TCheckPanel::kDelayMs * 2);
    EXPECT_TRUE(drawn.isEmpty()) << "drawn while its dock was closed";
    dock->show();
    WaitDrawn(*view, drawn);
    EXPECT_EQ(view->Note(), QStringLiteral("2. USB Connector (USBHighlight)"));
  }
}
