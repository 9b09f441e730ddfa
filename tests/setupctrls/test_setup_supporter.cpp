// The setup supporter's one-time build on a real form: the header, the help and
// technical-support windows with their sizes, the timer that opens the help window through the
// real event loop, failures going to the standard report, and the Start button's tour.
#include "BoardImage.h"
#include "ExtCtrls.h"
#include "Memo.h"
#include "MessageWindow.h"
#include "RichEdit.h"
#include "SetupSupporter.h"
#include "StdCtrls.h"
#include "SupportForms.h"
#include "TestSupport.h"
#include "template.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
// A board image that only records the tour requests it receives.
class TTourSpy : public TBoardImage {
 public:
  using TBoardImage::TBoardImage;
  // Tour requests are recorded and swallowed; every other message gets the board image's usual
  // handling.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_STARTTOUR) {
      tours.push_back({message.WParam, message.LParam});
      return;
    }
    TBoardImage::WndProc(message);
  }
  // The WParam and LParam of each tour request, in the order they arrived.
  std::vector<std::pair<WPARAM, LPARAM>> tours;
};

// The main window of a test: a plain form with the supporter on it.
struct Host {
  explicit Host(TApplication* app) {
    form = app->CreateForm<TForm>();
    // Fixed bounds give the header width and the help window's centring known numbers.
    form->SetBounds(100, 80, 700, 500);
    supporter = new TSetupSupporter(form);  // owned by the form
    SetProductValues(*supporter);
  }
  TForm* form;
  TSetupSupporter* supporter;
};

// Runs a nested event loop for ms milliseconds, so real timers can fire during it.
void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TRect BoundsOf(const TControl* c) {
  return Bounds(c->Left(), c->Top(), c->Width(), c->Height());
}

// Shows a rectangle as "left,top widthxheight", so a failed comparison prints readable values.
std::string Str(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}
}  // namespace

using SetupSupporterTest = AppTest;

