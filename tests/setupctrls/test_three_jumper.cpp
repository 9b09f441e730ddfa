/*
 * Tests TThreeJumper, a control whose cap covers the left or right pair of three pins or none,
 * through its drawing, orientation, border rules, clicks, repaints, description reading and the
 * main form's pull controls. Board puts a jumper with known colours on a TRadioPanel, and Render
 * paints it into a magenta-filled image that Picture reads back as TColor values. Runs and
 * CapInTopRow turn a picture into half-open runs of columns or rows so that geometry can be
 * compared with the Measures table. Later tests load jumpers from description text, count
 * Invalidate calls in a subclass, or click real widgets.
 */
#include "ExtCtrls.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Distinct colours, so that every part of the picture can be told apart.
constexpr TColor kBase = 0x00406080;
constexpr TColor kCap = 0x00202090;
constexpr TColor kPin = 0x0000E0F0;
constexpr TColor kPanel = 0x0000C000;

// What the jumper paints, read back as colours; the image starts magenta, so a pixel the
// jumper leaves alone shows.
struct Picture {
  QImage image;
  // Converts the pixel back through QColor so it compares with the same TColor values the jumper
  // was given.
  TColor At(int x, int y) const { return QColorToColor(QColor::fromRgb(image.pixel(x, y))); }
  int Width() const { return image.width(); }
  int Height() const { return image.height(); }
};

// The image is exactly the jumper's current Width x Height, so after a turn that crosses axes its
// shape follows the stored size.
Picture Render(TThreeJumper& jumper) {
  QImage image(jumper.Width(), jumper.Height(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  jumper.PaintTo(painter);
  // Painting is finished before the image is handed back.
  painter.end();
  return {image};
}

// Resolves clBtnFace through the same conversion that At uses, so it compares equal to a read-back
// background pixel.
TColor BtnFace() {
  return QColorToColor(ColorToQColor(clBtnFace));
}

// A jumper on a radio panel of its own, coloured apart from each other.
struct Board {
  // The default 43 x 18 is the first row of kExamples; the panel is both owner and parent of the
  // jumper.
  explicit Board(int width = 43, int height = 18) : panel(nullptr), jumper(&panel) {
    panel.SetColor(kPanel);
    jumper.SetParent(&panel);
    jumper.SetBounds(0, 0, width, height);
    jumper.SetBaseColor(kBase);
    jumper.SetJumperColor(kCap);
    jumper.SetPinColor(kPin);
  }
  // The parent is cleared before the members are destroyed in reverse order, jumper first.
  ~Board() { jumper.SetParent(nullptr); }
  // Must be declared before jumper, whose initializer takes this member's address.
  TRadioPanel panel;
  TThreeJumper jumper;
};

// Columns (or rows) of a picture line that hold the given colour, as half-open runs.
std::vector<std::pair<int, int>> Runs(const Picture& p, TColor color, bool columns) {
  std::vector<std::pair<int, int>> runs;
  // With columns true, n walks x and m walks y, so a column counts once any pixel in it has the
  // colour; with false the roles swap and rows are counted.
  const int n = columns ? p.Width() : p.Height();
  const int m = columns ? p.Height() : p.Width();
  for (int i = 0; i < n; ++i) {
    bool found = false;
    for (int j = 0; j < m && !found; ++j) found = (columns ? p.At(i, j) : p.At(j, i)) == color;
    if (!found) continue;
    // An index next to the previous run's end extends it, so pins at P=10, C=21, Q=33 with R=3
    // give {{7,13},{18,24},{30,36}}.
    if (!runs.empty() && runs.back().second == i) {
      runs.back().second = i + 1;
    } else {
      runs.push_back({i, i + 1});
    }
  }
  return runs;
}

// Cap columns in the picture's top row: the cap's outline takes the frame's full height.
std::vector<std::pair<int, int>> CapInTopRow(const Picture& p) {
  // Only the cap's outline reaches row 0; the open bar starts at row 1, so a jsOpen picture yields
  // no runs here.
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < p.Width(); ++x) {
    if (p.At(x, 0) != clBlack) continue;
    if (!runs.empty() && runs.back().second == x) {
      runs.back().second = x + 1;
    } else {
      runs.push_back({x, x + 1});
    }
  }
  return runs;
}

// Per size, the tests use P, C and Q as the pin centres' x, Y as their y, R as the half-size of a
// pin box, and C - M or C + M as the cap's inner edge.
struct Measures {
  int W, H, P, C, Q, Y, R, M;
};
// In each row C is W / 2, Y is H / 2 and Q is W - P, e.g. 43 / 2 = 21, 18 / 2 = 9 and 43 - 10 =
// 33.
const Measures kExamples[] = {
    {43, 18, 10, 21, 33, 9, 3, 6},
    {60, 20, 14, 30, 46, 10, 4, 9},
    {30, 12, 7, 15, 23, 6, 2, 5},
};

std::string Case(const Measures& m, TJumperState s) {
  static const char* const names[] = {"jsOpen", "jsLeft", "jsRight"};
  // Indexes names by the state's value, so it assumes jsOpen, jsLeft and jsRight number 0, 1 and
  // 2.
  return std::to_string(m.W) + "x" + std::to_string(m.H) + " " + names[s];
}
}  // namespace

