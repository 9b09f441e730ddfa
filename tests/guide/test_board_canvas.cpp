// The designer's board on the real description: what a press finds, a drag at each zoom as one
// change of exactly the dragged places, handles that resize (Shift keeping the aspect), the
// arrow keys, Ctrl+click and the rubber band, and crisp pixels when zoomed in.
#include "CanvasInput.h"
#include "Canvas.h"
#include "Document.h"
#include "Selection.h"
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {
using BoardCanvas = AppTest;

QRect Bounds(TMainForm* f, const char* name) {
  auto* c = qobject_cast<TControl*>(f->FindComponent(QLatin1String(name)));
  return c ? QRect(c->Left(), c->Top(), c->Width(), c->Height()) : QRect();
}

// The lines of after that differ from before, as "old -> new".
QStringList ChangedLines(const QString& before, const QString& after) {
  const QStringList a = before.split(QLatin1Char('\n'));
  const QStringList b = after.split(QLatin1Char('\n'));
  QStringList changed;
  if (a.size() != b.size()) return {QStringLiteral("line count %1 -> %2").arg(a.size()).arg(b.size())};
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) changed << (a[i].trimmed() + QStringLiteral(" -> ") + b[i].trimmed());
  return changed;
}

// The USB ring's centre in canvas pixels (board at 142,2; the ring at 0,200, 109 x 81).
QPoint UsbCentre(const TBoardCanvas& canvas) {
  return QRect(142, 202, 109, 81).center() * canvas.Zoom() / 100;
}
}  // namespace

TEST_F(BoardCanvas, APressFindsTheControlDrawnThereHiddenPopupsIncluded) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TBoardCanvas canvas(&doc, &selection);
  TMainForm* f = doc.Form();
  EXPECT_EQ(canvas.Picture().size(), QSize(f->ClientWidth(), f->ClientHeight()));
  const struct {
    QPoint at;
    const char* expected;  // nullptr: the window itself
  } cases[] = {
      {{196, 242}, "USBHighlight"},
      {{142 + 300, 2 + 400}, "BoardImage1"},
      // The pull-up popup, hidden in the guide, kept on the form for editing: its radio button.
      {{256 + 60, 248 + 75}, "PullUpRadio"},
      {{5, 600}, nullptr},
  };
  for (const auto& c : cases) {
    TControl* hit = canvas.ControlAt(c.at);
    EXPECT_EQ(hit ? hit->Name() : QString(), QLatin1String(c.expected))
        << "at " << c.at.x() << "," << c.at.y();
  }
  EXPECT_EQ(TBoardCanvas::FormRect(f->PullUpRadio), QRect(256 + 56, 248 + 72, 121, 17));
}

