/*
 * Covers what the highlights on a board image do at the form's first paint: each one's type
 * selects a category menu (Settings, Calibration or Options) in the menu bar, and its title
 * becomes an entry there. Highlights sharing a title within a category form one group behind one
 * entry, which the check mark and clicks reach from any member. The categories and entries are
 * built once, so later title or type changes alter neither the rings nor the menus. Previous and
 * Next walk the entries of a highlight's own category with wrap-around, lighting the group they
 * land on. The HighlightMenuTest cases use the main form, while the others assemble a bare form,
 * menu, board image and highlights by hand.
 */
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <QPixmap>

#include <gtest/gtest.h>

// Readable failures: strings as text, not as arrays of 16-bit units.
static void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// Direct children only, in menu order.
QStringList Captions(TMenuItem* item) {
  QStringList list;
  for (int i = 0; i < item->Count(); ++i) list << item->Items(i)->Caption();
  return list;
}

QStringList Names(TMenuItem* item) {
  QStringList list;
  for (int i = 0; i < item->Count(); ++i) list << item->Items(i)->Name();
  return list;
}

TMenuItem* TopItem(TMainMenu* menu, const char* caption) {
  return menu->Items()->Find(QString::fromLatin1(caption));
}

// The lit() helpers below filter in this order, so the expected name lists follow it: USB, the
// three digital members, then LED.
std::vector<TBoardHighlight*> Highlights(TMainForm& form) {
  return {form.PullHighlight,  form.USBHighlight,  form.DataHighlight0,
          form.DataHighlight1, form.DataHighlight, form.LedHighlight};
}

// The menus are built during the first paint, so events are processed before any check looks at
// them.
void ShowAndSettle(TForm& form) {
  form.Show();
  ProcessEvents();
}

}  // namespace

using HighlightMenuTest = AppTest;

TEST_F(HighlightMenuTest, FirstPaintMakesTheCategoryMenusOfTheDescription) {
  TMainForm form(nullptr);
  // Before the first paint only the form's own File and Help exist.
  EXPECT_EQ(Captions(form.MainMenu1->Items()), (QStringList{"&File", "&Help"}));
  ShowAndSettle(form);
  for (TBoardHighlight* h : Highlights(form)) {
    EXPECT_TRUE(h->Prepared()) << h->Name().toStdString();
    EXPECT_EQ(h->MainMenu(), form.MainMenu1) << h->Name().toStdString();
  }
  TMenuItem* top = form.MainMenu1->Items();
  EXPECT_EQ(Captions(top), (QStringList{"&File", "&Settings", "&Options", "&Help"}));
  // Generated names are the caption without '&', spaces or hyphens, followed by the first free
  // number, as "Pull-Up Configuration" to "PullUpConfiguration1" shows.
  EXPECT_EQ(Names(top), (QStringList{"File1", "Settings1", "Options1", "Help1"}));
  TMenuItem* settings = TopItem(form.MainMenu1, "&Settings");
  TMenuItem* options = TopItem(form.MainMenu1, "&Options");
  ASSERT_TRUE(settings && options);
  EXPECT_EQ(Captions(settings), (QStringList{"&Pull-Up Configuration"}));
  EXPECT_EQ(Names(settings), (QStringList{"PullUpConfiguration1"}));
  EXPECT_EQ(Captions(options), (QStringList{"&USB Connector", "&Digital Connector", "&LED Light"}));
  EXPECT_EQ(Names(options), (QStringList{"USBConnector1", "DigitalConnector1", "LEDLight1"}));
  // Owned by the main window; the digital connectors' entry is bound to the first of them.
  EXPECT_EQ(settings->Owner(), &form);
  EXPECT_EQ(options->Items(1)->Owner(), &form);
  // The three digital highlights share one entry, and its click carries the first of them.
  EXPECT_EQ(options->Items(1)->OnClick().Data(), form.DataHighlight0);
  EXPECT_EQ(options->Items(0)->OnClick().Data(), form.USBHighlight);
  // The first paint must not have opened any popup boxes.
  EXPECT_TRUE(boxes->Boxes().empty());
}

