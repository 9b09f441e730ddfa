// The calibration flow through the supporter's real timer: passes every 100 ms, the two
// message boxes answered through the layer's seam, the views written, the buttons reset.
#include "ExtCtrls.h"
#include "Memo.h"
#include "MessageWindow.h"
#include "SetupSupporter.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

// Readable failures: strings as text, not as arrays of 16-bit units.
static void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

#include <deque>
#include <functional>

namespace {
const QString kNotAssignedText =
    QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned.");
const QString kFailureText = QStringLiteral(
    "Total A/D failure. The card may not be installed, or it may be installed at a different base "
    "address.");

struct Box {
  QString text;
  QString caption;
  int flags = 0;
  bool calibrating = false;  // while the box was open
  int timers = 0;
  QStringList firstViewLines;
  qint64 at = 0;  // ms since the test began
};

// One view's controls, held in variables as a view refers to them.
struct View {
  TMemo* memo = nullptr;
  TButton* button = nullptr;
  TControl* hide = nullptr;
};

class Calibration : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    clock.start();
    form = app->CreateForm<TForm>();
    MakeSupporter();
    // Answers boxes in order from answers (then Cancel), noting what the supporter was doing.
    previous =
        SetMessageBoxFunction([this](const QString& text, const QString& caption, int flags) {
          boxes.push_back({text, caption, flags, sup->Calibrating(), RunningTimerCount(),
                           views.empty() || !views[0].memo ? QStringList() : views[0].memo->Lines(),
                           clock.elapsed()});
          if (answers.empty()) return IDCANCEL;
          const int answer = answers.front();
          answers.pop_front();
          return answer;
        });
  }
  void TearDown() override {
    SetMessageBoxFunction(previous);
    AppTest::TearDown();
  }
  void MakeSupporter() {
    sup = new TSetupSupporter(form);
    sup->SetOnBeginCalib(TNotifyEvent([this](TObject*) { passes.push_back(clock.elapsed()); }));
    sup->SetOnStartButtonClick(
        TNotifyEvent([this](TObject*) { ++startClicks; }, nullptr, QStringLiteral("Start")));
  }
  // A view whose button reads "Stop" with a handler of its own, as a running calibration has it.
  void AddView(int lines) {
    View& v = views.emplace_back();
    v.memo = new TMemo(form);
    v.memo->SetParent(form);
    QStringList initial;
    for (int i = 0; i < lines; ++i) initial << QStringLiteral("old %1").arg(i);
    v.memo->SetLines(initial);
    v.button = new TButton(form);
    v.button->SetParent(form);
    v.button->SetCaption(QStringLiteral("Stop"));
    v.button->SetOnClick(
        TNotifyEvent([this](TObject*) { ++stopClicks; }, nullptr, QStringLiteral("Stop")));
    v.hide = new TPanel(form);
    v.hide->SetParent(form);
  }
  void RegisterViews() {
    for (View& v : views) sup->AddCalibView({&v.memo, &v.button, &v.hide});
  }
  // Runs the event loop until done says so or the time is up.
  void RunUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(5);
  }
  void RunFor(int ms) {
    RunUntil([] { return false; }, ms);
  }

  QElapsedTimer clock;
  TForm* form = nullptr;
  TSetupSupporter* sup = nullptr;
  std::deque<View> views;
  std::vector<qint64> passes;
  std::vector<Box> boxes;
  std::deque<int> answers;
  int startClicks = 0;
  int stopClicks = 0;
  TMessageBoxFunction previous;
};
}  // namespace

