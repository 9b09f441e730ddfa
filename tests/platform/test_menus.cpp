// Menu items clicked by the user in an open drop-down menu.
#include "Forms.h"
#include "Menus.h"
#include "TestSupport.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using MenusTest = AppTest;

TEST_F(MenusTest, AClickedItemShowsTheCheckThatCheckedSays) {
  const struct {
    const char* name;
    bool checked;
    bool radio;
    std::function<void(TMenuItem*)> onClick;
    bool expected;
  } cases[] = {
      {"checked item, handler leaves it", true, false, {}, true},
      {"checked item, handler unchecks it", true, false, [](TMenuItem* i) { i->SetChecked(false); },
       false},
      {"unchecked item, handler checks it", false, false, [](TMenuItem* i) { i->SetChecked(true); },
       true},
      {"unchecked radio item, handler leaves it", false, true, {}, false},
  };
  // Each case builds a File menu holding one item, clicks the item through the real drop-down, and
  // checks that the shown check follows Checked after the handler has run.
  for (const auto& c : cases) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);  // all owned by the form
    auto* file = new TMenuItem(&form);
    file->SetCaption(QStringLiteral("&File"));
    menu->Items()->Add(file);
    auto* item = new TMenuItem(&form);
    item->SetCaption(QStringLiteral("&Option"));
    item->SetRadioItem(c.radio);
    item->SetChecked(c.checked);
    file->Add(item);
    int clicks = 0;
    // onClick is copied into the lambda, while item and clicks are captured by reference and live
    // for this whole pass.
    item->SetOnClick(TNotifyEvent([&, onClick = c.onClick](TObject*) {
      ++clicks;
      if (onClick) onClick(item);
    }));
    form.SetMenu(menu);
    form.Show();
    ProcessEvents();

    QMenu* dropDown = file->Action()->menu();
    ASSERT_TRUE(dropDown) << c.name;
    // The drop-down must be open before actionGeometry gives the item a non-empty place to click.
    dropDown->popup(QPoint(0, 0));
    ProcessEvents();
    const QRect place = dropDown->actionGeometry(item->Action());
    ASSERT_FALSE(place.isEmpty()) << c.name;
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, place.center());
    ProcessEvents();
    EXPECT_EQ(clicks, 1) << c.name;
    EXPECT_EQ(item->Checked(), c.expected) << c.name;
    // The item's Checked and its QAction's check must agree; the unchecked radio case shows that a
    // click alone does not check a radio item.
    EXPECT_EQ(item->Action()->isChecked(), c.expected) << c.name;
  }
}
