/*
 * Loads the main window from the built-in description and checks it from several sides. It covers
 * the component list in stored order with owners and parents, the stored values of the window,
 * board image, highlights, panels, jumper, menu and supporter, and the link between the jumper and
 * its radio buttons. It also covers startup, where the supporter's windows are built at the first
 * idle moment and Exit ends the program. The fixture's app and boxes members stand for the
 * application and for any message boxes raised.
 */
#include "Jpeg.h"
#include "TestSupport.h"
#include "template.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Gives the name of what holds a component, in the form the table below uses. For a control it is
// the parent control, or empty at the top. For a menu item it is the parent item, where the menu
// bar's unnamed root item stands for MainMenu1. Anything else counts as sitting on the form.
QString ParentName(TComponent* c) {
  if (auto* control = qobject_cast<TControl*>(c)) return control->Parent() ? control->Parent()->Name() : QString();
  if (auto* item = qobject_cast<TMenuItem*>(c)) {
    if (!item->Parent()) return {};
    return item->Parent()->Name().isEmpty() ? QStringLiteral("MainMenu1") : item->Parent()->Name();
  }
  return QStringLiteral("MainForm");  // non-visual components sit on the form
}
}  // namespace

using MainFormTest = AppTest;

// Row i must match component i, so any change to the order of entries in the description shows up
// here.
TEST_F(MainFormTest, TheWholeDescriptionLoadsInStoredOrder) {
  TMainForm form(nullptr);
  const struct {
    const char* name;
    const char* cls;
    const char* parent;
  } expected[] = {
      {"BoardImage1", "TBoardImage", "MainForm"},       {"PullHighlight", "TBoardHighlight", "BoardImage1"},
      {"USBHighlight", "TBoardHighlight", "BoardImage1"}, {"DataHighlight0", "TBoardHighlight", "BoardImage1"},
      {"DataHighlight1", "TBoardHighlight", "BoardImage1"}, {"DataHighlight", "TBoardHighlight", "BoardImage1"},
      {"LedHighlight", "TBoardHighlight", "BoardImage1"}, {"PullPanel", "TRadioPanel", "MainForm"},
      {"PullJumper", "TThreeJumper", "PullPanel"},       {"Label13", "TLabel", "PullPanel"},
      {"Label14", "TLabel", "PullPanel"},                {"Label4", "TLabel", "PullPanel"},
      {"PullUpRadio", "TRadioButton", "PullPanel"},      {"PullDownRadio", "TRadioButton", "PullPanel"},
      {"PullNoRadio", "TRadioButton", "PullPanel"},      {"USBPanel", "TRadioPanel", "MainForm"},
      {"DataPanel", "TRadioPanel", "MainForm"},          {"LEDPanel", "TRadioPanel", "MainForm"},
      {"MainMenu1", "TMainMenu", "MainForm"},            {"File1", "TMenuItem", "MainMenu1"},
      {"Exit2", "TMenuItem", "File1"},                   {"Help1", "TMenuItem", "MainMenu1"},
      {"Howtousethisprogram1", "TMenuItem", "Help1"},    {"TechnicalSupport1", "TMenuItem", "Help1"},
      {"SetSup", "TSetupSupporter", "MainForm"},
  };
  EXPECT_EQ(form.Name(), QStringLiteral("MainForm"));
  // The form itself is not in the list, only the 25 entries it owns.
  ASSERT_EQ(form.ComponentCount(), 25);
  for (int i = 0; i < 25; ++i) {
    TComponent* c = form.Components(i);
    EXPECT_EQ(c->Name(), QLatin1String(expected[i].name)) << i;
    EXPECT_EQ(c->ClassName(), QLatin1String(expected[i].cls)) << expected[i].name;
    EXPECT_EQ(c->Owner(), &form) << expected[i].name;
    EXPECT_EQ(ParentName(c), QLatin1String(expected[i].parent)) << expected[i].name;
    EXPECT_FALSE(c->IsLoading()) << expected[i].name;
    // Each published field of the window points at its component.
    EXPECT_EQ(form.property(expected[i].name).value<QObject*>(), c) << expected[i].name;
  }
  // Stacking order among siblings is stored order.
  ASSERT_EQ(form.ControlCount(), 5);
  EXPECT_EQ(form.Controls(0), form.BoardImage1);
  EXPECT_EQ(form.Controls(4), form.LEDPanel);
  // PullPanel's seven children run from the jumper at index 0 to the third radio button at index
  // 6.
  ASSERT_EQ(form.BoardImage1->ControlCount(), 6);
  EXPECT_EQ(form.BoardImage1->Controls(0), form.PullHighlight);
  EXPECT_EQ(form.BoardImage1->Controls(5), form.LedHighlight);
  EXPECT_EQ(form.PullPanel->Controls(0), form.PullJumper);
  EXPECT_EQ(form.PullPanel->Controls(6), form.PullNoRadio);
}

