/*
 * Checks that broken board descriptions come out as readable errors. The first test builds the
 * window from a damaged copy of the assets and looks in the EReadError text for the file name, the
 * fault's place and its message. The second runs the whole startup through RunSettings with a bad
 * path and checks the exit status, the standard error text, the single message box and that no
 * window became visible. Every case starts from a fresh AssetCopy.
 */
#include "DescriptionCases.h"
#include "Startup.h"
#include "TestSupport.h"
#include "template.h"

#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace description_cases;

using DescriptionFaults = AppTest;

TEST_F(DescriptionFaults, EachFaultIsReportedWithItsPlace) {
  // An empty find string edits no text and only damages the photo when f.photo is set. A non-empty
  // one must occur in the original text, or the case would test nothing.
  for (const Fault& f : Faults()) {
    AssetCopy assets;
    QString text = assets.ReadDescription();
    if (*f.find) {
      ASSERT_TRUE(text.contains(QLatin1String(f.find))) << f.name;
      text.replace(QLatin1String(f.find), QLatin1String(f.replace));
      assets.WriteDescription(text);
    }
    if (f.photo) assets.WritePhoto(f.photo(assets.ReadPhoto()));
    // Stays "no error" when construction succeeds, so a fault that goes unnoticed fails both
    // checks below with a readable message.
    std::string error = "no error";
    try {
      TMainForm form(nullptr, assets.DescriptionPath());
    } catch (const EReadError& e) {
      error = e.Message().toStdString();
    }
    // The expected place is looked up in the damaged text, so the line and column follow the edit.
    EXPECT_NE(error.find("MainForm.form, " + PlaceOf(text, QLatin1String(f.at))), std::string::npos)
        << f.name << "\n  got: " << error;
    EXPECT_NE(error.find(f.message), std::string::npos) << f.name << "\n  got: " << error;
  }
}

// A description that cannot be read ends the program before any window, with the fault on
// standard error and in a message box; one the user gave is named there by the path given.
TEST(Startup, AnUnreadableDescriptionEndsTheProgramBeforeAnyWindowWithAMessage) {
  struct Case {
    const char* name;
    std::function<QString(const AssetCopy&)> damage;  // returns the path to run
    const char* fault;                                 // what the reader says
  };
  const std::vector<Case> cases = {
      {"truncated photograph",
       [](const AssetCopy& a) {
         // Keeping only the first 5000 bytes of the photo makes it undecodable, and the fault is
         // reported at a line of the description.
         a.WritePhoto(a.ReadPhoto().left(5000));
         return a.DescriptionPath();
       },
       "MainForm.form, line"},
      {"damaged entry",
       [](const AssetCopy& a) {
         // The doubled equals sign leaves the reader facing '=' where a value should start.
         a.WriteDescription(a.ReadDescription().replace(QStringLiteral("    Top = 2\n"), QStringLiteral("    Top == 2\n")));
         return a.DescriptionPath();
       },
       "a value expected but '=' found"},
      {"missing file",
       [](const AssetCopy& a) { return QFileInfo(a.DescriptionPath()).absolutePath() + QStringLiteral("/Other.form"); },
       "no such file"},
      {"a folder", [](const AssetCopy& a) { return QFileInfo(a.DescriptionPath()).absolutePath(); }, "a folder, not a file"},
  };
  for (const Case& c : cases) {
    AssetCopy assets;
    const QString path = c.damage(assets);
    MessageBoxRecorder boxes;
    testing::internal::CaptureStderr();
    // Standard error is captured only around the program's run, and the recorder collects any
    // message box raised during it.
    const int code = RunSettings(path);
    const std::string err = testing::internal::GetCapturedStderr();

    // Said once, the path as given leading the reason.
    const std::string named = "the board description cannot be read: " + path.toStdString();
    EXPECT_EQ(code, 1) << c.name;
    EXPECT_NE(err.find(named), std::string::npos) << c.name << "\n  got: " << err;
    EXPECT_NE(err.find(c.fault), std::string::npos) << c.name << "\n  got: " << err;
    // The whole report must be one line, and the path may appear in it only once, so its first and
    // last positions must agree.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": one line expected\n  got: " << err;
    EXPECT_EQ(err.find(path.toStdString()), err.rfind(path.toStdString())) << c.name << ": the path twice\n  got: " << err;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
    const RecordedBox& box = boxes.Boxes()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The board description cannot be read.\n\n%1").arg(path)))
        << c.name << "\n  box: " << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QLatin1String(c.fault))) << c.name << "\n  box: " << box.text.toStdString();
    EXPECT_EQ(box.caption, QStringLiteral("Setup")) << c.name;
    EXPECT_EQ(box.flags & MB_ICONSTOP, MB_ICONSTOP) << c.name;
    // Any visible top-level widget would mean a window was shown before the failure.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(w->isVisible()) << c.name << ": a window was shown: " << w->windowTitle().toStdString();
    }
  }
}
