// What a window shows: graphic children stacked in child order, and labels drawn in the
// window's font.
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {
// A windowless control that fills its whole area with one colour.
class TSwatch : public TGraphicControl {
 public:
  TSwatch(TWinControl* parent, TColor colour, int left, int top) : TGraphicControl(parent) {
    SetParent(parent);
    SetBounds(left, top, 100, 100);
    SetColor(colour);
  }

 protected:
  void Paint() override {
    Canvas().Brush.Color = Color();
    Canvas().FillRect(ClientRect());
  }
};

std::string PixelName(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y)).name().toStdString();
}
std::string ColourName(TColor colour) {
  return ColorToQColor(colour).name().toStdString();
}
}  // namespace

using PaintingTest = AppTest;

TEST_F(PaintingTest, OverlappingGraphicChildrenStackInChildOrder) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* panel = new TPanel(&form);  // owned by the form; the swatches by the panel
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 300, 250);
  panel->SetBevelOuter(bvNone);
  new TSwatch(panel, clRed, 10, 10);
  new TSwatch(panel, clLime, 50, 50);
  auto* hidden = new TSwatch(panel, clYellow, 60, 60);
  hidden->Hide();
  new TSwatch(panel, clBlue, 90, 90);
  form.Show();
  ProcessEvents();

  const QImage image = panel->NativeWindow()->grab().toImage();
  const struct {
    const char* name;
    int x, y;
    TColor expected;
  } cases[] = {
      {"first child alone", 20, 20, clRed},
      {"second over the first", 55, 55, clLime},
      {"third over both (the hidden one between shows nothing)", 95, 95, clBlue},
      {"third over the second only", 140, 140, clBlue},
      {"second where the hidden one would be", 65, 65, clLime},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PixelName(image, c.x, c.y), ColourName(c.expected)) << c.name;
}

TEST_F(PaintingTest, LabelsTakeTheWindowsFont) {
  // From the description: the labels store no font of their own.
  TMainForm main(nullptr);
  for (TLabel* label : {main.Label13, main.Label4}) {
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->ParentFont()) << label->Name().toStdString();
    EXPECT_EQ(label->Font()->Height(), main.Font()->Height()) << label->Name().toStdString();
    EXPECT_EQ(label->Font()->Name(), main.Font()->Name()) << label->Name().toStdString();
  }

  // Built in code, on a panel: a new font of the window reaches the label, whose automatic
  // size follows it.
  TForm form(nullptr);
  form.Font()->SetHeight(-11);
  auto* panel = new TPanel(&form);  // all owned by the form
  panel->SetParent(&form);
  auto* label = new TLabel(&form);
  label->SetParent(panel);
  label->SetCaption(QStringLiteral("Pulled Up"));
  EXPECT_EQ(label->Font()->Height(), -11);
  const int smallHeight = label->Height();
  form.Font()->SetHeight(-24);
  form.Font()->SetStyle(TFontStyles(fsBold));
  EXPECT_EQ(label->Font()->Height(), -24);
  EXPECT_EQ(label->Font()->Style(), TFontStyles(fsBold));
  EXPECT_GT(label->Height(), smallHeight) << "the label sized itself to the new font";
}