TEST_F(BoardCanvas, ADragAtAnyZoomIsOneChangeOfThePlacesDraggedAndUndoesWhole) {
  const struct {
    int zoom;
    QPoint canvasDelta;
    QPoint formDelta;
  } cases[] = {
      // The pixel under the pointer follows it: at 800 % a pixel is 8 canvas pixels wide.
      {100, {20, 10}, {20, 10}}, {200, {40, 20}, {20, 10}}, {50, {10, 6}, {20, 12}}, {800, {-13, 9}, {-2, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    AssetCopy assets;
    const QString original = assets.ReadDescription();
    TDesignDocument doc(assets.DescriptionPath());
    TSelection selection;
    TBoardCanvas canvas(&doc, &selection);
    canvas.SetZoom(c.zoom);
    ASSERT_EQ(canvas.Zoom(), c.zoom);
    const QPoint from = UsbCentre(canvas);
    Drag(&canvas, from, from + c.canvasDelta);
    EXPECT_EQ(selection.Names(), QStringList{QStringLiteral("USBHighlight")});
    EXPECT_EQ(doc.UndoStack()->count(), 1);
    EXPECT_EQ(Bounds(doc.Form(), "USBHighlight"), QRect(QPoint(0, 200) + c.formDelta, QSize(109, 81)));
    EXPECT_EQ(ChangedLines(original, doc.Text()),
              (QStringList{QStringLiteral("Left = 0 -> Left = %1").arg(c.formDelta.x()),
                           QStringLiteral("Top = 200 -> Top = %1").arg(200 + c.formDelta.y())}));
    doc.UndoStack()->undo();
    EXPECT_EQ(doc.Text(), original);
    // The choice outlives the tree the undo made anew.
    EXPECT_EQ(selection.Names(), QStringList{QStringLiteral("USBHighlight")});
  }
}

TEST_F(BoardCanvas, ClicksKeysHandlesAndTheBandChooseMoveAndResize) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TBoardCanvas canvas(&doc, &selection);
  const QPoint usb = UsbCentre(canvas);
  // A click chooses and changes nothing; Ctrl+click adds and takes out.
  Mouse(&canvas, QEvent::MouseButtonPress, usb);
  Mouse(&canvas, QEvent::MouseButtonRelease, usb);
  EXPECT_EQ(doc.UndoStack()->count(), 0);
  const QPoint led(142 + 50, 2 + 120);
  Mouse(&canvas, QEvent::MouseButtonPress, led, Qt::ControlModifier);
  Mouse(&canvas, QEvent::MouseButtonRelease, led, Qt::ControlModifier);
  EXPECT_EQ(selection.Names(), (QStringList{QStringLiteral("USBHighlight"), QStringLiteral("LedHighlight")}));

  // Both move together: one step per key press, Shift ten pixels.
  Key(&canvas, Qt::Key_Right);
  Key(&canvas, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(doc.UndoStack()->count(), 2);
  EXPECT_EQ(Bounds(doc.Form(), "USBHighlight").topLeft(), QPoint(1, 210));
  EXPECT_EQ(Bounds(doc.Form(), "LedHighlight").topLeft(), QPoint(1, 119));

  // Dragging one of several moves them all.
  Drag(&canvas, usb + QPoint(1, 10), usb + QPoint(6, 12));
  EXPECT_EQ(Bounds(doc.Form(), "USBHighlight").topLeft(), QPoint(6, 212));
  EXPECT_EQ(Bounds(doc.Form(), "LedHighlight").topLeft(), QPoint(6, 121));

  // A band drawn from the photograph chooses every ring it touches: the three connector rings
  // and the pull-up row, from their right.
  Drag(&canvas, QPoint(142 + 570, 2 + 20), QPoint(142 + 540, 2 + 520));
  EXPECT_EQ(selection.Names(), (QStringList{QStringLiteral("PullHighlight"), QStringLiteral("DataHighlight0"),
                                            QStringLiteral("DataHighlight1"), QStringLiteral("DataHighlight")}));
  // A click on the photograph chooses it; it is not dragged.
  const int steps = doc.UndoStack()->count();
  Drag(&canvas, QPoint(142 + 300, 2 + 400), QPoint(142 + 302, 2 + 400));
  EXPECT_EQ(selection.Names(), QStringList{QStringLiteral("BoardImage1")});
  EXPECT_EQ(doc.UndoStack()->count(), steps);

  // The bottom right handle resizes; with Shift the ring keeps its aspect (109 x 81).
  selection.Set({QStringLiteral("USBHighlight")});
  const QRect r = Bounds(doc.Form(), "USBHighlight").translated(142, 2);
  Drag(&canvas, r.bottomRight(), r.bottomRight() + QPoint(11, 3));
  EXPECT_EQ(Bounds(doc.Form(), "USBHighlight").size(), QSize(120, 84));
  Drag(&canvas, r.bottomRight() + QPoint(11, 3), r.bottomRight() + QPoint(11 + 109, 3), Qt::ShiftModifier);
  EXPECT_EQ(Bounds(doc.Form(), "USBHighlight").size(), QSize(229, 160));  // 229 / (120 / 84)
  EXPECT_EQ(Bounds(doc.Form(), "USBHighlight").topLeft(), QPoint(6, 212));
}

TEST_F(BoardCanvas, ZoomStaysInItsStepsAndDrawsEachPhotographPixelAsASquare) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  TBoardCanvas canvas(&doc, &selection);
  const QSize size = canvas.Picture().size();
  canvas.ZoomIn();
  EXPECT_EQ(canvas.Zoom(), 150);
  for (int i = 0; i < 20; ++i) canvas.ZoomOut();
  EXPECT_EQ(canvas.Zoom(), 25);
  EXPECT_EQ(canvas.size(), size / 4);
  for (int i = 0; i < 20; ++i) canvas.ZoomIn();
  EXPECT_EQ(canvas.Zoom(), 800);
  EXPECT_EQ(canvas.size(), size * 8);
  // At 800 % each 8 x 8 block is one pixel of the picture, unsmoothed.
  // A pixel of the photograph that differs from its right neighbour, or the test shows nothing.
  QPoint pixel(142 + 250, 2 + 300);
  while (canvas.Picture().pixel(pixel) == canvas.Picture().pixel(pixel + QPoint(1, 0))) pixel.rx()++;
  const QImage shown = canvas.grab(QRect(pixel * 8, QSize(16, 16))).toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(shown.pixel(x, y), canvas.Picture().pixel(pixel + QPoint(x / 8, y / 8))) << x << "," << y;
}

// In its scroll area, a zoom keeps the photograph's pixel seen at one place of the view where it
// was: the middle for the keys and menu, the pointer for Ctrl+wheel. The wheel alone is left to
// the scroll area.
TEST_F(BoardCanvas, ZoomKeepsThePixelSeenInTheMiddleOrUnderThePointerInPlace) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TSelection selection;
  QScrollArea area;
  area.setAlignment(Qt::AlignCenter);
  area.resize(300, 200);
  auto* canvas = new TBoardCanvas(&doc, &selection);  // owned by area
  area.setWidget(canvas);
  area.show();
  ProcessEvents();
  QWidget* view = area.viewport();
  // Sent as the window system sends it: the canvas answers or leaves it to the scroll area.
  const auto wheel = [&](QPoint seen, int delta, Qt::KeyboardModifiers mods) {
    const QPoint at = canvas->mapFrom(view, seen);
    QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &e);
    return e.isAccepted();
  };

  const QPoint middle = view->rect().center();
  const struct {
    const char* name;
    QPoint seen;  // the place of the view that keeps its pixel
    std::function<void()> zoom;
    int zoomAfter;
  } cases[] = {
      {"Zoom In", middle, [&] { canvas->ZoomIn(); }, 150},
      {"to 800 %", middle, [&] { canvas->SetZoom(800); }, 800},
      {"Zoom Out", middle, [&] { canvas->ZoomOut(); }, 600},
      {"Ctrl+wheel in", QPoint(40, 30), [&] { wheel({40, 30}, 120, Qt::ControlModifier); }, 800},
      {"Ctrl+wheel out", QPoint(250, 150), [&] { wheel({250, 150}, -120, Qt::ControlModifier); }, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint before = canvas->FormPoint(canvas->mapFrom(view, c.seen));
    c.zoom();
    ProcessEvents();
    EXPECT_EQ(canvas->Zoom(), c.zoomAfter);
    const QPoint after = canvas->FormPoint(canvas->mapFrom(view, c.seen));
    EXPECT_LE((after - before).manhattanLength(), 1) << before.x() << "," << before.y() << " -> "
                                                     << after.x() << "," << after.y();
  }
  EXPECT_FALSE(wheel(middle, 120, Qt::NoModifier)) << "the wheel alone is the scroll area's";
  EXPECT_FALSE(wheel(middle, 0, Qt::ControlModifier)) << "a notch of 0 (a sideways wheel) zooms not";
  EXPECT_EQ(canvas->Zoom(), 600);
  // Smaller than the view, the canvas is centred and nothing scrolls: no pixel can stay put.
  canvas->SetZoom(25);
  ProcessEvents();
  EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(area.horizontalScrollBar()->value(), 0);
  EXPECT_EQ(canvas->x(), (view->width() - canvas->width()) / 2);
}