TEST_F(SetupSupporterTest, TheBuildMakesTheHeaderAndBothWindowsAtTheirSizes) {
  // Guard: on a screen that scales the help window, every help size below would differ, so the
  // test stops here with a message.
  ASSERT_EQ(ScaleHelpClient(QSize(305, 138), QSize(Screen->Width(), Screen->Height())),
            QSize(305, 138))
      << "this test expects a screen that does not scale the help window";
  Host host(app.get());
  // The timer count before the build, so the one timer the build starts can be counted.
  const int timersBefore = RunningTimerCount();
  host.supporter->BuildWindows();

  TLabel* header = host.supporter->HeaderLabel();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Name(), QStringLiteral("HeaderLabel"));
  EXPECT_EQ(header->Owner(), host.form);
  EXPECT_EQ(header->Parent(), host.form);
  EXPECT_EQ(header->Align(), alTop);
  EXPECT_EQ(header->Alignment(), taCenter);
  EXPECT_EQ(header->Font()->Name(), QStringLiteral("Tahoma"));
  EXPECT_EQ(header->Font()->Size(), 18);
  EXPECT_EQ(header->Font()->Style(), TFontStyles(fsBold));
  EXPECT_EQ(header->Font()->Color(), clBlack);
  EXPECT_EQ(header->Caption(), QStringLiteral("QX-8840 Series Settings Program"));
  EXPECT_EQ(header->Left(), 0);
  EXPECT_EQ(header->Top(), 0);
  EXPECT_EQ(header->Width(), host.form->ClientWidth());

  THelpForm* help = host.supporter->HelpForm;
  ASSERT_TRUE(help);
  EXPECT_EQ(help->Name(), QStringLiteral("HelpForm"));
  EXPECT_EQ(help->Owner(), host.form);
  EXPECT_EQ(help->Caption(), QStringLiteral("Instructions for Settings utility"));
  EXPECT_EQ(help->FormStyle(), fsStayOnTop);
  EXPECT_EQ(help->Position(), poMainFormCenter);
  EXPECT_FALSE(help->Visible()) << "the help window opens at the next tick, not in the build";
  EXPECT_EQ(help->ClientWidth(), 305);
  EXPECT_EQ(help->ClientHeight(), 138);
  ASSERT_TRUE(help->HelpLabel && help->HelpRich && help->StartButton);
  EXPECT_EQ(help->HelpLabel->Name(), QStringLiteral("HelpLabel"));
  EXPECT_EQ(help->HelpLabel->Caption(), QStringLiteral("How to use this program"));
  EXPECT_EQ(help->HelpLabel->Align(), alTop);
  EXPECT_EQ(help->HelpLabel->Alignment(), taCenter);
  EXPECT_EQ(help->HelpLabel->Font()->Name(), QStringLiteral("Verdana"));
  EXPECT_EQ(help->HelpLabel->Font()->Size(), 12);
  EXPECT_EQ(help->HelpLabel->Font()->Style(), TFontStyles(fsBold));
  EXPECT_EQ(help->HelpRich->Name(), QStringLiteral("HelpRich"));
  // The rich view fills the space from below the 24-row label down to 97, leaving 8 rows above the
  // Start button at 105.
  EXPECT_EQ(Str(BoundsOf(help->HelpRich)), Str(Bounds(0, 24, 305, 73)));
  EXPECT_TRUE(help->HelpRich->ReadOnly());
  EXPECT_EQ(help->HelpRich->ScrollBars(), ssVertical);
  EXPECT_EQ(help->HelpRich->Color(), 0xDDDDDD);
  EXPECT_EQ(help->HelpRich->Anchors(), TAnchors(akLeft) | akTop | akRight | akBottom);
  EXPECT_EQ(help->StartButton->Name(), QStringLiteral("StartButton"));
  EXPECT_EQ(help->StartButton->Caption(), QStringLiteral("Start"));
  // Start is centred: (305 − 173) / 2 = 66; its bottom at 105 + 25 = 130 leaves 8 rows to the
  // client's bottom at 138.
  EXPECT_EQ(Str(BoundsOf(help->StartButton)), Str(Bounds(66, 105, 173, 25)));
  EXPECT_TRUE(help->StartButton->Default());
  EXPECT_TRUE(help->StartButton->Cancel());
  EXPECT_EQ(help->StartButton->TabOrder(), 0);
  EXPECT_EQ(help->StartButton->Anchors(), TAnchors(akBottom));
  EXPECT_EQ(help->StartButton->OnClick().Name(), QStringLiteral("StartButtonClick"));
  // The view holds what the document reads as.
  TRichEdit reference(nullptr);
  reference.LoadRichText(host.supporter->HelpDocument());
  EXPECT_FALSE(help->HelpRich->Document()->isEmpty());
  EXPECT_EQ(help->HelpRich->Document()->toPlainText(), reference.Document()->toPlainText());

  TTechForm* tech = host.supporter->TechForm;
  ASSERT_TRUE(tech);
  EXPECT_EQ(tech->Name(), QStringLiteral("TechForm"));
  EXPECT_EQ(tech->Owner(), host.form);
  EXPECT_EQ(tech->Caption(), QStringLiteral("Technical Support"));
  EXPECT_EQ(tech->FormStyle(), fsStayOnTop);
  EXPECT_EQ(tech->Position(), poDefaultPosOnly);
  EXPECT_FALSE(tech->Visible());
  EXPECT_EQ(tech->ClientWidth(), 305);
  EXPECT_EQ(tech->ClientHeight(), 122);
  ASSERT_TRUE(tech->TechMemo && tech->CloseButton);
  EXPECT_EQ(tech->TechMemo->Name(), QStringLiteral("TechMemo"));
  EXPECT_EQ(Str(BoundsOf(tech->TechMemo)), Str(Bounds(0, 0, 305, 89)));
  EXPECT_TRUE(tech->TechMemo->ReadOnly());
  EXPECT_TRUE(tech->TechMemo->WordWrap());
  EXPECT_EQ(tech->TechMemo->ScrollBars(), ssVertical);
  // Joining the lines with CRLF gives back the support text exactly.
  EXPECT_EQ(tech->TechMemo->Lines().join(QStringLiteral("\r\n")),
            host.supporter->TechSupportText());
  EXPECT_EQ(tech->TechMemo->Lines().size(), 3) << "two paragraphs and the empty line between";
  EXPECT_EQ(tech->TechMemo->Anchors(), TAnchors(akLeft) | akTop | akRight | akBottom);
  EXPECT_EQ(tech->CloseButton->Name(), QStringLiteral("CloseButton"));
  EXPECT_EQ(tech->CloseButton->Caption(), QStringLiteral("Close"));
  // Close is centred: (305 − 73) / 2 = 116; its bottom at 97 + 25 = 122 meets the client's bottom.
  EXPECT_EQ(Str(BoundsOf(tech->CloseButton)), Str(Bounds(116, 97, 73, 25)));
  EXPECT_TRUE(tech->CloseButton->Cancel());
  EXPECT_FALSE(tech->CloseButton->Default());
  EXPECT_EQ(tech->CloseButton->TabOrder(), 0);
  EXPECT_EQ(tech->CloseButton->Anchors(), TAnchors(akBottom));

  // The build leaves the help window pending with one more timer running and shows no message box.
  EXPECT_EQ(host.supporter->PCIForm, nullptr) << "no card listing without OnGetCardString";
  EXPECT_TRUE(host.supporter->ShowHelpPending());
  EXPECT_EQ(RunningTimerCount(), timersBefore + 1);
  EXPECT_TRUE(boxes->Boxes().empty());
}