// Components already owned by the form hold these names, so generation skips them: Settings2, and
// DigitalConnector3 past both taken numbers. Names not taken keep 1.
TEST_F(HighlightMenuTest, ATakenNameGivesTheNextNumber) {
  TMainForm form(nullptr);
  auto* taken = new TMenuItem(&form);
  taken->SetName(QStringLiteral("Settings1"));
  auto* taken2 = new TMenuItem(&form);
  taken2->SetName(QStringLiteral("DigitalConnector1"));
  auto* taken3 = new TMenuItem(&form);
  taken3->SetName(QStringLiteral("DigitalConnector2"));
  ShowAndSettle(form);
  EXPECT_EQ(Names(form.MainMenu1->Items()),
            (QStringList{"File1", "Settings2", "Options1", "Help1"}));
  EXPECT_EQ(Names(TopItem(form.MainMenu1, "&Options")),
            (QStringList{"USBConnector1", "DigitalConnector3", "LEDLight1"}));
  EXPECT_EQ(Names(TopItem(form.MainMenu1, "&Settings")), (QStringList{"PullUpConfiguration1"}));
}

// Whatever order the kinds come in, the categories stand between the items before them and
// "&Help"; a menu bar without "&Help" gets them appended.
TEST(HighlightMenu, CategoriesAreInsertedInTheirFixedPlaces) {
  const struct {
    const char* name;
    QStringList existing;
    std::vector<THighlightType> types;
    QStringList expected;
  } cases[] = {
      {"all three kinds, reversed",
       {"&File", "&Help"},
       {htOptions, htCalibration, htSettings},
       {"&File", "&Settings", "&Calibration", "&Options", "&Help"}},
      {"no help menu", {"&File"}, {htOptions, htSettings}, {"&File", "&Settings", "&Options"}},
      {"items after help",
       {"&Help", "&File"},
       {htCalibration, htOptions},
       {"&Calibration", "&Options", "&Help", "&File"}},
  };
  // A fresh form per case; the existing top items are owned by the form and added in the listed
  // order.
  for (const auto& c : cases) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    for (const QString& caption : c.existing) {
      auto* item = new TMenuItem(&form);
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
    // Centering is off and the picture is 300 wide, so the highlights at left 0, 50 and 100 all
    // fall on the image.
    auto* image = new TBoardImage(&form);
    image->SetParent(&form);
    image->SetCenterOnForm(false);
    image->SetMenu(menu);
    TBitmap photo;
    photo.SetSize(300, 100);
    image->Picture()->SetGraphic(&photo);
    int left = 0;
    // The kinds are added in a scrambled order, yet the expectations always place Settings,
    // Calibration and Options in that fixed order, directly before Help.
    for (THighlightType type : c.types) {
      auto* h = new TBoardHighlight(&form);
      h->SetHighlightType(type);
      h->SetTitle(QStringLiteral("&Item"));
      h->SetCreatePopup(false);
      h->SetBounds(left, 0, 40, 40);
      left += 50;
      h->SetParent(image);
    }
    ShowAndSettle(form);
    EXPECT_EQ(Captions(menu->Items()), c.expected) << c.name;
  }
}

// Neither type nor title is set, so the default type yields the Settings category, and the empty
// title yields no entry in it.
TEST(HighlightMenu, AnEmptyTitleMakesTheCategoryButNoEntry) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* image = new TBoardImage(&form);
  image->SetParent(&form);
  image->SetMenu(menu);
  TBitmap photo;
  photo.SetSize(100, 100);
  image->Picture()->SetGraphic(&photo);
  auto* h = new TBoardHighlight(&form);
  h->SetCreatePopup(false);
  h->SetParent(image);
  ShowAndSettle(form);
  ASSERT_EQ(Captions(menu->Items()), (QStringList{"&Settings"}));
  EXPECT_EQ(menu->Items()->Items(0)->Count(), 0);
  // Nothing to walk from: Previous and Next do nothing.
  h->NextClick(nullptr);
  h->PreviousClick(nullptr);
  EXPECT_FALSE(h->Lit());
}