using ThreeJumperTest = AppTest;

TEST_F(ThreeJumperTest, UprightPictureFollowsTheMeasures) {
  for (const Measures& m : kExamples) {
    for (TJumperState state : {jsOpen, jsLeft, jsRight}) {
      Board b(m.W, m.H);
      b.jumper.SetJumperState(state);
      const Picture p = Render(b.jumper);
      const std::string name = Case(m, state);

      // Pins: three boxes 2R wide and high around (P, Y), (C, Y), (Q, Y), over the cap.
      using Runs_ = std::vector<std::pair<int, int>>;
      // Pins are drawn over the cap, so all three runs show in every state; one row run follows
      // because all pins share Y.
      EXPECT_EQ(Runs(p, kPin, true),
                (Runs_{{m.P - m.R, m.P + m.R}, {m.C - m.R, m.C + m.R}, {m.Q - m.R, m.Q + m.R}}))
          << name;
      EXPECT_EQ(Runs(p, kPin, false), (Runs_{{m.Y - m.R, m.Y + m.R}})) << name;

      // Cap: full height, black outline; jsLeft (0, 0, C + M, H), jsRight (C - M, 0, W, H).
      const Runs_ cap = state == jsLeft    ? Runs_{{0, m.C + m.M}}
                        : state == jsRight ? Runs_{{m.C - m.M, m.W}}
                                           : Runs_{};
      // For 43 x 18 this expects {0, 27} for jsLeft and {15, 43} for jsRight.
      EXPECT_EQ(CapInTopRow(p), cap) << name;
      if (state == jsLeft) {
        // The cap's last column, C + M - 1 = 26 at 43 x 18, is outline down to the bottom row,
        // column 25 is fill and column 27 is already bar.
        EXPECT_EQ(p.At(m.C + m.M - 1, m.H - 1), clBlack) << name;
        EXPECT_EQ(p.At(m.C + m.M - 2, m.Y), kCap) << name;
        EXPECT_EQ(p.At(m.C + m.M, m.Y), kBase) << name << ": the bar beyond the cap";
      } else if (state == jsRight) {
        // Mirror of the jsLeft checks: the outline is at C - M = 15, the fill at 16 and the bar at
        // 14.
        EXPECT_EQ(p.At(m.C - m.M, m.H - 1), clBlack) << name;
        EXPECT_EQ(p.At(m.C - m.M + 1, m.Y), kCap) << name;
        EXPECT_EQ(p.At(m.C - m.M - 1, m.Y), kBase) << name << ": the bar beyond the cap";
      } else {
        // Base bar (1, 1, W - 1, H - 1) outlined in black on the panel's colour.
        EXPECT_EQ(p.At(m.C, 0), kPanel) << name;
        // Row 1 and row H - 2 are the bar's top and bottom outline; rows 0 and H - 1 show the
        // panel.
        EXPECT_EQ(p.At(m.C, 1), clBlack) << name;
        EXPECT_EQ(p.At(m.C, m.H - 2), clBlack) << name;
        EXPECT_EQ(p.At(m.C, m.H - 1), kPanel) << name;
        EXPECT_EQ(p.At(0, m.Y), kPanel) << name;
        EXPECT_EQ(p.At(1, m.Y), clBlack) << name;
        EXPECT_EQ(p.At(m.W - 2, m.Y), clBlack) << name;
        EXPECT_EQ(p.At(m.W - 1, m.Y), kPanel) << name;
        // Halfway between the first two pins, (10 + 21) / 2 = 15 at 43 x 18, lies clear of every
        // pin box, so bar fill shows there.
        EXPECT_EQ(p.At((m.P + m.C) / 2, m.Y), kBase) << name;
        EXPECT_EQ(p.At(0, 0), kPanel) << name << ": the rounded corner shows the background";
      }
      for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
          // ASSERT stops at the first unpainted pixel instead of reporting every one.
          ASSERT_NE(p.At(x, y), QColorToColor(Qt::magenta))
              << name << ": the jumper is opaque at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ThreeJumperTest, TooSmallAFrameDrawsNoPins) {
  // Narrower than 14 or lower than 5 pixels: the pin radius is 0.
  for (const auto& [w, h] : {std::pair{13, 18}, std::pair{43, 4}}) {
    Board b(w, h);
    b.jumper.SetJumperState(jsLeft);
    // jsLeft is used so a missing pin cannot be hidden behind an absent cap.
    EXPECT_TRUE(Runs(Render(b.jumper), kPin, true).empty()) << w << "x" << h;
  }
  // Left in its default state; one pixel wider than 13 brings the pins back.
  Board b(14, 18);  // the smallest width with pins
  EXPECT_FALSE(Runs(Render(b.jumper), kPin, true).empty());
}

TEST_F(ThreeJumperTest, BorderStyleNoneOutlinesTheBarInItsOwnColourButKeepsTheCapsOutline) {
  Board b;
  b.jumper.SetBorderStyle(bsNone);
  b.jumper.SetJumperState(jsLeft);
  const Picture p = Render(b.jumper);
  // At 43 x 18 with jsLeft the cap ends at column 27, so (35, 1) and (41, 9) are the bar's top and
  // right outline, drawn in the bar's colour.
  EXPECT_EQ(p.At(35, 1), kBase);
  EXPECT_EQ(p.At(41, 9), kBase);
  // (0, 0) is the cap's own corner and (26, 9) its right edge at C + M - 1; both stay black.
  EXPECT_EQ(p.At(0, 0), clBlack);
  EXPECT_EQ(p.At(26, 9), clBlack);
}

namespace {
// A class of its own derived from the radio panel.
class TDerivedRadioPanel : public TRadioPanel {
  Q_OBJECT
 public:
  using TRadioPanel::TRadioPanel;
};
}  // namespace

TEST_F(ThreeJumperTest, OnlyARadioPanelLendsItsColour) {
  Board b;
  // The corner pixel shows the background the jumper paints behind the rounded bar.
  EXPECT_EQ(Render(b.jumper).At(0, 0), kPanel);

  TPanel plain(nullptr);
  plain.SetColor(kPanel);
  b.jumper.SetParent(&plain);
  // A plain TPanel's colour is ignored and the button face is used.
  EXPECT_EQ(Render(b.jumper).At(0, 0), BtnFace());
  TDerivedRadioPanel derived(nullptr);
  derived.SetColor(kPanel);
  b.jumper.SetParent(&derived);
  // The class must be TRadioPanel itself; a subclass does not count.
  EXPECT_EQ(Render(b.jumper).At(0, 0), BtnFace()) << "a class derived from the radio panel";
  b.jumper.SetParent(nullptr);
  EXPECT_EQ(Render(b.jumper).At(0, 0), BtnFace());
}

// A jumper draws only with no border or a single line: any other style is refused with an error
// and the style stays.
TEST_F(ThreeJumperTest, ABorderStyleOtherThanNoneOrSingleIsRefused) {
  // A fresh jumper starts as bsSingle, so each refusal is seen as the style staying bsSingle.
  TThreeJumper j(nullptr);
  for (const TBorderStyle style : {bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin}) {
    EXPECT_THROW(j.SetBorderStyle(style), EComponentError) << style;
    EXPECT_EQ(j.BorderStyle(), bsSingle) << style;
  }
  j.SetBorderStyle(bsNone);
  EXPECT_EQ(j.BorderStyle(), bsNone);
}

// At an even height the upright picture is the same mirrored top to bottom; an odd height
// (43 x 17) tells a half turn from a mirror.
TEST_F(ThreeJumperTest, TheFourOrientationsTurnOnePicture) {
  // Two sizes per state: the even height cannot tell a half turn from a mirror, the odd height 17
  // can.
  for (const QSize size : {QSize(43, 18), QSize(43, 17)}) {
    for (TJumperState state : {jsLeft, jsRight}) {
      Board up(size.width(), size.height());
      up.jumper.SetJumperState(state);
      const Picture u = Render(up.jumper);
      const int W = u.Width(), H = u.Height();

      // Each turn maps the upright pixel to its place: otDown reverses both axes, otLeft moves the
      // upright left end to the bottom, otRight moves it to the top.
      const struct {
        TOrientationType orientation;
        int width, height;
        std::function<QPoint(int, int)> to;  // where the upright pixel (x, y) goes
      } turns[] = {
          {otDown, W, H, [&](int x, int y) { return QPoint(W - 1 - x, H - 1 - y); }},
          {otLeft, H, W, [&](int x, int y) { return QPoint(y, W - 1 - x); }},
          {otRight, H, W, [&](int x, int y) { return QPoint(H - 1 - y, x); }},
      };
      for (const auto& t : turns) {
        Board b(t.width, t.height);  // a stored size fits a stored turn: nothing is exchanged
        b.jumper.SetJumperState(state);
        b.jumper.SetOrientation(t.orientation);
        const Picture p = Render(b.jumper);
        const std::string name = std::to_string(W) + "x" + std::to_string(H) + " state " +
                                 std::to_string(state) + " orientation " +
                                 std::to_string(t.orientation);
        ASSERT_EQ(QSize(p.Width(), p.Height()), QSize(t.width, t.height)) << name;
        int differences = 0;
        // The map is one to one, so walking every upright pixel compares every pixel of the turned
        // picture.
        for (int y = 0; y < H; ++y) {
          for (int x = 0; x < W; ++x) {
            const QPoint q = t.to(x, y);
            if (p.At(q.x(), q.y()) != u.At(x, y)) ++differences;
          }
        }
        EXPECT_EQ(differences, 0) << name;
      }
    }
  }
  // The half turn puts the jsLeft cap at the right end.
  Board down;
  down.jumper.SetJumperState(jsLeft);
  down.jumper.SetOrientation(otDown);
  // The upright jsLeft cap covers columns 0..26; x goes to 42 - x, giving columns 16..42, the run
  // {16, 43}.
  EXPECT_EQ(CapInTopRow(Render(down.jumper)), (std::vector<std::pair<int, int>>{{16, 43}}));
}

// With AllowOpen the states cycle jsOpen, jsLeft, jsRight; without it the jumper starts at jsLeft
// and alternates.
TEST_F(ThreeJumperTest, ClicksStepThroughTheStatesAndReportTheNewOne) {
  const struct {
    const char* name;
    bool allowOpen;
    std::vector<TJumperState> states;  // the start, then after each click
  } cases[] = {
      {"AllowOpen True", true, {jsOpen, jsLeft, jsRight, jsOpen, jsLeft}},
      {"AllowOpen False", false, {jsLeft, jsRight, jsLeft, jsRight}},
  };
  for (const auto& c : cases) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 120);
    Board b;
    b.panel.SetParent(&form);
    b.panel.SetBounds(0, 0, 150, 80);
    b.jumper.SetBounds(10, 10, 43, 18);
    b.jumper.SetAllowOpen(c.allowOpen);
    // Starts with the initial state; the handler appends the state it sees, so OnClick must fire
    // after the state has moved.
    std::vector<TJumperState> seen{b.jumper.JumperState()};
    b.jumper.SetOnClick(TNotifyEvent([&](TObject* sender) {
      EXPECT_EQ(sender, &b.jumper) << c.name;
      seen.push_back(b.jumper.JumperState());
    }));
    form.Show();
    ProcessEvents();
    for (size_t i = 1; i < c.states.size(); ++i) {
      // Clicks go to the panel's window; (30, 20) is (20, 10) inside the jumper's bounds at (10,
      // 10).
      QTest::mouseClick(b.panel.NativeWindow(), Qt::LeftButton, {}, QPoint(30, 20));
    }
    EXPECT_EQ(seen, c.states) << c.name;

    // A double-click's second press is no click: the pair advances the cap once.
    const TJumperState before = b.jumper.JumperState();
    QTest::mouseClick(b.panel.NativeWindow(), Qt::LeftButton, {}, QPoint(30, 20));
    const TJumperState afterFirst = b.jumper.JumperState();
    EXPECT_NE(afterFirst, before) << c.name;
    QTest::mouseDClick(b.panel.NativeWindow(), Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(b.panel.NativeWindow(), Qt::LeftButton, {},
                        QPoint(30, 20));  // QTest sends none
    // Neither the double-click's press nor its release moved the state past the first click.
    EXPECT_EQ(b.jumper.JumperState(), afterFirst) << c.name;

    // Disabled, it draws the same picture and ignores clicks.
    const QImage enabledLook = Render(b.jumper).image;
    // Once disabled the click must not change the state, and the picture must match the enabled
    // one pixel for pixel.
    b.jumper.SetEnabled(false);
    QTest::mouseClick(b.panel.NativeWindow(), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(b.jumper.JumperState(), afterFirst) << c.name;
    EXPECT_EQ(Render(b.jumper).image, enabledLook) << c.name;
    b.panel.SetParent(nullptr);
  }
}

namespace {
// Counts the repaints a write asks for.
class TCountingJumper : public TThreeJumper {
 public:
  using TThreeJumper::TThreeJumper;
  int repaints = 0;
  // Counts each repaint request before passing it on, so a write that changes nothing must not
  // call it.
  void Invalidate() override {
    ++repaints;
    TThreeJumper::Invalidate();
  }
};
}  // namespace

// The writes run in order on one jumper, each on the state the previous left; the "same" rows show
// the defaults jsOpen, clGray, clYellow, clMaroon, otUp, bsSingle and AllowOpen true.
TEST_F(ThreeJumperTest, WritesRepaintOnlyWhatChanges) {
  TCountingJumper j(nullptr);
  const struct {
    const char* name;
    std::function<void()> write;
    int repaints;
  } writes[] = {
      {"JumperState same", [&] { j.SetJumperState(jsOpen); }, 0},
      {"BaseColor same", [&] { j.SetBaseColor(clGray); }, 0},
      {"PinColor same", [&] { j.SetPinColor(clYellow); }, 0},
      {"JumperColor same", [&] { j.SetJumperColor(clMaroon); }, 0},
      {"Orientation same", [&] { j.SetOrientation(otUp); }, 0},
      {"BorderStyle same", [&] { j.SetBorderStyle(bsSingle); }, 0},
      {"AllowOpen same", [&] { j.SetAllowOpen(true); }, 0},
      {"BaseColor new", [&] { j.SetBaseColor(clRed); }, 1},
      {"AllowOpen False moves jsOpen to jsLeft", [&] { j.SetAllowOpen(false); }, 2},
      {"jsOpen refused while AllowOpen is False", [&] { j.SetJumperState(jsOpen); }, 0},
      {"AllowOpen True keeps the state", [&] { j.SetAllowOpen(true); }, 1},
      {"JumperState new", [&] { j.SetJumperState(jsRight); }, 1},
  };
  for (const auto& w : writes) {
    // Reset per write, so each expectation counts only that write's requests.
    j.repaints = 0;
    w.write();
    EXPECT_EQ(j.repaints, w.repaints) << w.name;
  }
  EXPECT_EQ(j.JumperState(), jsRight);
}

TEST_F(ThreeJumperTest, CrossingTurnsExchangeTheSizeOnlyOnceItHasBeenPainted) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 200);
  // The form owns the jumper and frees it; no delete follows.
  auto* j = new TThreeJumper(&form);  // owned by the form
  j->SetParent(&form);
  j->SetBounds(10, 10, 43, 18);
  form.Show();
  ProcessEvents();

  // otUp to otDown keeps the long axis horizontal, so nothing is exchanged.
  j->SetOrientation(otDown);
  ProcessEvents();
  EXPECT_EQ(QSize(j->Width(), j->Height()), QSize(43, 18)) << "within a pair the size stays";
  // Crossing to otLeft waits for the next paint before swapping width and height.
  j->SetOrientation(otLeft);
  EXPECT_EQ(QSize(j->Width(), j->Height()), QSize(43, 18)) << "not before the next paint";
  ProcessEvents();
  EXPECT_EQ(QSize(j->Width(), j->Height()), QSize(18, 43));
  // Back to otUp crosses again, and the paint restores 43 x 18.
  j->SetOrientation(otUp);
  ProcessEvents();
  EXPECT_EQ(QSize(j->Width(), j->Height()), QSize(43, 18));
}

