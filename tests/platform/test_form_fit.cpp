// Fitting a form once to its controls, and the look-alike faces for fonts the machine lacks.
#include "FontSubstitutes.h"
#include "FormFit.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {
// The bounds and visibility of one button, placed on the form before it is fitted.
struct Child {
  int left, top, width, height;
  bool visible;
};
}  // namespace

using FormFitTest = AppTest;

// The fit shifts every child by the smallest left and top among the visible ones, and makes the
// client area as large as their bounding box. For "a margin of 8", the right edge is 8+305=313 and
// the bottom is 105+25=130, so the client area is 305x122 and the second button moves to 157,97.
// For "negative places", the lowest corner is -10,-5 and the farthest one is 50,50, which gives
// 60x55.
TEST_F(FormFitTest, ChildrenMoveToTheOriginAndTheClientAreaTakesTheirBox) {
  const struct {
    const char* name;
    std::vector<Child> children;
    int wantWidth, wantHeight;
    std::vector<std::pair<int, int>> wantPlaces;
  } cases[] = {
      {"already at the origin",
       {{0, 0, 305, 20, true}, {0, 24, 305, 73, true}, {0, 105, 173, 25, true}},
       305,
       130,
       {{0, 0}, {0, 24}, {0, 105}}},
      {"a margin of 8",
       {{8, 8, 305, 89, true}, {165, 105, 73, 25, true}},
       305,
       122,
       {{0, 0}, {157, 97}}},
      {"an invisible child is outside the box but moves along",
       {{8, 8, 100, 50, true}, {500, 500, 10, 10, false}},
       100,
       50,
       {{0, 0}, {492, 492}}},
      {"negative places",
       {{-10, -5, 50, 20, true}, {30, 30, 20, 20, true}},
       60,
       55,
       {{0, 0}, {40, 35}}},
      {"no visible child keeps the size", {{40, 40, 10, 10, false}}, 200, 100, {{40, 40}}},
  };
  for (const auto& c : cases) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    std::vector<TButton*> buttons;
    for (const Child& child : c.children) {
      auto* b = new TButton(&form);  // owned by the form
      b->SetParent(&form);
      b->SetBounds(child.left, child.top, child.width, child.height);
      b->SetVisible(child.visible);
      buttons.push_back(b);
    }
    // The client size starts at 200x100, so "no visible child" shows that with no box to fit, the
    // size and the places stay as they were.
    FitFormToControls(form);
    EXPECT_EQ(form.ClientWidth(), c.wantWidth) << c.name;
    EXPECT_EQ(form.ClientHeight(), c.wantHeight) << c.name;
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(std::make_pair(buttons[i]->Left(), buttons[i]->Top()), c.wantPlaces[i])
          << c.name << ", child " << i;
      // Only positions change; each child's width is kept.
      EXPECT_EQ(buttons[i]->Width(), c.children[i].width) << c.name << ", child " << i;
    }
  }
}

TEST_F(FormFitTest, MissingFacesFallBackToAnInstalledLookAlike) {
  const QStringList installed = QFontDatabase::families();
  for (const char* family : {"Verdana", "Tahoma"}) {
    const QStringList lookAlikes = FontLookAlikes(QLatin1String(family));
    ASSERT_FALSE(lookAlikes.isEmpty()) << family;
    // Qt keeps the names it is given in lower case.
    EXPECT_EQ(QFont::substitutes(QLatin1String(family)).join(QLatin1Char(',')),
              lookAlikes.join(QLatin1Char(',')).toLower())
        << family << ": registered by the application";
    // When the real face is installed the matcher picks it, so there is no fallback to check.
    if (installed.contains(QLatin1String(family))) continue;  // the real face is here
    QString firstInstalled;
    for (const QString& face : lookAlikes) {
      if (installed.contains(face)) {
        firstInstalled = face;
        break;
      }
    }
    if (firstInstalled.isEmpty()) continue;  // none of them on this machine: the matcher's guess
    // QFontInfo reports the face that was actually resolved, which should be the first installed
    // look-alike in list order.
    EXPECT_EQ(QFontInfo(QFont(QLatin1String(family))).family(), firstInstalled) << family;
  }
  // The lookup ignores case, and an unknown family has no look-alikes.
  EXPECT_TRUE(FontLookAlikes(QStringLiteral("verdana")) ==
              FontLookAlikes(QStringLiteral("Verdana")));
  EXPECT_TRUE(FontLookAlikes(QStringLiteral("No Such Face")).isEmpty());
}
