/*
 * Renders the main window's inside into FPicture on every document change and paints it scaled by
 * FZoom, with the chosen components' outlines and any rubber band drawn on top. A left press picks
 * one drag kind: Draw with the add tool on, Resize on a handle of the single choice, Band on
 * nothing or the board image, otherwise Move. For Move and Resize it records each control's
 * starting bounds in FStarts. Later moves apply the pointer's offset in form pixels to those
 * starting bounds inside one BeginChange that the release closes with EndChange. Canvas and form
 * pixels are converted by FormPoint (floor) and CanvasRect (integer truncation).
 */
#include "Canvas.h"

#include "Document.h"
#include "Edits.h"
#include "Forms.h"
#include "Guard.h"
#include "Outline.h"
#include "Selection.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {
// The window itself is never outlined, moved or used as an offset when placing its controls.
bool IsForm(const TControl* control) { return qobject_cast<const TForm*>(control) != nullptr; }
}  // namespace

// Must stay ascending: SetZoom, ZoomIn and ZoomOut search it with lower_bound and upper_bound.
const std::vector<int> TBoardCanvas::kZooms = {25, 33, 50, 67, 100, 150, 200, 300, 400, 600, 800};

TBoardCanvas::TBoardCanvas(TDesignDocument* document, TSelection* selection, QWidget* parent)
    : QWidget(parent), FDocument(document), FSelection(selection) {
  // Strong focus lets the arrow keys reach keyPressEvent; mouse tracking lets moves without a
  // button still report the pointer; the opaque attribute holds because paintEvent fills every
  // exposed pixel.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(document, &TDesignDocument::Changed, this, &TBoardCanvas::Redraw);
  // A change of choice only repaints, since the outlines are drawn over the existing picture; a
  // document change redraws the picture itself.
  connect(selection, &TSelection::Changed, this, qOverload<>(&QWidget::update));
  Redraw();
}

TMainForm* TBoardCanvas::Form() const { return FDocument->Form(); }

TControl* TBoardCanvas::Find(const QString& name) const {
  return Form() ? qobject_cast<TControl*>(Form()->FindComponent(name)) : nullptr;
}

// With no form, or a handle that is not a widget, the picture becomes null and the canvas shrinks
// to 0 x 0.
void TBoardCanvas::Redraw() {
  TMainForm* form = Form();
  auto* inside = form ? qobject_cast<QWidget*>(form->Handle()) : nullptr;
  if (!inside) {
    FPicture = QImage();
  } else {
    // The window is never shown: its inside is drawn at the size the description gives it.
    const QSize size(std::max(1, form->ClientWidth()), std::max(1, form->ClientHeight()));
    if (FPicture.size() != size) FPicture = QImage(size, QImage::Format_RGB32);
    // render is given only DrawChildren, so the window's own background comes from this fill.
    FPicture.fill(inside->palette().window().color());
    Guarded([&] { inside->render(&FPicture, QPoint(), QRegion(), QWidget::DrawChildren); });
  }
  // For example a 640 x 480 inside at 150 % makes the canvas 960 x 720.
  setFixedSize(FPicture.size() * FZoom / 100);
  update();
}