namespace {
// A form holding one jumper read from a description.
struct LoadedJumper {
  // Registration comes first so the reader knows TThreeJumper; entries supply their own
  // indentation and newlines.
  explicit LoadedJumper(const QString& entries) : form(nullptr) {
    RegisterSetupControls();
    ReadComponentDescription(&form,
                             QStringLiteral("object Fixture: TForm\n  object J: TThreeJumper\n") +
                                 entries + QStringLiteral("  end\nend\n"),
                             QStringLiteral("fixture.form"), QString());
    // Stays null if J is missing or not a TThreeJumper, which callers assert against.
    jumper = qobject_cast<TThreeJumper*>(form.FindComponent(QStringLiteral("J")));
  }
  TForm form;
  TThreeJumper* jumper = nullptr;
};
}  // namespace

namespace {
// A window with a handler that a jumper's event can name.
class TJumperFixtureForm : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
 public slots:
  // Gives "OnClick = JumperClick" a method of this form class to resolve; the moc include at the
  // end builds it.
  void JumperClick(TObject*) {}
};

// The reader's message for a jumper given one entry, or "no error".
std::string JumperEntryError(const QString& entry) {
  RegisterSetupControls();
  TJumperFixtureForm form(nullptr);
  try {
    ReadComponentDescription(&form,
                             QStringLiteral("object Fixture: TJumperFixtureForm\n"
                                            "  object J: TThreeJumper\n    ") +
                                 entry + QStringLiteral("\n  end\nend\n"),
                             QStringLiteral("fixture.form"), QString());
  } catch (const EReadError& e) {
    // Only reader errors become text; any other exception still fails the test.
    return e.Message().toStdString();
  }
  return "no error";
}
}  // namespace

