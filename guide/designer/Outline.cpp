/*
 * Finds the control drawn at a point and draws the dashed outline of a chosen component with its
 * eight handles. TopControlAt walks down from a windowed parent, picking at each level the last
 * visible child under the point. OutlineHandles lays squares around a rectangle, and PaintOutline
 * draws them over the frame.
 */
#include "Outline.h"

#include "Controls.h"

#include <QPainter>
#include <QPalette>

namespace {
constexpr int kHandleSize = 7;
}  // namespace

TControl* TopControlAt(const TWinControl* parent, const QPoint& at) {
  TControl* found = nullptr;
  QPoint inside = at;
  while (parent) {
    TControl* hit = nullptr;
    // The last child is drawn last, so it is the topmost.
    for (int i = parent->ControlCount() - 1; i >= 0 && !hit; --i) {
      TControl* c = parent->Controls(i);
      if (c->DrawnVisible() && QRect(c->Left(), c->Top(), c->Width(), c->Height()).contains(inside))
        hit = c;
    }
    if (!hit) break;
    found = hit;
    // The point moves into the hit's own coordinates: (30, 20) over a child at (10, 5) becomes
    // (20, 15) for the next level.
    inside -= QPoint(hit->Left(), hit->Top());
    // A child that is not windowed gives nullptr here, so the walk stops with it as the answer.
    parent = qobject_cast<TWinControl*>(hit);
  }
  return found;
}

std::vector<QRect> OutlineHandles(const QRect& r) {
  const int h = kHandleSize;
  // The left and top squares sit one pixel further out, to match the frame that PaintOutline draws
  // one pixel outside rect.
  const int x[3] = {r.left() - h / 2 - 1, r.left() + r.width() / 2 - h / 2,
                    r.left() + r.width() - h / 2};
  const int y[3] = {r.top() - h / 2 - 1, r.top() + r.height() / 2 - h / 2,
                    r.top() + r.height() - h / 2};
  return {QRect(x[0], y[0], h, h), QRect(x[1], y[0], h, h), QRect(x[2], y[0], h, h),
          QRect(x[2], y[1], h, h), QRect(x[2], y[2], h, h), QRect(x[1], y[2], h, h),
          QRect(x[0], y[2], h, h), QRect(x[0], y[1], h, h)};
}

void PaintOutline(QPainter& painter, const QPalette& palette, const QRect& rect, bool single,
                  bool handles) {
  painter.setPen(QPen(palette.highlight().color(), 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(-1, -1, 0, 0));
  if (!handles) return;
  for (const QRect& h : OutlineHandles(rect)) {
    painter.setPen(Qt::black);
    painter.setBrush(single ? palette.highlight() : palette.base());
    painter.drawRect(h.adjusted(0, 0, -1, -1));
  }
}
