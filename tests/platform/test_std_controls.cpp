// Standard controls against the platform's defaults and looks: tab stops as descriptions
// expect them, and button controls showing the colour of the panel they sit on.
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <QImage>

#include <gtest/gtest.h>

using StdControlsTest = AppTest;

// Fresh radio buttons and panels default to no tab stop and push buttons to a tab stop; of the
// main form's radios, only PullUpRadio's description stores TabStop, so only it differs from the
// default.
TEST_F(StdControlsTest, TabStopDefaultsAndTheDescriptionsDifferences) {
  // Built from its description; the three radios checked below come from it.
  TMainForm form(nullptr);
  TRadioButton radio(nullptr);
  TButton button(nullptr);
  TPanel panel(nullptr);
  const struct {
    const char* name;
    TWinControl* control;
    bool tabStop;
  } cases[] = {
      {"new radio button", &radio, false},
      {"new push button", &button, true},
      {"new panel", &panel, false},
      {"PullUpRadio (stores True)", form.PullUpRadio, true},
      {"PullDownRadio (stores nothing)", form.PullDownRadio, false},
      {"PullNoRadio (stores nothing)", form.PullNoRadio, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.control->TabStop(), c.tabStop) << c.name;
}

TEST_F(StdControlsTest, ButtonControlsOnAGreyPanelShowThePanelsColourAroundTheirFace) {
  TForm form(nullptr);
  // The form is white, so a control painting its form's colour instead of its panel's would leave
  // white pixels where grey is expected.
  form.SetColor(clWhite);
  form.SetBounds(0, 0, 400, 300);
  auto* panel = new TPanel(&form);  // all owned by the form
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 300, 200);
  panel->SetBevelOuter(bvNone);
  auto* radio = new TRadioButton(&form);
  radio->SetParent(panel);
  radio->SetBounds(20, 20, 121, 17);
  radio->SetCaption(QStringLiteral("Up"));
  auto* button = new TButton(&form);
  button->SetParent(panel);
  button->SetBounds(20, 60, 75, 25);
  button->SetCaption(QStringLiteral("OK"));
  form.Show();
  ProcessEvents();

  // The grab is of the panel only, so the case points are in panel coordinates, the same as the
  // controls' bounds.
  const QImage image = panel->NativeWindow()->grab().toImage();
  const QRgb grey = ColorToQColor(clBtnFace).rgb();
  // If the button face were white, the form and the panel would look alike, and the checks below
  // would prove nothing.
  ASSERT_NE(grey, qRgb(255, 255, 255));
  EXPECT_EQ(radio->Color(), clBtnFace) << "a radio button takes its parent's colour";
  const struct {
    const char* name;
    QPoint pixel;
  } cases[] = {
      {"radio button right of its caption", {20 + 115, 20 + 8}},
      {"radio button's top edge", {20 + 60, 20}},
      {"push button's top-left corner", {20, 60}},
  };
  for (const auto& c : cases) {
    // Compares colour names, so a failure shows two readable colours.
    EXPECT_EQ(QColor(image.pixel(c.pixel)).name().toStdString(), QColor(grey).name().toStdString())
        << c.name;
  }
}