TEST_F(MainFormTest, WindowAndBoardValues) {
  TMainForm form(nullptr);
  EXPECT_EQ(form.Caption(), QStringLiteral("Setup"));
  EXPECT_EQ(form.Color(), clWhite);
  EXPECT_EQ(form.Align(), alClient);
  EXPECT_EQ(form.WindowState(), wsMaximized);
  EXPECT_EQ(form.Font()->Height(), -11);
  EXPECT_EQ(form.Font()->Name(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(form.Font()->Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(form.Menu(), form.MainMenu1);
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 13);
  EXPECT_FALSE(form.OldCreateOrder());
  EXPECT_EQ(form.OnCreate().Name(), QStringLiteral("FormCreate"));
  EXPECT_FALSE(form.Showing()) << "nothing is shown while the description loads";

  TBoardImage* image = form.BoardImage1;
  // Bounds takes left, top, width and height. The stored size matches the picture's own 600 by
  // 549.
  EXPECT_EQ(image->BoundsRect(), Bounds(142, 2, 600, 549));
  // BoardImage1 is read before PullHighlight, so this reference can only be set once the later
  // entry exists.
  EXPECT_EQ(image->First(), form.PullHighlight) << "a reference to a later component resolves";
  EXPECT_EQ(image->Menu(), form.MainMenu1);
  EXPECT_TRUE(image->CenterOnForm() && image->Scale() && image->AutoSize());
  EXPECT_EQ(image->Picture()->Width(), 600);
  EXPECT_EQ(image->Picture()->Height(), 549);
  ASSERT_TRUE(qobject_cast<TJPEGImage*>(image->Picture()->Graphic()));
  EXPECT_TRUE(static_cast<TJPEGImage*>(image->Picture()->Graphic())->Progressive());

  // The three Data highlights share one panel and one title, and only PullHighlight has the
  // settings type.
  const struct {
    TBoardHighlight* h;
    TRect bounds;
    THighlightType type;
    TRadioPanel* panel;
    const char* title;
  } highlights[] = {
      {form.PullHighlight, Bounds(152, 160, 449, 33), htSettings, form.PullPanel, "&Pull-Up Configuration"},
      {form.USBHighlight, Bounds(0, 200, 109, 81), htOptions, form.USBPanel, "&USB Connector"},
      {form.DataHighlight0, Bounds(112, 0, 441, 57), htOptions, form.DataPanel, "&Digital Connector"},
      {form.DataHighlight1, Bounds(112, 56, 441, 57), htOptions, form.DataPanel, "&Digital Connector"},
      {form.DataHighlight, Bounds(112, 491, 441, 57), htOptions, form.DataPanel, "&Digital Connector"},
      {form.LedHighlight, Bounds(0, 109, 101, 26), htOptions, form.LEDPanel, "&LED Light"},
  };
  for (const auto& e : highlights) {
    EXPECT_EQ(e.h->BoundsRect(), e.bounds) << e.title;
    EXPECT_EQ(e.h->HighlightType(), e.type) << e.title;
    EXPECT_EQ(e.h->RadioPanel(), e.panel) << e.title;
    EXPECT_EQ(e.h->Title(), QLatin1String(e.title));
    EXPECT_TRUE(e.h->CreatePopup());
  }
}

// Negative lefts and the small heights are stored values, kept as read while the panels stay
// hidden.
TEST_F(MainFormTest, RadioPanelsJumperAndMenuValues) {
  TMainForm form(nullptr);
  const struct {
    TRadioPanel* p;
    TRect bounds;
    int tabOrder;
    const char* firstWords;
  } panels[] = {
      {form.PullPanel, Bounds(256, 248, 193, 137), 1, "Each port's digital bits can be pulled up or down"},
      {form.USBPanel, Bounds(-128, 320, 242, 9), 2, "The USB connector on this board is a USB type B socket."},
      {form.DataPanel, Bounds(744, 144, 242, 9), 3, "The digital pins are on these 50-pin headers."},
      {form.LEDPanel, Bounds(-72, 96, 193, 9), 4, "The LED indicates power and activity."},
  };
  for (const auto& e : panels) {
    EXPECT_EQ(e.p->BoundsRect(), e.bounds) << e.p->Name().toStdString();
    EXPECT_EQ(e.p->TabOrder(), e.tabOrder);
    EXPECT_EQ(e.p->BevelOuter(), bvNone);
    EXPECT_FALSE(e.p->Visible()) << "no radio panel shows on the main window";
    EXPECT_EQ(e.p->MemoHeight(), 58);
    EXPECT_FALSE(e.p->RadioEnabled());
    EXPECT_EQ(e.p->FinalAnchors(), TAnchors(akLeft) | akTop);
    EXPECT_TRUE(e.p->Caption().isEmpty());
    ASSERT_EQ(e.p->Lines().size(), 1);
    EXPECT_TRUE(e.p->Lines()[0].startsWith(QLatin1String(e.firstWords))) << e.p->Lines()[0].toStdString();
  }
  EXPECT_TRUE(form.PullPanel->Lines()[0].endsWith(QLatin1String("For neither, remove these jumpers.")));

  EXPECT_EQ(form.PullJumper->BoundsRect(), Bounds(75, 23, 43, 18));
  // The stored state jsLeft goes with the checked PullUpRadio, the pairing the next test keeps.
  EXPECT_EQ(form.PullJumper->JumperState(), jsLeft);
  EXPECT_EQ(form.PullJumper->Orientation(), otDown);
  EXPECT_TRUE(form.PullJumper->AllowOpen());
  EXPECT_EQ(form.PullJumper->OnClick().Name(), QStringLiteral("PullJumperClick"));
  EXPECT_EQ(form.Label13->Caption(), QStringLiteral("+5V"));
  EXPECT_EQ(form.Label13->Alignment(), taLeftJustify);
  EXPECT_EQ(form.Label14->Alignment(), taRightJustify);
  EXPECT_EQ(form.Label4->Alignment(), taCenter);
  EXPECT_EQ(form.Label4->BoundsRect(), Bounds(72, 5, 49, 17)) << "AutoSize False keeps the stored size";
  EXPECT_TRUE(form.PullUpRadio->Checked());
  EXPECT_FALSE(form.PullDownRadio->Checked() || form.PullNoRadio->Checked());
  EXPECT_EQ(form.PullDownRadio->Caption(), QStringLiteral("Pulled Down"));
  for (TRadioButton* radio : {form.PullUpRadio, form.PullDownRadio, form.PullNoRadio}) {
    EXPECT_EQ(radio->OnClick().Name(), QStringLiteral("PullRadioClick"));
    // The handler is bound to this form instance, not only by name.
    EXPECT_EQ(radio->OnClick().Data(), &form);
  }

  // Items() is the bar's root item, whose two children are the top-level menus.
  TMenuItem* bar = form.MainMenu1->Items();
  ASSERT_EQ(bar->Count(), 2);
  EXPECT_EQ(bar->Items(0)->Caption(), QStringLiteral("&File"));
  EXPECT_EQ(bar->Items(1)->Caption(), QStringLiteral("&Help"));
  ASSERT_EQ(form.File1->Count(), 1);
  EXPECT_EQ(form.Exit2->Caption(), QStringLiteral("&Exit"));
  ASSERT_EQ(form.Help1->Count(), 2);
  EXPECT_EQ(form.Help1->Items(0)->Caption(), QStringLiteral("H&ow to use this program"));
  EXPECT_EQ(form.Help1->Items(1)->Caption(), QStringLiteral("&Technical Support"));
  EXPECT_EQ(form.TechnicalSupport1->OnClick().Name(), QStringLiteral("TechnicalSupport1Click"));
  EXPECT_FALSE(form.File1->OnClick().Assigned());
  EXPECT_EQ(form.MainMenu1->DesignInfo(), QPoint(16, 8));

  TSetupSupporter* s = form.SetSup;
  EXPECT_EQ(s->CompanyName(), QStringLiteral("Quorvel"));
  EXPECT_EQ(s->CardName(), QStringLiteral("QX-8840"));
  EXPECT_EQ(s->CallHow(), QStringLiteral("between 8 am and 5 pm Pacific Time at 1-800-555-0147"));
  EXPECT_TRUE(s->MultiPort());
  EXPECT_EQ(s->Channels(), 4);
  EXPECT_TRUE(s->ChangeButtons());
  EXPECT_FALSE(s->UseCardNameB());
  EXPECT_EQ(s->SeriesSuffix(), QStringLiteral(" Series"));
  EXPECT_EQ(s->DesignInfo(), QPoint(16, 40));
}

TEST_F(MainFormTest, JumperAndRadioButtonsFollowEachOther) {
  TMainForm form(nullptr);
  // The jumper's new state checks its radio button, whose click sets the jumper again.
  const struct {
    TJumperState state;
    TRadioButton* radio;
  } steps[] = {{jsRight, form.PullDownRadio}, {jsOpen, form.PullNoRadio}, {jsLeft, form.PullUpRadio}};
  // The steps end at jsLeft, so the jumper is back in its stored state before the direct radio
  // checks below.
  for (const auto& step : steps) {
    form.PullJumper->SetJumperState(step.state);
    form.PullJumperClick(form.PullJumper);
    EXPECT_TRUE(step.radio->Checked()) << step.radio->Caption().toStdString();
    for (TRadioButton* other : {form.PullUpRadio, form.PullDownRadio, form.PullNoRadio}) {
      if (other != step.radio) {
        EXPECT_FALSE(other->Checked());
      }
    }
    EXPECT_EQ(form.PullJumper->JumperState(), step.state);
  }

  // Checking an unchecked button raises its click, which moves the jumper.
  form.PullNoRadio->SetChecked(true);
  EXPECT_EQ(form.PullJumper->JumperState(), jsOpen) << "\"Floating\" opens the jumper";
  form.PullUpRadio->SetChecked(true);
  EXPECT_EQ(form.PullJumper->JumperState(), jsLeft);

  // Checking the checked button again raises no click.
  int clicks = 0;
  // The counting handler replaces PullRadioClick. PullUpRadio is already checked, so setting it
  // again must not raise it.
  form.PullUpRadio->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
  form.PullUpRadio->SetChecked(true);
  EXPECT_EQ(clicks, 0);
}

// CreateForm makes this form the main form, and the supporter's AppIdle becomes the application's
// idle handler. Clicking the Help items before the build must raise no message box, which the last
// check confirms. DoIdle runs one idle pass by hand.
TEST_F(MainFormTest, CreationHooksTheSupportersOneTimeBuildOnIdle) {
  TMainForm* form = app->CreateForm<TMainForm>();
  EXPECT_EQ(app->MainForm(), form);
  ASSERT_TRUE(app->OnIdle().Assigned());
  EXPECT_EQ(app->OnIdle().Name(), QStringLiteral("AppIdle"));
  EXPECT_EQ(app->OnIdle().Data(), form->SetSup);

  // Before the build, the Help handlers have no windows to show and do nothing.
  form->Howtousethisprogram1->Click();
  form->TechnicalSupport1->Click();

  app->DoIdle();
  EXPECT_TRUE(form->SetSup->WindowsBuilt());
  EXPECT_FALSE(app->OnIdle().Assigned()) << "the build unhooks itself";
  EXPECT_TRUE(boxes->Boxes().empty());
}

// A real loop run. After 300 ms a timer clicks Exit. A 10 s timer flags itself and ends the loop
// with status 1, so an Exit that fails to end the loop fails the test instead of hanging.
TEST_F(MainFormTest, TheRunningLoopBuildsTheSupportersWindowsAtItsFirstIdleMoment) {
  TMainForm* form = app->CreateForm<TMainForm>();
  EXPECT_FALSE(form->SetSup->WindowsBuilt()) << "nothing is built before the loop runs";
  QTimer::singleShot(300, form, [&] { form->Exit2->Click(); });
  // Should Exit fail to end the loop, the test fails here instead of hanging until the runner's
  // time-out.
  bool safetyFired = false;
  QTimer::singleShot(10000, app.get(), [&] {
    safetyFired = true;
    QCoreApplication::exit(1);
  });
  app->Run();
  ASSERT_FALSE(safetyFired) << "the loop did not end after Exit; ended by the safety timer";
  EXPECT_TRUE(form->SetSup->WindowsBuilt());
  EXPECT_FALSE(app->OnIdle().Assigned());
  // After painting, the stored position is kept as the initial one, and the image is centred: its
  // left is half of the form's width minus the 600-pixel picture.
  EXPECT_EQ(form->BoardImage1->InitialLeft(), 142) << "the window was shown and painted";
  EXPECT_EQ(form->BoardImage1->InitialTop(), 2);
  EXPECT_EQ(form->BoardImage1->Left(), Halved(form->Width() - 600));
  EXPECT_TRUE(boxes->Boxes().empty());
}

// Showing the form and processing events lets the frame take its maximized size. The form's own
// bounds must then follow the frame, as the check against the work area shows.
TEST_F(MainFormTest, ExitClosesTheMainWindowAndEndsTheProgram) {
  TMainForm* form = app->CreateForm<TMainForm>();
  form->Show();
  ProcessEvents();
  EXPECT_TRUE(form->Showing());
  // The window itself, not the stored field: the frame fills the screen's work area.
  EXPECT_TRUE(form->Frame()->windowState() & Qt::WindowMaximized);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form->Frame()->frameGeometry(), work);
  EXPECT_EQ(QRect(form->Left(), form->Top(), form->Width(), form->Height()), work);
  // The item's action is triggered the way the menu bar does it. The program must end with no
  // question asked.
  form->Exit2->Action()->trigger();  // the menu item as the menu bar triggers it
  EXPECT_TRUE(app->Terminated());
  EXPECT_TRUE(boxes->Boxes().empty()) << "no question asked";
}