TEST_F(SetupSupporterTest, TheAnchorsLetTheHelpWindowGrowAroundItsDocument) {
  Host host(app.get());
  host.supporter->BuildWindows();
  THelpForm* help = host.supporter->HelpForm;
  // As on a 1024 x 768 screen.
  help->SetClientWidth(390);
  help->SetClientHeight(177);
  // The client grew by 85 × 39: the rich view stretches to 390 × 112, and Start, anchored to the
  // bottom only, moves down 39 and right by half of 85, rounded to 42.
  EXPECT_EQ(Str(BoundsOf(help->HelpRich)), Str(Bounds(0, 24, 390, 112)));
  EXPECT_EQ(Str(BoundsOf(help->StartButton)), Str(Bounds(66 + 42, 105 + 39, 173, 25)))
      << "the Start button keeps its distance from the bottom and its centre";
  EXPECT_EQ(help->HelpLabel->Width(), 390);
}

TEST_F(SetupSupporterTest, TheHelpWindowOpensCentredOnTheMainWindow) {
  Host host(app.get());
  host.form->Show();
  ProcessEvents();
  host.supporter->BuildWindows();
  THelpForm* help = host.supporter->HelpForm;
  help->Show();
  ProcessEvents();
  // The help window is centred on the main window's outer frame.
  EXPECT_EQ(help->Left(), host.form->Left() + Halved(host.form->Width() - help->Width()));
  EXPECT_EQ(help->Top(), host.form->Top() + Halved(host.form->Height() - help->Height()));
}