// A description sets exactly the jumper's published names; any other is refused with its place.
TEST_F(ThreeJumperTest, ADescriptionSetsOnlyThePublishedProperties) {
  const char* const published[] = {
      "JumperState = jsRight", "BaseColor = clRed", "PinColor = clRed", "JumperColor = clRed",
      "Orientation = otLeft", "BorderStyle = bsNone", "AllowOpen = False", "Tag = 3",
      "Left = 5", "Top = 6", "Width = 50", "Height = 20", "Cursor = -21", "Hint = 'pins'",
      "Align = alTop", "Anchors = [akLeft, akBottom]", "Enabled = False",
      "Constraints.MinWidth = 10", "ParentShowHint = False", "ShowHint = True",
      "Visible = False", "OnClick = JumperClick"};
  for (const char* entry : published) {
    EXPECT_EQ(JumperEntryError(QString::fromLatin1(entry)), "no error") << entry;
  }
  const struct {
    const char* entry;
    const char* property;
  } refused[] = {
      {"HelpContext = 5", "HelpContext"},   {"OnDblClick = JumperClick", "OnDblClick"},
      {"Color = clRed", "Color"},           {"ParentColor = False", "ParentColor"},
      {"Caption = 'x'", "Caption"},         {"Font.Size = 9", "Font"},
      {"ParentFont = False", "ParentFont"}, {"AutoSize = True", "AutoSize"},
  };
  for (const auto& r : refused) {
    const std::string expected =
        std::string("fixture.form, line 3, column 5: TThreeJumper has no property ") + r.property;
    const std::string error = JumperEntryError(QString::fromLatin1(r.entry));
    // A substring match lets the message carry more text around the expected part.
    EXPECT_NE(error.find(expected), std::string::npos) << r.entry << "\n  got: " << error;
  }
}

