// What the designer's pictures of a window share: finding the control drawn at a point, and the
// chosen component's outline with its eight handles. The board canvas and the popup view both
// draw and hit-test controls this way, so a choice looks and answers the same in each.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

class QPainter;
class QPalette;
class TControl;
class TWinControl;

// How far the pointer goes with the button held before a press becomes a drag.
constexpr int kDragStartDistance = 3;

// The topmost control drawn at a point of parent's inside, searched down through its windowed
// children (hidden ones too: a designer keeps them on the form to be edited); nullptr when
// only parent itself is there.
TControl* TopControlAt(const TWinControl* parent, const QPoint& at);

// The handles of an outline: corners and mid-sides, clockwise from the top left.
std::vector<QRect> OutlineHandles(const QRect& rect);

// A chosen component's dashed outline around rect, its handles filled when it is the one
// chosen (a handle then resizes it), hollow when it is one of several.
void PaintOutline(QPainter& painter, const QPalette& palette, const QRect& rect, bool single,
                  bool handles = true);