// An item's entry is looked up in its own category's menu only: a title that another menu
// holds too ("&Exit" of File, or the same title in two categories) finds the item's own.
TEST_F(HighlightMenuTest, TheCheckMarkFindsTheGroupsEntryByTitle) {
  TMainForm form(nullptr);
  // Created before Show, so the first paint includes these highlights alongside the main form's
  // own.
  auto add = [&](const char* title, THighlightType type) {
    auto* h = new TBoardHighlight(&form);  // owned by the main window
    h->SetTitle(QString::fromLatin1(title));
    h->SetHighlightType(type);
    h->SetCreatePopup(false);
    h->SetBounds(0, 0, 20, 20);
    h->SetParent(form.BoardImage1);
    return h;
  };
  TBoardHighlight* sharedSettings = add("&Shared", htSettings);
  TBoardHighlight* sharedOptions = add("&Shared", htOptions);
  TBoardHighlight* exitOptions = add("&Exit", htOptions);
  ShowAndSettle(form);
  // Collects "category entry" for every checked entry under File, Settings and Options, so a check
  // landing in the wrong menu shows up.
  auto checkedEntries = [&] {
    QStringList checked;
    for (const char* caption : {"&File", "&Settings", "&Options"}) {
      TMenuItem* menu = TopItem(form.MainMenu1, caption);
      for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Checked())
          checked << QString::fromLatin1(caption) + " " + menu->Items(i)->Caption();
    }
    return checked;
  };
  const struct {
    const char* name;
    TBoardHighlight* h;
    QStringList checked;
  } lookups[] = {
      {"a title of two categories, the later one", sharedOptions, {"&Options &Shared"}},
      {"a title of two categories, the earlier one", sharedSettings, {"&Settings &Shared"}},
      {"the title of File's Exit", exitOptions, {"&Options &Exit"}},
  };
  // Each lookup must check exactly its own entry and then leave nothing checked, so the next
  // lookup starts clean.
  for (const auto& l : lookups) {
    l.h->SetMenuCheck(true);
    EXPECT_EQ(checkedEntries().join(", "), l.checked.join(", ")) << l.name;
    l.h->SetMenuCheck(false);
    EXPECT_TRUE(checkedEntries().isEmpty()) << l.name;
  }
  // Next walks the item's own category: from Options' &Shared to the &Exit after it.
  TMenuItem* options = TopItem(form.MainMenu1, "&Options");
  // Exit was added last, so it is the last Options entry and directly follows Options' &Shared.
  ASSERT_EQ(options->Items(options->Count() - 1)->Caption(), QStringLiteral("&Exit"));
  sharedOptions->NextClick(nullptr);
  EXPECT_TRUE(exitOptions->Lit()) << "Next from Options' &Shared";
  // Neither the Settings highlights nor File were walked, which shows Next stays inside the item's
  // own category.
  EXPECT_FALSE(form.PullHighlight->Lit() || sharedSettings->Lit()) << "walked another menu";

  // The second Options entry belongs to the three digital highlights.
  TMenuItem* digital = options->Items(1);
  form.DataHighlight1->SetMenuCheck(true);
  EXPECT_TRUE(digital->Checked()) << "any member finds the group's entry";
  EXPECT_FALSE(options->Items(0)->Checked() || options->Items(2)->Checked());
  // Unchecking through a different member than the one that checked still clears the shared entry.
  form.DataHighlight->SetMenuCheck(false);
  EXPECT_FALSE(digital->Checked());
  form.PullHighlight->SetMenuCheck(true);
  EXPECT_TRUE(TopItem(form.MainMenu1, "&Settings")->Items(0)->Checked());
}