// Whichever comes first in the description, AllowOpen False turns jsOpen into jsLeft, while
// jsRight survives.
TEST_F(ThreeJumperTest, ADescriptionThatForbidsOpenNeverYieldsOpen) {
  const struct {
    const char* entries;
    TJumperState state;
  } cases[] = {
      {"    AllowOpen = False\n", jsLeft},
      {"    JumperState = jsOpen\n    AllowOpen = False\n", jsLeft},
      {"    AllowOpen = False\n    JumperState = jsOpen\n", jsLeft},
      {"    JumperState = jsRight\n    AllowOpen = False\n", jsRight},
  };
  for (const auto& c : cases) {
    LoadedJumper l(QString::fromLatin1(c.entries));
    ASSERT_NE(l.jumper, nullptr);
    EXPECT_EQ(l.jumper->JumperState(), c.state) << c.entries;
    EXPECT_FALSE(l.jumper->AllowOpen()) << c.entries;
  }
}

TEST_F(ThreeJumperTest, ALoadedSizeFitsItsLoadedTurn) {
  LoadedJumper l(QStringLiteral(
      "    Left = 10\n    Top = 10\n    Width = 18\n    Height = 43\n    Orientation = otLeft\n"));
  ASSERT_NE(l.jumper, nullptr);
  l.form.SetBounds(0, 0, 200, 200);
  l.form.Show();
  ProcessEvents();
  // The loaded 18 x 43 already fits otLeft, so the paint after showing exchanges nothing.
  EXPECT_EQ(QSize(l.jumper->Width(), l.jumper->Height()), QSize(18, 43));
}

