#include "DescriptionCases.h"
#include "Startup.h"
#include "TestSupport.h"
#include "template.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace description_cases;

using DescriptionFaults = AppTest;

TEST_F(DescriptionFaults, EachFaultIsReportedWithItsPlace) {
  for (const Fault& f : Faults()) {
    AssetCopy assets;
    QString text = assets.ReadDescription();
    if (*f.find) {
      ASSERT_TRUE(text.contains(QLatin1String(f.find))) << f.name;
      text.replace(QLatin1String(f.find), QLatin1String(f.replace));
      assets.WriteDescription(text);
    }
    if (f.photo) assets.WritePhoto(f.photo(assets.ReadPhoto()));
    std::string error = "no error";
    try {
      TMainForm form(nullptr, assets.DescriptionPath());
    } catch (const EReadError& e) {
      error = e.Message().toStdString();
    }
    EXPECT_NE(error.find("MainForm.form, " + PlaceOf(text, QLatin1String(f.at))), std::string::npos)
        << f.name << "\n  got: " << error;
    EXPECT_NE(error.find(f.message), std::string::npos) << f.name << "\n  got: " << error;
  }
}

TEST(Startup, AnUnreadableDescriptionEndsTheProgramBeforeAnyWindowWithAMessage) {
  AssetCopy assets;
  assets.WritePhoto(assets.ReadPhoto().left(5000));
  MessageBoxRecorder boxes;
  testing::internal::CaptureStderr();
  const int code = RunSettings(assets.DescriptionPath());
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("the board description cannot be read"), std::string::npos) << err;
  EXPECT_NE(err.find("MainForm.form, line"), std::string::npos) << err;
  EXPECT_NE(err.find("Premature end of JPEG file"), std::string::npos) << err;
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("Premature end of JPEG file")));
  EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Setup"));
  EXPECT_EQ(boxes.Boxes()[0].flags & MB_ICONSTOP, MB_ICONSTOP);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible()) << "a window was shown: " << w->windowTitle().toStdString();
  }
}