// The request snaps to the first level not below it: 90 gives 100, 10 gives 25, and anything above
// 800 gives 800. An unchanged zoom emits nothing.
void TBoardCanvas::SetZoom(int percent, std::optional<QPoint> anchor) {
  const auto it = std::lower_bound(kZooms.begin(), kZooms.end(), percent);
  const int zoom = it == kZooms.end() ? kZooms.back() : *it;
  if (zoom == FZoom) return;
  // The scroll area the canvas is the content of, if it is one's.
  QWidget* viewport = parentWidget();
  auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
  // Only a canvas that is the scroll area's own widget, its parent being the viewport, keeps an
  // anchor.
  if (area && area->widget() != this) area = nullptr;
  QPoint seenAt;
  QPointF formAt;
  if (area) {
    seenAt = anchor ? mapTo(viewport, *anchor) : viewport->rect().center();
    // The possibly fractional form pixel under the anchor, taken at the old zoom.
    formAt = QPointF(mapFrom(viewport, seenAt)) * 100.0 / FZoom;
  }
  FZoom = zoom;
  setFixedSize(FPicture.size() * FZoom / 100);
  if (area) {
    // The scroll bars have their new ranges: the canvas has been resized in its area.
    const QPoint now = (formAt * FZoom / 100.0).toPoint();
    // For example, at 100 % with the anchor at canvas x 300 and seen at viewport x 120, zooming to
    // 200 puts that pixel at 600, so the bar is set to 480.
    area->horizontalScrollBar()->setValue(now.x() - seenAt.x());
    area->verticalScrollBar()->setValue(now.y() - seenAt.y());
  }
  update();
  emit ZoomChanged(FZoom);
}

void TBoardCanvas::SetAddTool(bool on, bool withPanel) {
  // When turning off, withPanel does not matter; FWithPanel is always false while the tool is off.
  if (on == FAddingRing && (!on || withPanel == FWithPanel)) return;
  FAddingRing = on;
  FWithPanel = on && withPanel;
  setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
  emit AddingRingChanged(on);
}

void TBoardCanvas::ZoomIn(std::optional<QPoint> anchor) {
  // The next level strictly above the current one; at 800 nothing happens.
  const auto it = std::upper_bound(kZooms.begin(), kZooms.end(), FZoom);
  if (it != kZooms.end()) SetZoom(*it, anchor);
}

void TBoardCanvas::ZoomOut(std::optional<QPoint> anchor) {
  // FZoom is always a level, so lower_bound finds it and the one before it is the next level down;
  // at 25 nothing happens.
  const auto it = std::lower_bound(kZooms.begin(), kZooms.end(), FZoom);
  if (it != kZooms.begin()) SetZoom(*(it - 1), anchor);
}

// For example, at 800 % canvas x 15 gives 1.875, so form x 1. Floor also maps canvas x -1 to -1
// where truncation would give 0.
QPoint TBoardCanvas::FormPoint(const QPoint& canvasPoint) const {
  // Floor, so that each zoomed pixel answers for the one photograph pixel it shows.
  return {static_cast<int>(std::floor(canvasPoint.x() * 100.0 / FZoom)),
          static_cast<int>(std::floor(canvasPoint.y() * 100.0 / FZoom))};
}

// Truncating: at 33 % a form x of 10 lands on canvas x 3; at 100 % and above each form pixel
// starts on an exact multiple.
QRect TBoardCanvas::CanvasRect(const QRect& formRect) const {
  return {formRect.x() * FZoom / 100, formRect.y() * FZoom / 100, formRect.width() * FZoom / 100,
          formRect.height() * FZoom / 100};
}

// Adds each parent's Left and Top up to, but not including, the form, whose inside is the origin.
QRect TBoardCanvas::FormRect(const TControl* control) {
  QRect rect(control->Left(), control->Top(), control->Width(), control->Height());
  for (const TWinControl* p = control->Parent(); p && !IsForm(p); p = p->Parent())
    rect.translate(p->Left(), p->Top());
  return rect;
}

TControl* TBoardCanvas::ControlAt(const QPoint& formPoint) const {
  return TopControlAt(Form(), formPoint);
}

void TBoardCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The dark fill covers whatever lies beyond the picture, as the opaque-paint attribute requires.
  painter.fillRect(event->rect(), palette().dark());
  if (!FPicture.isNull()) {
    // Only the exposed part, whole photograph pixels of it, drawn without smoothing: at 800 %
    // each pixel is an 8 x 8 square.
    const QRect source = QRect(FormPoint(event->rect().topLeft()), FormPoint(event->rect().bottomRight()))
                             .adjusted(0, 0, 1, 1)
                             .intersected(FPicture.rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(CanvasRect(source), FPicture, source);
  }
  // single tells PaintOutline whether exactly one name is chosen; names no longer found and the
  // form are skipped.
  const bool single = FSelection->Names().size() == 1;
  for (const QString& name : FSelection->Names()) {
    const TControl* c = Find(name);
    if (!c || IsForm(c)) continue;
    PaintOutline(painter, palette(), CanvasRect(FormRect(c)), single);
  }
  if ((FDrag == TDrag::Band || FDrag == TDrag::Draw) && !FBand.isNull()) {
    painter.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
    QColor fill = palette().highlight().color();
    fill.setAlpha(40);
    painter.setBrush(fill);
    // Normalized because the band may be dragged up or left of the press.
    painter.drawRect(FBand.normalized());
  }
}

void TBoardCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Form()) return;
  FPressAt = event->position().toPoint();
  FDragged = false;
  // Per-press state is reset before anything else, so nothing from the last drag leaks into this
  // one.
  FStarts.clear();
  FBand = QRect();
  FPressedName.clear();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (FAddingRing) {
    FDrag = TDrag::Draw;
    return;
  }
  // A handle of the one chosen component resizes it.
  if (const TControl* one = Find(FSelection->Single()); one && !ctrl) {
    const std::vector<QRect> handles = OutlineHandles(CanvasRect(FormRect(one)));
    for (int i = 0; i < static_cast<int>(handles.size()); ++i) {
      // Each handle is hit one pixel beyond its drawn square on every side.
      if (!handles[i].adjusted(-1, -1, 1, 1).contains(FPressAt)) continue;
      FDrag = TDrag::Resize;
      FHandle = i;
      // Bounds are kept as Left, Top, Width and Height relative to the parent, the values DragTo
      // hands back to SetBounds.
      FStarts.push_back({one->Name(), QRect(one->Left(), one->Top(), one->Width(), one->Height())});
      return;
    }
  }
  TControl* hit = ControlAt(FormPoint(FPressAt));
  // The photograph and the window itself stay where they are: a press there draws a band.
  if (!hit || qobject_cast<TBoardImage*>(hit)) {
    FDrag = TDrag::Band;
    FPressedName = hit ? hit->Name() : QString();
    // Without Ctrl, a press on the board image chooses it alone and a press on the bare window
    // clears the choice.
    if (!ctrl) FSelection->Set(FPressedName.isEmpty() ? QStringList() : QStringList(FPressedName));
    return;
  }
  if (ctrl) {
    FSelection->Toggle(hit->Name());
    FDrag = TDrag::None;
    return;
  }
  // A press on an already chosen control keeps the whole choice, so all of it moves together.
  if (!FSelection->Contains(hit->Name())) FSelection->Set({hit->Name()});
  FDrag = TDrag::Move;
  for (const QString& name : FSelection->Names()) {
    const TControl* c = Find(name);
    // The form and the board image never get a start, so they stay put even when chosen.
    if (c && !IsForm(c) && !qobject_cast<const TBoardImage*>(c))
      FStarts.push_back({name, QRect(c->Left(), c->Top(), c->Width(), c->Height())});
  }
}

void TBoardCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  ReportPointer(at);
  if (FDrag == TDrag::None || !(event->buttons() & Qt::LeftButton)) return;
  // Nothing moves until the pointer has travelled kDragStartDistance from the press, measured as a
  // Manhattan length.
  if (!FDragged && (at - FPressAt).manhattanLength() < kDragStartDistance) return;
  FDragged = true;
  if (FDrag == TDrag::Band || FDrag == TDrag::Draw) {
    FBand = QRect(FPressAt, at);
    update();
    return;
  }
  Guarded([&] { DragTo(at, event->modifiers() & Qt::ShiftModifier); });
}