TEST_F(ThreeJumperTest, JumperAndRadioButtonsStayInStepUnderRealClicks) {
  TMainForm form(nullptr);
  // The main form starts with the cap left and the pull-up radio checked.
  ASSERT_EQ(form.PullJumper->JumperState(), jsLeft);
  ASSERT_TRUE(form.PullUpRadio->Checked());
  // The popup that takes the panel is not needed to click it: show it on the main window.
  form.PullPanel->SetVisible(true);
  form.Show();
  ProcessEvents();
  QWidget* panel = form.PullPanel->NativeWindow();
  // A point inside the jumper in the panel's coordinates, where the clicks below are sent.
  const QPoint onJumper(form.PullJumper->Left() + 20, form.PullJumper->Top() + 9);

  const struct {
    TJumperState state;
    TRadioButton* radio;
  } afterClick[] = {
      {jsRight, form.PullDownRadio}, {jsOpen, form.PullNoRadio}, {jsLeft, form.PullUpRadio}};
  // Each click moves left, right, open, left, and exactly the matching radio is checked: down for
  // jsRight, none for jsOpen, up for jsLeft.
  for (const auto& step : afterClick) {
    QTest::mouseClick(panel, Qt::LeftButton, {}, onJumper);
    EXPECT_EQ(form.PullJumper->JumperState(), step.state);
    for (TRadioButton* r : {form.PullUpRadio, form.PullDownRadio, form.PullNoRadio}) {
      EXPECT_EQ(r->Checked(), r == step.radio)
          << r->Caption().toStdString() << " after a click to " << step.state;
    }
  }

  const struct {
    TRadioButton* radio;
    TJumperState state;
  } choices[] = {{form.PullNoRadio, jsOpen},
                 {form.PullDownRadio, jsRight},
                 {form.PullUpRadio, jsLeft},
                 {form.PullUpRadio, jsLeft}};
  for (const auto& choice : choices) {
    // Clicks the native radio widget itself; the repeated pull-up choice checks that choosing the
    // checked radio again keeps jsLeft.
    QTest::mouseClick(choice.radio->NativeWindow()->findChild<QRadioButton*>(), Qt::LeftButton, {},
                      QPoint(8, 8));
    EXPECT_EQ(form.PullJumper->JumperState(), choice.state)
        << choice.radio->Caption().toStdString();
    for (TRadioButton* r : {form.PullUpRadio, form.PullDownRadio, form.PullNoRadio}) {
      EXPECT_EQ(r->Checked(), r == choice.radio) << choice.radio->Caption().toStdString();
    }
  }
}

TEST_F(ThreeJumperTest, PullHandlersWithoutTheirControlsDoNothing) {
  TMainForm form(nullptr);
  TThreeJumper* jumper = form.PullJumper;
  TRadioButton* floating = form.PullNoRadio;
  jumper->SetJumperState(jsOpen);
  // With no radio for jsOpen, the handler checks nothing, so pull-up stays checked from the start.
  form.PullNoRadio = nullptr;
  form.PullJumperClick(jumper);
  EXPECT_TRUE(form.PullUpRadio->Checked()) << "no radio button for jsOpen: nothing checked";
  // The fields are put back so the form again holds its own controls.
  form.PullNoRadio = floating;

  form.PullJumper = nullptr;
  // With PullJumper null, neither the radio's handler nor the jumper's handler with a null sender
  // may move the jumper from jsOpen.
  form.PullDownRadio->SetChecked(true);  // runs PullRadioClick
  form.PullJumperClick(nullptr);
  EXPECT_EQ(jumper->JumperState(), jsOpen);
  form.PullJumper = jumper;
}

#include "test_three_jumper.moc"
