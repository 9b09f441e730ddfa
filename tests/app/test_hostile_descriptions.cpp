// Descriptions made to hurt the reader: deep, wide, long, wrongly encoded, or binding
// handlers to components that are not there. Each is refused with its place or read soundly,
// quickly, and without a crash.
#include "DescriptionCases.h"
#include "Reader.h"
#include "TestSupport.h"
#include "template.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace description_cases;

using HostileDescriptions = AppTest;

TEST_F(HostileDescriptions, EachIsRefusedWithItsPlaceOrReadSoundly) {
  for (const Hostile& h : Cases()) {
    AssetCopy assets;
    {
      QFile file(assets.DescriptionPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << h.name;
      file.write(h.text());
    }
    QElapsedTimer timer;
    timer.start();
    std::string error = "no error";
    try {
      TMainForm form(nullptr, assets.DescriptionPath());
      if (h.check) h.check(form);
    } catch (const EReadError& e) {
      error = e.Message().toStdString();
    }
    EXPECT_LT(error.size(), 1000u) << h.name << ": the message must fit a message box";
    if (h.error) {
      EXPECT_NE(error.find(std::string("MainForm.form, ") + h.error), std::string::npos) << h.name << "\n  got: " << error.substr(0, 300);
    } else {
      EXPECT_EQ(error, "no error") << h.name;
    }
    // Only a guard against a hang or a blow-up (a quadratic reading of the 20 000 entries
    // takes minutes): the reader's speed is measured in bench_reader, not here, where shared
    // machines and sanitizer builds make any tight figure flaky.
    EXPECT_LT(timer.elapsed(), 30000) << h.name << " did not finish in 30 s";
  }
}