void TBoardCanvas::DragTo(const QPoint& canvasPoint, bool keepAspect) {
  if (FStarts.empty()) return;
  // The offset is always from the press and applied to the starting bounds, so repeated moves do
  // not add up rounding.
  const QPoint delta = FormPoint(canvasPoint) - FormPoint(FPressAt);
  const auto target = [&](const TStart& start) {
    if (FDrag == TDrag::Move) return start.bounds.translated(delta);
    QRect r = start.bounds;
    // Handles run clockwise from the top-left: 0 top-left, 1 top, 2 top-right, 3 right, 4
    // bottom-right, 5 bottom, 6 bottom-left, 7 left.
    const bool left = FHandle == 0 || FHandle == 6 || FHandle == 7;
    const bool right = FHandle >= 2 && FHandle <= 4;
    const bool top = FHandle <= 2;
    const bool bottom = FHandle >= 4 && FHandle <= 6;
    // The min and max stop an edge crossing the opposite one: with left 10, right 19 and an offset
    // of +15, left stops at 19 and the width is 1.
    if (left) r.setLeft(std::min(r.left() + delta.x(), r.right()));
    if (right) r.setRight(std::max(r.right() + delta.x(), r.left()));
    if (top) r.setTop(std::min(r.top() + delta.y(), r.bottom()));
    if (bottom) r.setBottom(std::max(r.bottom() + delta.y(), r.top()));
    if (keepAspect && start.bounds.height() > 0 && start.bounds.width() > 0) {
      const double aspect = double(start.bounds.width()) / start.bounds.height();
      // The side the pointer moved most decides; a mid-side handle decides by its own side.
      const bool byWidth = (left || right) && (!(top || bottom) || std::abs(delta.x()) >= std::abs(delta.y()) * aspect);
      if (byWidth) {
        const int h = std::max(1, int(std::lround(r.width() / aspect)));
        if (top) r.setTop(r.bottom() - h + 1); else r.setHeight(h);
      } else {
        const int w = std::max(1, int(std::lround(r.height() * aspect)));
        if (left) r.setLeft(r.right() - w + 1); else r.setWidth(w);
      }
    }
    return r;
  };
  // One change is opened per drag, on its first move, and closed by EndChange in
  // mouseReleaseEvent.
  if (!FChanging) {
    FDocument->BeginChange(FDrag == TDrag::Move ? tr("Move") : tr("Resize"));
    FChanging = true;
  }
  FDocument->Change(FDrag == TDrag::Move ? tr("Move") : tr("Resize"), [&](TMainForm& form) {
    for (const TStart& start : FStarts) {
      // Controls are looked up by name in the form Change supplies; missing names are skipped.
      auto* c = qobject_cast<TControl*>(form.FindComponent(start.name));
      if (!c) continue;
      const QRect r = target(start);
      if (r != QRect(c->Left(), c->Top(), c->Width(), c->Height())) c->SetBounds(r.x(), r.y(), r.width(), r.height());
    }
  });
}

void TBoardCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TDrag drag = std::exchange(FDrag, TDrag::None);
  if (drag == TDrag::Band && FDragged) {
    // Every ring the band touches; with Ctrl, added to the choice.
    const QRect band = QRect(FormPoint(FBand.normalized().topLeft()), FormPoint(FBand.normalized().bottomRight()));
    QStringList names = (event->modifiers() & Qt::ControlModifier) ? FSelection->Names() : QStringList();
    if (TMainForm* form = Form()) {
      for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* ring = qobject_cast<TBoardHighlight*>(form->Components(i));
        // Only highlight rings whose DrawnVisible() is true can be caught by the band.
        if (ring && ring->DrawnVisible() && FormRect(ring).intersects(band)) names << ring->Name();
      }
    }
    FSelection->Set(names);
  }
  // A click that never passed the drag distance makes no ring.
  if (drag == TDrag::Draw && FDragged) Guarded([&] { AddRing(FPressAt, event->position().toPoint()); });
  FBand = QRect();
  // Closes the drag's change only if a move opened one.
  if (std::exchange(FChanging, false)) Guarded([&] { FDocument->EndChange(); });
  update();
}