// The program's own start: the build at the first idle moment, the help window a tick later,
// then no timer.
TEST_F(SetupSupporterTest, TheHelpWindowOpensOneTickAfterTheFirstIdleBuild) {
  const int timersBefore = RunningTimerCount();
  TMainForm* form = app->CreateForm<TMainForm>();
  TSetupSupporter* s = form->SetSup;
  // The main window hooks the application's idle event, and that hook runs the build; the test
  // wraps it.
  ASSERT_TRUE(app->OnIdle().Assigned());
  const TIdleEvent hooked = app->OnIdle();
  QElapsedTimer clock;
  int builds = 0;
  qint64 builtAt = -1, shownAt = -1;
  int timersAfterBuild = -1;
  // The wrapper counts its runs, notes the time, runs the real hook and counts the timers after
  // it. Once the help window exists, it sets an OnShow handler that records only the first show's
  // time.
  app->SetOnIdle(TIdleEvent([&](TObject* sender, bool& done) {
    ++builds;
    builtAt = clock.elapsed();
    hooked(sender, done);
    timersAfterBuild = RunningTimerCount();
    if (s->HelpForm) {
      s->HelpForm->SetOnShow(TNotifyEvent([&](TObject*) {
        if (shownAt < 0) shownAt = clock.elapsed();
      }));
    }
  }));
  // Clicking Exit2 at 800 ms ends the run. The 10-second timer exits with code 1 if the program
  // never stops, which the assertion after Run reports.
  QTimer::singleShot(800, form, [&] { form->Exit2->Click(); });
  bool safetyFired = false;
  QTimer::singleShot(10000, app.get(), [&] {
    safetyFired = true;
    QCoreApplication::exit(1);
  });
  clock.start();
  app->Run();
  ASSERT_FALSE(safetyFired);
  EXPECT_EQ(builds, 1) << "the build runs once";
  ASSERT_GE(builtAt, 0);
  EXPECT_EQ(timersAfterBuild, timersBefore + 1) << "the build starts the timer";
  ASSERT_GE(shownAt, 0) << "the help window never opened";
  // The help window must open one tick after the build, within an 80 to 400 ms tolerance.
  EXPECT_GE(shownAt - builtAt, 80) << "opened " << shownAt - builtAt << " ms after the build";
  EXPECT_LE(shownAt - builtAt, 400) << "opened " << shownAt - builtAt << " ms after the build";
  EXPECT_TRUE(s->HelpForm->Visible());
  EXPECT_FALSE(s->ShowHelpPending());
  EXPECT_EQ(RunningTimerCount(), timersBefore) << "the timer stops once the help window is open";
  ASSERT_TRUE(s->HeaderLabel());
  EXPECT_EQ(s->HeaderLabel()->Caption(), QStringLiteral("QX-8840 Series Settings Program"));
  EXPECT_TRUE(boxes->Boxes().empty());
}

// A failing build is reported once and not tried again; the program runs on.
TEST_F(SetupSupporterTest, AnExceptionInTheBuildGoesToTheStandardReport) {
  TMainForm* form = app->CreateForm<TMainForm>();
  // A component of the main window already has the header's name: the header cannot be named.
  auto* squatter = new TLabel(form);  // owned by the form
  squatter->SetName(QStringLiteral("HeaderLabel"));
  const int timersBefore = RunningTimerCount();
  int idles = 0;
  // After 500 ms the test replaces the idle handler to count idle moments, which shows the loop
  // still runs, and it exits 100 ms later.
  QTimer::singleShot(500, form, [&] {
    // The loop still runs idle moments, without the build.
    app->SetOnIdle(TIdleEvent([&](TObject*, bool&) { ++idles; }));
    QTimer::singleShot(100, form, [&] { form->Exit2->Click(); });
  });
  bool safetyFired = false;
  QTimer::singleShot(10000, app.get(), [&] {
    safetyFired = true;
    QCoreApplication::exit(1);
  });
  app->Run();
  ASSERT_FALSE(safetyFired);
  // Exactly one report, with MB_OK | MB_ICONSTOP, and its text names the clashing component.
  ASSERT_EQ(boxes->Boxes().size(), 1u);
  EXPECT_TRUE(boxes->Boxes()[0].text.contains(QStringLiteral("HeaderLabel")))
      << boxes->Boxes()[0].text.toStdString();
  EXPECT_EQ(boxes->Boxes()[0].flags, MB_OK | MB_ICONSTOP);
  // The build stopped at the header: no help window, nothing pending and no new timer.
  EXPECT_EQ(form->SetSup->HelpForm, nullptr) << "the steps after the failure are not done";
  EXPECT_FALSE(form->SetSup->ShowHelpPending());
  EXPECT_EQ(RunningTimerCount(), timersBefore);
  EXPECT_GT(idles, 0);
}

