/*
 * Draws a three-pin jumper header and lets a click move its cap. Paint draws the picture upright
 * into one bitmap (DrawUpright), turns it by the orientation into a second bitmap (Turn), then
 * copies that onto the control. The setters repaint only on a real change, and a move between the
 * horizontal pair (otUp, otDown) and the vertical pair (otLeft, otRight) leaves a flag that the
 * next paint uses to exchange Width and Height.
 */
#include "ThreeJumper.h"

#include <algorithm>
#include <cmath>

TThreeJumper::TThreeJumper(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FRotatedBitmap(std::make_unique<TBitmap>()),
      FUprightBitmap(std::make_unique<TBitmap>()) {
  // The upright default of 43 by 18 pixels, for which DrawUpright puts the pins at x 10, 21 and
  // 33.
  SetBounds(0, 0, 43, 18);
  SetControlStyle(ControlStyle() | csReplicatable);
}

void TThreeJumper::SetJumperState(TJumperState value) {
  if (value == FJumperState || (value == jsOpen && !FAllowOpen)) return;
  FJumperState = value;
  Invalidate();
}

void TThreeJumper::SetBaseColor(TColor value) {
  if (value == FBaseColor) return;
  FBaseColor = value;
  Invalidate();
}

void TThreeJumper::SetPinColor(TColor value) {
  if (value == FPinColor) return;
  FPinColor = value;
  Invalidate();
}

void TThreeJumper::SetJumperColor(TColor value) {
  if (value == FJumperColor) return;
  FJumperColor = value;
  Invalidate();
}

void TThreeJumper::SetOrientation(TOrientationType value) {
  if (value == FOrientation) return;
  const bool wasHorizontal = FOrientation == otUp || FOrientation == otDown;
  const bool isHorizontal = value == otUp || value == otDown;
  if (wasHorizontal != isHorizontal) FSizeSwapPending = true;
  FOrientation = value;
  Invalidate();
}

void TThreeJumper::SetBorderStyle(TBorderStyle value) {
  // Any value after bsSingle raises and leaves the style unchanged.
  if (value > bsSingle)
    throw EComponentError(QStringLiteral("A jumper's border style is bsNone or bsSingle"));
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  Invalidate();
}

void TThreeJumper::SetAllowOpen(bool value) {
  if (value == FAllowOpen) return;
  FAllowOpen = value;
  // FAllowOpen is already False here, so SetJumperState accepts jsLeft; the cap leaves a state the
  // setter no longer allows.
  if (!value && FJumperState == jsOpen) SetJumperState(jsLeft);
  Invalidate();
}

TThreeJumper::~TThreeJumper() = default;

void TThreeJumper::Click() {
  // The cycle is open, left, right, then open again, or left when AllowOpen is False.
  switch (FJumperState) {
    case jsOpen:
      SetJumperState(jsLeft);
      break;
    case jsLeft:
      SetJumperState(jsRight);
      break;
    case jsRight:
      SetJumperState(FAllowOpen ? jsOpen : jsLeft);
      break;
  }
  TGraphicControl::Click();
}

namespace {
int Nearest(double x) {
  // std::nearbyint follows the current rounding mode, by default halves to even: 4.5 gives 4, 5.5
  // gives 6.
  return static_cast<int>(std::nearbyint(x));
}  // halves to even
}  // namespace

void TThreeJumper::DrawUpright(int W, int H) {
  FUprightBitmap->SetSize(W, H);
  TCanvas& canvas = FUprightBitmap->Canvas();
  const TPen savedPen = canvas.Pen;
  const TBrush savedBrush = canvas.Brush;

  // Only a radio panel itself lends its colour; anything else, derived classes included,
  // gives the button face.
  const TColor background =
      Parent() && Parent()->ClassNameIs("TRadioPanel") ? Parent()->Color() : clBtnFace;
  canvas.Pen = TPen{background, psSolid, 1};
  canvas.Brush = TBrush{background, bsSolid};
  canvas.Rectangle(0, 0, W, H);

  // For the default 43 by 18: s = Nearest(41 / 4.5 = 9.11) = 9, P = 10, C = 21, Q = 33, Y = 9, R =
  // min(3, 4) = 3, M = 6; the left cap spans x 0 to 27 over pins P and C, the right one 15 to 43
  // over C and Q.
  const int s = Nearest((W - 2) / 4.5);
  const int P = s + 1;
  const int C = W / 2;
  const int Q = W - P;
  const int Y = H / 2;
  const int R = std::min(s / 3, Nearest((H - 2) / 4.0));
  const int M = (C - P + 2) / 2;

  canvas.Pen = TPen{FBorderStyle == bsSingle ? clBlack : FBaseColor, psSolid, 1};
  canvas.Brush = TBrush{FBaseColor, bsSolid};
  canvas.RoundRect(1, 1, W - 1, H - 1, H / 2, H / 2);

  canvas.Pen = TPen{clBlack, psSolid, 1};
  canvas.Brush = TBrush{FJumperColor, bsSolid};
  if (FJumperState == jsLeft) canvas.Rectangle(0, 0, C + M, H);
  if (FJumperState == jsRight) canvas.Rectangle(C - M, 0, W, H);

  canvas.Pen = TPen{clBlack, psClear, 1};
  canvas.Brush = TBrush{FPinColor, bsSolid};
  // A clear pen leaves the pins without outline; they are drawn after the cap so they show on it.
  for (const int x : {P, C, Q}) canvas.Ellipse(x - R, Y - R, x + R, Y + R);

  canvas.Pen = savedPen;
  canvas.Brush = savedBrush;
}

void TThreeJumper::Turn(int W, int H) {
  TCanvas& from = FUprightBitmap->Canvas();
  if (FOrientation == otUp) {
    FRotatedBitmap->SetSize(W, H);
    FRotatedBitmap->Canvas().Draw(0, 0, FUprightBitmap.get());
    return;
  }
  if (FOrientation == otDown) {
    FRotatedBitmap->SetSize(W, H);
  } else {
    FRotatedBitmap->SetSize(H, W);
  }
  TCanvas& to = FRotatedBitmap->Canvas();
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const TColor c = from.Pixel(x, y);
      switch (FOrientation) {
        case otDown:
          to.SetPixel(W - 1 - x, H - 1 - y, c);
          break;
        case otLeft:
          // Pixel (x, y) goes to (y, W - 1 - x), a counterclockwise quarter turn into an H-wide,
          // W-high bitmap; otRight below is the clockwise one.
          to.SetPixel(y, W - 1 - x, c);
          break;
        case otRight:
          to.SetPixel(H - 1 - y, x, c);
          break;
        case otUp:
          break;
      }
    }
  }
}

void TThreeJumper::Paint() {
  const bool horizontal = FOrientation == otUp || FOrientation == otDown;
  const int W = horizontal ? Width() : Height();
  const int H = horizontal ? Height() : Width();
  DrawUpright(W, H);
  Turn(W, H);
  if (FSizeSwapPending) {
    FSizeSwapPending = false;
    // Before the first paint the size was loaded for this orientation already, so the pending
    // exchange is only dropped.
    if (FPainted) {
      const int oldWidth = Width();
      const int oldHeight = Height();
      SetWidth(oldHeight);
      SetHeight(oldWidth);
    }
  }
  Canvas().Draw(0, 0, FRotatedBitmap.get());
  FPainted = true;
}