void TBoardCanvas::AddRing(const QPoint& from, const QPoint& to) {
  TBoardImage* board = BoardOf(Form());
  if (!board) return;
  // From the pixel pressed up to the pixel released, that one not included; in the board's
  // pixels, and on it.
  const QPoint a = FormPoint(from);
  const QPoint b = FormPoint(to);
  // The width is |b - a|, so the released pixel is left out. For example, a press at (50, 40) and
  // a release at (20, 100) give (20, 40, 30, 60); with the board at (10, 10) that becomes (10, 30,
  // 30, 60) before clipping to the board.
  const QRect onBoard = QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()))
                            .translated(-FormRect(board).topLeft())
                            .intersected(QRect(0, 0, board->Width(), board->Height()));
  // A rectangle under 2 x 2 makes nothing and leaves the tool on.
  if (onBoard.width() < 2 || onBoard.height() < 2) return;
  const QString name = UniqueName(Form(), QStringLiteral("Highlight"));
  if (FWithPanel) {
    const QString panel = UniqueName(Form(), QStringLiteral("Panel"));
    FDocument->Change(tr("New Item"), [&](TMainForm& form) { AddItem(form, BoardOf(&form), onBoard, name, panel); });
  } else {
    FDocument->Change(tr("Add Ring"), [&](TMainForm& form) { AddHighlight(form, BoardOf(&form), onBoard, name); });
  }
  SetAddingRing(false);
  FSelection->Set({name});
  emit RingAdded(name);
}

// Unlike a drag, this moves the board image too when it is chosen; only the form is skipped.
void TBoardCanvas::MoveChosen(int dx, int dy, const QString& what) {
  FDocument->Change(what, [&](TMainForm& form) {
    for (const QString& name : FSelection->Names()) {
      auto* c = qobject_cast<TControl*>(form.FindComponent(name));
      if (c && !IsForm(c)) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
  });
}

void TBoardCanvas::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  int dx = 0;
  int dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    // Escape first turns the add tool off; with the tool already off it goes to the base class
    // like any other key.
    case Qt::Key_Escape:
      if (FAddingRing) {
        SetAddingRing(false);
        return;
      }
      [[fallthrough]];
    default: QWidget::keyPressEvent(event); return;
  }
  // Arrow keys do nothing with an empty choice or while a press is being handled.
  if (FSelection->IsEmpty() || FDrag != TDrag::None) return;
  Guarded([&] { MoveChosen(dx, dy, tr("Move")); });
}

void TBoardCanvas::ReportPointer(const QPoint& canvasPoint) {
  const TControl* board = BoardOf(Form());
  // Relative to the board's top-left; with no board the point is never inside, so nullopt is sent.
  const QPoint p = FormPoint(canvasPoint) - (board ? FormRect(board).topLeft() : QPoint());
  if (board && QRect(0, 0, board->Width(), board->Height()).contains(p)) {
    emit PointerAt(p);
  } else {
    emit PointerAt(std::nullopt);
  }
}

void TBoardCanvas::leaveEvent(QEvent*) { emit PointerAt(std::nullopt); }

void TBoardCanvas::wheelEvent(QWheelEvent* event) {
  // Ctrl+wheel zooms, a step a notch, about the pointer; the wheel alone scrolls the area.
  if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
    // An ignored event goes on to the scroll area, which scrolls; horizontal-only wheel events are
    // ignored too.
    event->ignore();
    return;
  }
  const QPoint at = event->position().toPoint();
  // One zoom step per event, however large the delta.
  if (event->angleDelta().y() > 0) {
    ZoomIn(at);
  } else {
    ZoomOut(at);
  }
  event->accept();
}