// With every timer of the process taken, the build's last step cannot start the timer.
TEST_F(SetupSupporterTest, NoTimerLeftRaisesOutOfResources) {
  Host host(app.get());
  const int timersBefore = RunningTimerCount();
  // A scratch window owns the filler timers.
  HWND scratch = AllocateHWnd([](TMessage&) {});
  UINT_PTR id = 1;
  // Timers are taken until MaxTimers is reached; each lasts an hour, so none fires during the
  // test, and each SetTimer must return its own id.
  for (; RunningTimerCount() < MaxTimers; ++id) ASSERT_EQ(SetTimer(scratch, id, 3600000), id);
  try {
    host.supporter->BuildWindows();
    ADD_FAILURE() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Not enough timers available"));
  }
  EXPECT_EQ(host.supporter->HeaderLabel()->Caption(),
            QStringLiteral("QX-8840 Series Settings Program"))
      << "the steps before the timer are done";
  // A timer set free lets the next attempt start it.
  KillTimer(scratch, 1);
  // UpdateTimer retries and takes the freed slot, bringing the count back to MaxTimers.
  host.supporter->UpdateTimer();
  EXPECT_EQ(RunningTimerCount(), MaxTimers);
  // Freeing the scratch window drops its remaining timers, leaving only the supporter's.
  DeallocateHWnd(scratch);
  EXPECT_EQ(RunningTimerCount(), timersBefore + 1);
}

// A tick that fails while opening the help window is reported; the help window stays pending
// and the timer running, so the next tick finishes the job.
TEST_F(SetupSupporterTest, AnExceptionInATickGoesToTheStandardReportAndTheTimerGoesOn) {
  Host host(app.get());
  const int timersBefore = RunningTimerCount();
  host.supporter->BuildWindows();
  int shows = 0;
  // The throw comes from OnShow, after the window has become visible, so the next tick finds the
  // window open and does not show it again.
  host.supporter->HelpForm->SetOnShow(TNotifyEvent([&](TObject*) {
    if (++shows == 1) throw EComponentError(QStringLiteral("The first show fails"));
  }));
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000 && host.supporter->ShowHelpPending()) RunLoopFor(20);
  EXPECT_FALSE(host.supporter->ShowHelpPending());
  EXPECT_EQ(shows, 1) << "the second tick finds the window open";
  ASSERT_EQ(boxes->Boxes().size(), 1u);
  // The report adds a full stop to the exception's message.
  EXPECT_EQ(boxes->Boxes()[0].text, QStringLiteral("The first show fails."));
  EXPECT_TRUE(host.supporter->HelpForm->Visible());
  EXPECT_EQ(RunningTimerCount(), timersBefore);
}

TEST_F(SetupSupporterTest, StartHidesTheHelpWindowAndStartsTheTourOnTheFirstBoardImage) {
  // Start is both the Default and the Cancel button, so Enter and Escape in the rich view both
  // press it.
  enum Press { ByClick, ByEscape, ByEnter };
  const struct {
    const char* name;
    Press press;
    bool withBoard;    // a label, then two board images on the main window
    bool nestedBoard;  // a board image inside a panel only
  } cases[] = {
      {"click", ByClick, true, false},
      {"Escape", ByEscape, true, false},
      {"Enter", ByEnter, true, false},
      {"no board image: only hides", ByEscape, false, false},
      {"a board image that is no direct child: only hides", ByClick, false, true},
  };
  for (const auto& c : cases) {
    // A fresh application for each case, so windows and message boxes from earlier cases do not
    // carry over.
    AppTest::TearDown();
    AppTest::SetUp();
    Host host(app.get());
    // The label comes first, so the first board image is not the form's first child; only board
    // images that are direct children of the main window count.
    auto* label = new TLabel(host.form);  // owned by the form
    label->SetParent(host.form);
    TTourSpy* first = nullptr;
    TTourSpy* second = nullptr;
    TTourSpy* nested = nullptr;
    if (c.withBoard) {
      first = new TTourSpy(host.form);  // owned by the form
      first->SetParent(host.form);
      second = new TTourSpy(host.form);
      second->SetParent(host.form);
    }
    if (c.nestedBoard) {
      auto* panel = new TPanel(host.form);
      panel->SetParent(host.form);
      nested = new TTourSpy(host.form);
      nested->SetParent(panel);
    }
    host.form->Show();
    host.supporter->BuildWindows();
    THelpForm* help = host.supporter->HelpForm;
    help->Show();
    ProcessEvents();
    ASSERT_TRUE(help->Showing()) << c.name;
    switch (c.press) {
      case ByClick:
        help->StartButton->Click();
        break;
      case ByEscape:
        // The key goes to the rich view's editor widget, which has the focus.
        QTest::keyClick(help->HelpRich->Editor(), Qt::Key_Escape);
        break;
      case ByEnter:
        QTest::keyClick(help->HelpRich->Editor(), Qt::Key_Return);
        break;
    }
    ProcessEvents();
    EXPECT_FALSE(help->Visible()) << c.name;
    EXPECT_FALSE(help->Showing()) << c.name;
    if (first) {
      ASSERT_EQ(first->tours.size(), 1u) << c.name;
      EXPECT_EQ(first->tours[0], std::make_pair(WPARAM(0), LPARAM(0))) << c.name;
      EXPECT_TRUE(second->tours.empty()) << c.name << ": only the first board image";
    }
    if (nested) {
      EXPECT_TRUE(nested->tours.empty()) << c.name;
    }
    EXPECT_TRUE(boxes->Boxes().empty()) << c.name;
  }
}

