// The status bar: its defaults, its panels' boxes, and a panel without a bevel drawn flat.
#include "ComCtrls.h"
#include "Forms.h"
#include "TestSupport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

using StatusBarTest = AppTest;

// The form's client area is 300 wide; a bar aligned to the bottom takes the whole client width and
// the bottom 19 pixels.
TEST_F(StatusBarTest, SitsAtTheBottom19HighAndItsLastPanelTakesTheRest) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* bar = new TStatusBar(&form);  // owned by the form
  bar->SetParent(&form);
  EXPECT_EQ(bar->Align(), alBottom);
  EXPECT_EQ(bar->Height(), 19);
  EXPECT_EQ(bar->Top(), form.ClientHeight() - 19);
  EXPECT_EQ(bar->Width(), form.ClientWidth());
  TStatusPanel* first = bar->Panels()->Add();
  EXPECT_EQ(first->Bevel(), pbLowered);
  EXPECT_EQ(first->Width(), 50);
  // A single panel keeps its own width of 50, yet its box spans the whole bar, because the last
  // panel runs to the right edge.
  EXPECT_EQ(bar->PanelRect(0), Rect(0, 2, bar->Width(), 19)) << "one panel fills the bar";
  bar->Panels()->Add();
  // With two panels the first box is cut to its width of 50, and the second starts at 52, after a
  // 2-pixel gap, and takes the rest; every box runs from y 2 to 19.
  EXPECT_EQ(bar->PanelRect(0), Rect(0, 2, 50, 19));
  EXPECT_EQ(bar->PanelRect(1), Rect(52, 2, bar->Width(), 19));
}

TEST_F(StatusBarTest, APanelWithoutBevelIsFlatALoweredOneHasItsEdges) {
  for (const TStatusPanelBevel bevel : {pbNone, pbLowered}) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* bar = new TStatusBar(&form);  // owned by the form
    bar->SetParent(&form);
    // With the size grip off, any pixel unlike the button face can only come from the panel's
    // bevel.
    bar->SetSizeGrip(false);
    bar->Panels()->Add()->SetBevel(bevel);
    form.Show();
    ProcessEvents();
    const QImage image = bar->NativeWindow()->grab().toImage();
    const QRgb face = ColorToQColor(clBtnFace).rgb();
    // Counts every pixel of the grabbed bar that differs from clBtnFace.
    int unlike = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) unlike += image.pixel(x, y) != face;
    }
    if (bevel == pbNone) {
      EXPECT_EQ(unlike, 0) << "no bevel: the whole bar in the button face";
    } else {
      // (0, 2) is the top-left of the panel box, and (width - 1, 18) its bottom-right, since the
      // single panel spans the bar.
      EXPECT_EQ(image.pixel(0, 2), ColorToQColor(clBtnShadow).rgb()) << "lowered: dark top left";
      EXPECT_EQ(image.pixel(image.width() - 1, 18), ColorToQColor(clBtnHighlight).rgb());
    }
  }
}