TEST_F(HighlightMenuTest, TitleOrTypeChangedAfterTheFirstPaintChangesNeitherRingNorMenu) {
  TMainForm form(nullptr);
  ShowAndSettle(form);
  TBoardHighlight* pull = form.PullHighlight;
  // A deep copy, so the later comparison is against the pixels as they were at the first paint.
  const QImage idle = pull->IdleImage()->Image().copy();
  const QStringList top = Captions(form.MainMenu1->Items());
  const QStringList settings = Names(TopItem(form.MainMenu1, "&Settings"));
  const QStringList options = Names(TopItem(form.MainMenu1, "&Options"));
  const QImage shownBefore = form.BoardImage1->NativeWindow()->grab().toImage();

  // Both changes would move the highlight to another category and rename its entry if menus were
  // rebuilt.
  pull->SetTitle(QStringLiteral("&Other Thing"));
  pull->SetHighlightType(htOptions);
  form.BoardImage1->Repaint();
  ProcessEvents();

  EXPECT_EQ(pull->IdleImage()->Image(), idle) << "the ring was rebuilt";
  // The lit and focus rings, blended only when first asked for, keep the first paint's type
  // too: they match those of a form whose highlight was never changed.
  TMainForm twin(nullptr);
  ShowAndSettle(twin);
  EXPECT_EQ(pull->LitImage()->Image(), twin.PullHighlight->LitImage()->Image()) << "lit ring";
  EXPECT_EQ(pull->FocusImage()->Image(), twin.PullHighlight->FocusImage()->Image()) << "focus ring";
  const QImage shownAfter = form.BoardImage1->NativeWindow()->grab().toImage();
  // The highlight's own rectangle within the board image, where its ring is drawn.
  const QRect ring(pull->Left(), pull->Top(), pull->Width(), pull->Height());
  EXPECT_EQ(shownAfter.copy(ring), shownBefore.copy(ring)) << "the drawn ring changed";
  EXPECT_EQ(Captions(form.MainMenu1->Items()), top);
  EXPECT_EQ(Names(TopItem(form.MainMenu1, "&Settings")), settings);
  EXPECT_EQ(Names(TopItem(form.MainMenu1, "&Options")), options);
  // The lookups by the new title find no entry.
  pull->SetMenuCheck(true);
  for (TMenuItem* menu :
       {TopItem(form.MainMenu1, "&Settings"), TopItem(form.MainMenu1, "&Options")})
    for (int i = 0; i < menu->Count(); ++i) EXPECT_FALSE(menu->Items(i)->Checked());
}

// Without popups the chain still lights the group that each step lands on.
TEST_F(HighlightMenuTest, EntriesAndPreviousNextLightTheTargetGroupWithWrapAround) {
  TMainForm form(nullptr);
  // Popups are turned off before the first paint, so lighting is the only visible effect of each
  // step.
  for (TBoardHighlight* h : Highlights(form)) h->SetCreatePopup(false);
  ShowAndSettle(form);
  auto unlightAll = [&] {
    for (TBoardHighlight* h : Highlights(form)) h->Unlight();
  };
  auto lit = [&] {
    QStringList names;
    for (TBoardHighlight* h : Highlights(form))
      if (h->Lit()) names << h->Name();
    return names;
  };
  TMenuItem* options = TopItem(form.MainMenu1, "&Options");

  // Clicking the digital entry lights all three group members.
  options->Items(1)->Click();
  EXPECT_EQ(lit(), (QStringList{"DataHighlight0", "DataHighlight1", "DataHighlight"}));
  EXPECT_FALSE(options->Items(1)->Checked()) << "no popup, nothing pinned";

  const struct {
    const char* name;
    TBoardHighlight* from;
    bool next;
    QStringList lit;
  } steps[] = {
      {"Next from the last wraps to the first", form.LedHighlight, true, {"USBHighlight"}},
      {"Previous from the first wraps to the last", form.USBHighlight, false, {"LedHighlight"}},
      {"Next from the first",
       form.USBHighlight,
       true,
       {"DataHighlight0", "DataHighlight1", "DataHighlight"}},
      {"Previous from a member of the middle group", form.DataHighlight, false, {"USBHighlight"}},
      {"a category of one entry opens itself", form.PullHighlight, true, {"PullHighlight"}},
      {"Previous in a category of one", form.PullHighlight, false, {"PullHighlight"}},
  };
  for (const auto& s : steps) {
    // Each step starts with nothing lit, so lit() shows only what that step lit.
    unlightAll();
    if (s.next)
      s.from->NextClick(nullptr);
    else
      s.from->PreviousClick(nullptr);
    EXPECT_EQ(lit(), s.lit) << s.name;
  }
  // A checked entry closes the group's popups; with none built it has nothing to open either.
  unlightAll();
  // With the entry checked, a click closes the group's popups rather than opening them; none were
  // built, so nothing is lit.
  form.DataHighlight1->SetMenuCheck(true);
  options->Items(1)->Click();
  EXPECT_TRUE(lit().isEmpty());
  // Done without a popup has nothing to close.
  unlightAll();
  form.LedHighlight->DoneClick(nullptr);
  EXPECT_TRUE(lit().isEmpty());
}