TEST_F(SetupSupporterTest, CloseAndEscapeHideTheTechnicalSupportWindow) {
  for (const bool byEscape : {false, true}) {
    AppTest::TearDown();
    AppTest::SetUp();
    Host host(app.get());
    host.form->Show();
    host.supporter->BuildWindows();
    TTechForm* tech = host.supporter->TechForm;
    tech->Show();
    ProcessEvents();
    ASSERT_TRUE(tech->Showing());
    if (byEscape) {
      // Escape works from the memo because Close is the Cancel button.
      QTest::keyClick(tech->TechMemo->Editor(), Qt::Key_Escape);
    } else {
      tech->CloseButton->Click();
    }
    ProcessEvents();
    EXPECT_FALSE(tech->Showing()) << (byEscape ? "Escape" : "Close");
    EXPECT_TRUE(host.form->Showing()) << "only the window of the button";
  }
}

// The main window's Help handlers before and after the build.
TEST_F(SetupSupporterTest, TheHelpMenuHandlersShowAndHideTheBuiltWindows) {
  TMainForm* form = app->CreateForm<TMainForm>();
  TSetupSupporter* s = form->SetSup;
  // Before the build none of them has a window to act on.
  form->Howtousethisprogram1Click(form);
  form->TechnicalSupport1Click(form);
  form->Closehelpdialog1Click(form);
  form->DisplayClick(form);
  form->Show();
  s->BuildWindows();
  // The steps run in order, and each one's expected state includes what the earlier steps left.
  const struct {
    const char* name;
    std::function<void()> act;
    bool helpShown, techShown;
  } steps[] = {
      {"How to use this program", [&] { form->Howtousethisprogram1->Click(); }, true, false},
      {"How to use this program again", [&] { form->Howtousethisprogram1->Click(); }, true, false},
      {"Technical Support", [&] { form->TechnicalSupport1->Click(); }, true, true},
      {"Close help dialog", [&] { form->Closehelpdialog1Click(form); }, false, true},
      {"Display (no installed-cards window)", [&] { form->DisplayClick(form); }, false, true},
  };
  for (const auto& step : steps) {
    step.act();
    ProcessEvents();
    EXPECT_EQ(s->HelpForm->Showing(), step.helpShown) << step.name;
    EXPECT_EQ(s->TechForm->Showing(), step.techShown) << step.name;
  }
  EXPECT_TRUE(boxes->Boxes().empty());
}

// A supporter on no form, with no main window to fall back on, has nowhere to build.
TEST_F(SetupSupporterTest, WithoutAMainWindowTheBuildIsRefused) {
  TSetupSupporter s(nullptr);
  SetProductValues(s);
  // With no owner and no main window, the build throws EComponentError and leaves nothing built or
  // pending.
  EXPECT_THROW(s.BuildWindows(), EComponentError);
  EXPECT_EQ(s.HelpForm, nullptr);
  EXPECT_EQ(s.HeaderLabel(), nullptr);
  EXPECT_FALSE(s.ShowHelpPending());
}