TEST_F(Calibration, HandlerNotAssignedShowsTheErrorOnceAndResetsTheButtonsAsChangeButtonsSays) {
  for (const bool changeButtons : {true, false}) {
    SCOPED_TRACE(changeButtons ? "ChangeButtons True" : "ChangeButtons False");
    delete sup;  // a fresh supporter and fresh views for each case
    MakeSupporter();
    passes.clear();
    boxes.clear();
    views.clear();
    sup->SetChangeButtons(changeButtons);
    AddView(4);
    AddView(4);
    RegisterViews();
    sup->StartCalibration();
    RunUntil([&] { return !boxes.empty(); });
    RunFor(350);
    ASSERT_EQ(boxes.size(), 1u) << "once, not once per tick";
    EXPECT_EQ(boxes[0].text, kNotAssignedText);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("OnGetCalibString Not Assigned"));
    EXPECT_EQ(boxes[0].flags, 0x50030);
    EXPECT_FALSE(boxes[0].calibrating);
    EXPECT_EQ(boxes[0].timers, 0) << "the timer stops before the box opens";
    EXPECT_EQ(passes.size(), 1u) << "OnBeginCalib ran before the box, and no pass after it";
    EXPECT_FALSE(sup->Calibrating());
    EXPECT_EQ(RunningTimerCount(), 0);
    for (const View& v : views) {
      EXPECT_EQ(v.button->Caption(),
                changeButtons ? QStringLiteral("Start") : QStringLiteral("Stop"));
      EXPECT_EQ(v.button->OnClick().Name(),
                changeButtons ? QStringLiteral("Start") : QStringLiteral("Stop"));
      EXPECT_TRUE(v.hide->Visible()) << "the pass ended before hiding anything";
    }
  }
}

TEST_F(Calibration, TotalFailureBoxRetryResumesAndCancelStops) {
  sup->SetChannels(2);
  sup->SetOnGetCalibString(TCalibEvent(
      [](TObject*, int channel, bool&) { return QStringLiteral("bad %1").arg(channel); }));
  AddView(2);
  RegisterViews();
  answers = {IDRETRY, IDCANCEL};
  sup->StartCalibration();
  RunUntil([&] { return boxes.size() >= 2; });
  RunFor(350);
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& b : boxes) {
    EXPECT_EQ(b.text, kFailureText);
    EXPECT_EQ(b.caption, QStringLiteral("Total A/D failure"));
    EXPECT_EQ(b.flags, 0x50135);
    EXPECT_FALSE(b.calibrating);
    EXPECT_EQ(b.timers, 0) << "no pass can start while the box waits";
    EXPECT_EQ(b.firstViewLines,
              QStringList({QStringLiteral("Channel 0\tbad 0"), QStringLiteral("Channel 1\tbad 1")}))
        << "the readings are written before the box opens";
  }
  ASSERT_EQ(passes.size(), 2u) << "one pass before each box, none after Cancel";
  EXPECT_GE(passes[1] - boxes[0].at, 90) << "Retry resumes at the next tick, 100 ms on";
  EXPECT_FALSE(sup->Calibrating());
  EXPECT_EQ(views[0].button->Caption(), QStringLiteral("Start"))
      << "Cancel stops through StopCalibration";
  views[0].button->Click();
  EXPECT_EQ(startClicks, 1);
}

