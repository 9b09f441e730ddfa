// Off screen, windows can be laid out as on a screen of another size than the platform's:
// while an assumed size is set, Screen's Width, Height and work area report it. An empty size
// goes back to the real screen.
//
// Off screen there is no window manager either: while an assumed frame is set, every window
// with a frame is laid out as a window manager would frame it, its inside that much inside its
// outer rectangle (a frameless window keeps none). Windows on a display, framed by a real
// window manager, measure their frames as always.
#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

void SetAssumedScreenSize(const QSize& size);
QSize AssumedScreenSize();

// The widths of a window manager's frame: a normal window's title bar and borders, and a
// maximised window's (often a title bar alone).
struct TAssumedFrame {
  QMargins normal;
  QMargins maximised;
  bool operator==(const TAssumedFrame&) const = default;
};
// std::nullopt: no frame assumed (the platform's own, none off screen).
void SetAssumedFrame(const std::optional<TAssumedFrame>& frame);
std::optional<TAssumedFrame> AssumedFrame();