// One good reading anywhere in the pass is enough: the first, a middle or the last channel's.
TEST_F(Calibration, GoodReadingsPassEveryTickWithoutABox) {
  for (const int good : {2, 0, 1}) {
    SCOPED_TRACE("good channel " + std::to_string(good));
    delete sup;  // a fresh supporter for each case
    MakeSupporter();
    passes.clear();
    boxes.clear();
    sup->SetChannels(3);
    sup->SetOnGetCalibString(TCalibEvent([good](TObject*, int channel, bool& allBad) {
      if (channel == good) allBad = false;
      return QString();
    }));
    sup->StartCalibration();
    RunUntil([&] { return passes.size() >= 5 || !boxes.empty(); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(sup->Calibrating());
    ASSERT_GE(passes.size(), 5u);
    for (std::size_t i = 1; i < passes.size(); ++i) {
      EXPECT_GE(passes[i] - passes[i - 1], 80) << "pass " << i;
    }
    sup->StopCalibration();
    const std::size_t stopped = passes.size();
    RunFor(250);
    EXPECT_EQ(passes.size(), stopped);
    EXPECT_EQ(RunningTimerCount(), 0);
  }
}

TEST_F(Calibration, FourChannelsIntoTwoViews) {
  sup->SetChannels(4);
  std::vector<int> asked;
  sup->SetOnGetCalibString(TCalibEvent([&](TObject* sender, int channel, bool& allBad) {
    EXPECT_EQ(sender, sup);
    asked.push_back(channel);
    allBad = false;
    return QStringLiteral("%1 mV").arg(channel * 100);
  }));
  AddView(5);  // a line more than the channels: the fifth stays
  AddView(1);  // fewer lines than channels: padded up to the channel's line
  RegisterViews();
  sup->StartCalibration();
  RunUntil([&] { return !passes.empty(); });
  sup->StopCalibration();
  EXPECT_EQ(asked, std::vector<int>({0, 1, 2, 3}));
  const QStringList readings = {
      QStringLiteral("Channel 0\t0 mV"), QStringLiteral("Channel 1\t100 mV"),
      QStringLiteral("Channel 2\t200 mV"), QStringLiteral("Channel 3\t300 mV")};
  EXPECT_EQ(views[0].memo->Lines(), readings + QStringList{QStringLiteral("old 4")});
  EXPECT_EQ(views[1].memo->Lines(), readings);
  for (const View& v : views) EXPECT_FALSE(v.hide->Visible());

  // A view names the variables, not the controls: the next pass writes into what they hold now.
  views[1].memo = new TMemo(form);
  views[1].memo->SetParent(form);
  sup->StartCalibration();
  RunUntil([&] { return passes.size() >= 2; });
  sup->StopCalibration();
  EXPECT_EQ(views[1].memo->Lines(), readings);
}

// With no channel to read nothing clears "all bad": every pass ends in the failure box.
TEST_F(Calibration, WithoutViewsThePassStillAsksAndReports) {
  for (const int channels : {3, 0}) {
    SCOPED_TRACE(std::to_string(channels) + " channels");
    delete sup;  // a fresh supporter for each case
    MakeSupporter();
    boxes.clear();
    sup->SetChannels(channels);
    int calls = 0;
    sup->SetOnGetCalibString(TCalibEvent([&](TObject*, int, bool&) {
      ++calls;
      return QStringLiteral("x");
    }));
    sup->StartCalibration();
    RunUntil([&] { return !boxes.empty(); });
    EXPECT_EQ(calls, channels);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kFailureText);
    EXPECT_FALSE(sup->Calibrating());
  }
}

// Stopping resets the buttons to the start handler as it is: with none assigned, a button is
// left with no handler at all, not with the "Stop" one it had.
TEST_F(Calibration, StoppingWithoutAStartHandlerLeavesTheButtonsWithoutOne) {
  sup->SetOnStartButtonClick({});
  AddView(1);
  RegisterViews();
  sup->StartCalibration();
  sup->StopCalibration();
  EXPECT_EQ(views[0].button->Caption(), QStringLiteral("Start"));
  EXPECT_FALSE(views[0].button->OnClick().Assigned());
  views[0].button->Click();
  EXPECT_EQ(stopClicks, 0);
}

TEST_F(Calibration, ExceptionInAHandlerGoesToTheReportAndCalibrationGoesOn) {
  sup->SetChannels(1);
  int calls = 0;
  sup->SetOnGetCalibString(TCalibEvent([&](TObject*, int, bool& allBad) -> QString {
    if (++calls == 1) throw EComponentError(QStringLiteral("reading failed"));
    allBad = false;
    return {};
  }));
  sup->StartCalibration();
  RunUntil([&] { return calls >= 2; });
  sup->StopCalibration();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("reading failed."));
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONSTOP) << "the standard report";
  EXPECT_TRUE(boxes[0].calibrating) << "the state stays as it was";
  EXPECT_EQ(calls, 2) << "the next tick ran a new pass";
}

TEST_F(Calibration, At256ViewsAFurtherOneIsRefused) {
  TMemo* memo = nullptr;
  TButton* button = nullptr;
  TControl* hide = nullptr;
  for (int i = 0; i < 256; ++i) sup->AddCalibView({&memo, &button, &hide});
  EXPECT_THROW(sup->AddCalibView({&memo, &button, &hide}), EComponentError);
  EXPECT_EQ(sup->CalibViewCount(), 256);
}
