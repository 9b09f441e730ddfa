/*
 * Tests the board highlight. It checks its defaults and the three ring images (idle, lit and
 * focus) built at first paint from what lies beneath it, and which image painting shows for each
 * lit and active pair. The ring renderer is checked byte for byte against a literal reference,
 * along with degenerate sizes and the plain title and identifier made from a title. Linked groups,
 * made of highlights of exactly this class with the same title and type, are checked for sharing a
 * radio panel, lighting, popup activation and stacking. Photo and Board build photographs whose
 * pixels can be checked and a form on which highlights can be placed.
 */
#include "SetupCtrls.h"
#include "TestSupport.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

// Readable failures: strings as text, not as arrays of 16-bit units.
static void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelOf(const QImage& image, int x, int y) {
  // Only the colour channels are compared; alpha is dropped.
  const QRgb p = image.pixel(x, y);
  return {qRed(p), qGreen(p), qBlue(p)};
}
Rgb PixelOf(TBitmap* bitmap, int x, int y) {
  return PixelOf(bitmap->Image(), x, y);
}

// A photograph whose every pixel tells where it is, or one of a single colour.
std::unique_ptr<TBitmap> Photo(int w, int h, const QColor* uniform = nullptr) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    // Each pixel takes 4 bytes in blue, green, red order, and the fourth byte is left as it is.
    uchar* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      // The position is stored in the colour: the pixel at (110, 40) reads back as (110, 40, 77)
      // in the tests below.
      const QColor c = uniform ? *uniform : QColor(x % 256, y % 256, 77);
      row[4 * x] = c.blue();
      row[4 * x + 1] = c.green();
      row[4 * x + 2] = c.red();
    }
  }
  return bitmap;
}

// A form with a board image that neither centres nor moves, over a chosen photograph.
struct Board {
  explicit Board(const QColor* uniform = nullptr, TMainMenu* menu = nullptr) : form(nullptr) {
    form.SetBounds(0, 0, 500, 400);
    image = new TBoardImage(&form);
    image->SetParent(&form);
    image->SetCenterOnForm(false);
    image->SetMenu(menu);
    // A 300 by 200 photograph, so highlights can be placed partly beyond it.
    auto photo = Photo(300, 200, uniform);
    image->Picture()->SetGraphic(photo.get());
  }
  TBoardHighlight* Add(const QString& title, THighlightType type, int left = 10, int top = 20,
                       int w = 65, int h = 65) {
    auto* h1 = new TBoardHighlight(&form);
    h1->SetTitle(title);
    h1->SetHighlightType(type);
    // No popup is built, so these highlights can be lit and activated without one.
    h1->SetCreatePopup(false);
    h1->SetBounds(left, top, w, h);
    h1->SetParent(image);
    return h1;
  }
  void ShowAndSettle() {
    form.Show();
    // Processing events after showing lets the first paint run, and that paint prepares the
    // images.
    ProcessEvents();
  }
  TForm form;
  TBoardImage* image;
};

}  // namespace

TEST(BoardHighlight, NewHighlightIsAYellow65SquareWithPopup) {
  TBoardHighlight h(nullptr);
  EXPECT_EQ(h.Width(), 65);
  EXPECT_EQ(h.Height(), 65);
  EXPECT_EQ(h.HighlightType(), htSettings);
  EXPECT_TRUE(h.CreatePopup());
  // A new highlight is neither lit, prepared, pinned nor popup-active.
  EXPECT_FALSE(h.Lit() || h.Prepared() || h.Pinned() || h.PopupActive());
  EXPECT_EQ(h.Popup(), nullptr);
  EXPECT_EQ(h.MainMenu(), nullptr);
}

// The ring over plain photographs, as the three images are built at the first paint from
// what the board image paints beneath the highlight.
TEST(BoardHighlight, RingValuesOverPlainPhotographs) {
  const QColor black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128), grey130(130, 130, 130);
  enum Which { Idle, Lit, Focus };
  const struct {
    const char* name;
    const QColor* photo;
    THighlightType type;
    Which which;
    int x, y;
    Rgb expected;
  } cases[] = {
      {"black idle centre", &black, htSettings, Idle, 32, 32, {20, 20, 0}},
      {"black idle crest", &black, htSettings, Idle, 60, 32, {128, 128, 0}},
      {"black idle outer slope", &black, htSettings, Idle, 62, 32, {64, 64, 0}},
      {"black idle left rim", &black, htSettings, Idle, 0, 32, {0, 0, 0}},
      {"black idle right rim", &black, htSettings, Idle, 64, 32, {0, 0, 0}},
      {"black idle top rim", &black, htSettings, Idle, 32, 0, {0, 0, 0}},
      {"black idle corner", &black, htSettings, Idle, 0, 0, {0, 0, 0}},
      {"black idle corner br", &black, htSettings, Idle, 64, 64, {0, 0, 0}},
      {"black focus centre", &black, htSettings, Focus, 32, 32, {41, 41, 0}},
      {"black focus crest", &black, htSettings, Focus, 60, 32, {255, 255, 255}},
      {"black focus outer slope", &black, htSettings, Focus, 62, 32, {255, 255, 0}},
      {"black focus corner", &black, htSettings, Focus, 64, 0, {0, 0, 0}},
      {"black lit crest", &black, htSettings, Lit, 60, 32, {191, 191, 0}},
      {"white idle centre", &white, htSettings, Idle, 32, 32, {255, 255, 235}},
      {"white focus crest", &white, htSettings, Focus, 60, 32, {255, 255, 255}},
      {"white idle corner", &white, htSettings, Idle, 0, 64, {255, 255, 255}},
      {"grey options lit crest", &grey, htOptions, Lit, 60, 32, {64, 64, 192}},
      {"grey focus crest", &grey, htOptions, Focus, 60, 32, {255, 255, 255}},
      {"grey calibration idle crest", &grey, htCalibration, Idle, 32, 60, {192, 64, 64}},
      {"grey rim", &grey, htOptions, Idle, 64, 32, {128, 128, 128}},
      // 65 + 127.5 = 192.5: a half goes to the even neighbour.
      {"half to even", &grey130, htOptions, Lit, 60, 32, {65, 65, 192}},
  };
  // Each case builds a fresh board, so images prepared over one photograph never carry over. By
  // the reference rules, a 65-pixel image maps x 60 to u = 60·(2/64)−1 = 0.875, the crest, with
  // weight 1. At x 62, u = 0.9375, so the weight is 1−8·0.0625 = 0.5; that halves the crest's 128
  // to 63.75, which rounds to 64. The rim at x 64 has u = 1 and is left as the photograph.
  for (const auto& c : cases) {
    Board board(c.photo);
    TBoardHighlight* h = board.Add(QStringLiteral("Ring"), c.type);
    board.ShowAndSettle();
    // Prepared proves the first paint built the images before they are read.
    ASSERT_TRUE(h->Prepared()) << c.name;
    TBitmap* image = c.which == Idle  ? h->IdleImage()
                     : c.which == Lit ? h->LitImage()
                                      : h->FocusImage();
    ASSERT_EQ(image->Width(), 65) << c.name;
    ASSERT_EQ(image->Height(), 65) << c.name;
    EXPECT_EQ(PixelOf(image, c.x, c.y), c.expected) << c.name;
  }
}

TEST(BoardHighlight, ImagesHoldThePhotographBeneathTheHighlightsPlace) {
  Board board;
  TBoardHighlight* h = board.Add(QStringLiteral("Ring"), htSettings, 110, 40, 65, 65);
  board.ShowAndSettle();
  // Outside the ellipse every image shows the photograph exactly where the highlight sits.
  for (TBitmap* image : {h->IdleImage(), h->LitImage(), h->FocusImage()}) {
    // Pixel (0, 0) of an image placed at 110, 40 holds the photograph's (110, 40); corner 64 holds
    // 110+64 = 174 and 40+64 = 104.
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{110, 40, 77}));
    EXPECT_EQ(PixelOf(image, 64, 0), (Rgb{174, 40, 77}));
    EXPECT_EQ(PixelOf(image, 0, 64), (Rgb{110, 104, 77}));
    EXPECT_EQ(PixelOf(image, 64, 32), (Rgb{174, 72, 77}));
  }
}

// Where the photograph does not reach under the highlight, its images hold the board image's
// own colour.
TEST(BoardHighlight, ImagesShowTheBoardImagesColourBeyondThePhotograph) {
  Board board;
  board.image->SetAutoSize(false);
  board.image->SetBounds(0, 0, 400, 300);
  // TColor keeps red in its low byte, so 0x00336699 reads back as red 0x99, green 0x66 and blue
  // 0x33.
  board.image->SetColor(0x00336699);
  TBoardHighlight* h = board.Add(QStringLiteral("Ring"), htSettings, 260, 20);
  board.ShowAndSettle();
  for (TBitmap* image : {h->IdleImage(), h->LitImage(), h->FocusImage()}) {
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{4, 20, 77}));
    // A highlight at 260 over a photograph 300 wide reaches only 40 columns of it, numbered 0 to
    // 39.
    EXPECT_EQ(PixelOf(image, 39, 0), (Rgb{43, 20, 77})) << "the photograph's last column";
    EXPECT_EQ(PixelOf(image, 40, 0), (Rgb{0x99, 0x66, 0x33})) << "beyond the photograph";
    EXPECT_EQ(PixelOf(image, 64, 64), (Rgb{0x99, 0x66, 0x33})) << "beyond the photograph";
  }
}

TEST(BoardHighlight, PaintShowsTheImageOfTheLitAndActivePair) {
  Board board;
  TBoardHighlight* h = board.Add(QStringLiteral("Ring"), htSettings, 110, 40);
  board.ShowAndSettle();
  const struct {
    bool lit, active;
    TBitmap* image;
  } cases[] = {{false, false, h->IdleImage()},
               {true, false, h->LitImage()},
               {false, true, h->LitImage()},
               {true, true, h->FocusImage()}};
  for (const auto& c : cases) {
    if (c.lit)
      h->Perform(CM_MOUSEENTER, 0, 0);
    else
      h->Unlight();
    // The second argument false keeps activation to this highlight alone.
    h->SetPopupActive(c.active, false);
    ASSERT_EQ(h->Lit(), c.lit);
    // The board's window is grabbed so that what was really painted can be checked.
    const QImage shown = board.image->NativeWindow()->grab().toImage();
    // The crest and the centre are compared because those are where the idle, lit and focus images
    // differ.
    EXPECT_EQ(PixelOf(shown, 110 + 60, 40 + 32), PixelOf(c.image, 60, 32))
        << "lit " << c.lit << " active " << c.active;
    EXPECT_EQ(PixelOf(shown, 110 + 32, 40 + 32), PixelOf(c.image, 32, 32))
        << "lit " << c.lit << " active " << c.active;
  }
}

TEST(BoardHighlight, NonSquareRingScalesWithEachAxis) {
  const QColor black(0, 0, 0);
  auto image = Photo(449, 33, &black);
  // Strength 0.5 with no white core, as in the idle images.
  TBoardHighlight::RenderRing(*image, 0.5f, clYellow, false);
  // The crest lies at 0.875 of each half-axis: 196 pixels across, 14 pixels down. In 32-bit
  // arithmetic x 420 lands a hair beyond it (u = 0.87500012), x 28 exactly on it.
  EXPECT_EQ(PixelOf(image.get(), 420, 16), (Rgb{127, 127, 0}));
  EXPECT_EQ(PixelOf(image.get(), 28, 16), (Rgb{128, 128, 0}));
  EXPECT_EQ(PixelOf(image.get(), 224, 30), (Rgb{128, 128, 0}));
  EXPECT_EQ(PixelOf(image.get(), 224, 2), (Rgb{128, 128, 0}));
  EXPECT_EQ(PixelOf(image.get(), 224, 31), (Rgb{64, 64, 0}));
  EXPECT_EQ(PixelOf(image.get(), 224, 16), (Rgb{20, 20, 0}));
  EXPECT_EQ(PixelOf(image.get(), 444, 16), (Rgb{18, 18, 0}));
  EXPECT_EQ(PixelOf(image.get(), 448, 16), (Rgb{0, 0, 0})) << "rim";
  EXPECT_EQ(PixelOf(image.get(), 224, 32), (Rgb{0, 0, 0})) << "rim";
}

// The rules followed literally, one image at a time, with the library's rounding: the
// shared-pass renderer must give the same bytes everywhere.
static void ReferenceRing(QImage& image, float strength, TColor color, bool whiteCore) {
  const int maxX = image.width() - 1, maxY = image.height() - 1;
  // sx and sy map pixel 0 to −1 and the last pixel to +1, so edge pixels have d ≥ 1 and are never
  // changed.
  const float sx = 2.0f / static_cast<float>(maxX), sy = 2.0f / static_cast<float>(maxY);
  // Taken in TColor's byte order, low byte first: red, green, blue.
  const float ring[3] = {float(color & 0xFF), float((color >> 8) & 0xFF),
                         float((color >> 16) & 0xFF)};
  for (int y = 0; y <= maxY; ++y) {
    for (int x = 0; x <= maxX; ++x) {
      const float u = static_cast<float>(x) * sx - 1.0f, v = static_cast<float>(y) * sy - 1.0f;
      const float d = u * u + v * v;
      if (d >= 1.0f) continue;
      QRgb p = image.pixel(x, y);
      // Within radius 0.77 (d < 0.5929) the weight is a flat 0.16. Beyond it, a tent peaks at 1 on
      // 0.875 and falls to 0 at 0.75 and 1.0, and at 0.77 it also gives 0.16, so the two parts
      // meet.
      float w = d < 0.5929f ? 0.16f : 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
      // The white core doubles the outer weight. Where the result passes 1, the base turns white
      // and the excess folds back, so the crest's weight 2 becomes pure white at weight 0.
      if (whiteCore && d >= 0.5929f) {
        w = 2.0f * w;
        if (w > 1.0f) {
          p = qRgb(255, 255, 255);
          w = 2.0f - w;
        }
      }
      const float a = w * strength, b = 1.0f - a;
      const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
      int out[3];
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int>(std::nearbyint(b * float(c[i]) + a * ring[i]));
      image.setPixel(x, y, qRgb(out[0], out[1], out[2]));
    }
  }
}

TEST(BoardHighlight, RingMatchesTheRulesByteForByte) {
  // The sizes include square, very wide, odd and 2 by 2 images, to test the renderer's edges and
  // its scaling on each axis.
  const struct { int w, h; } sizes[] = {{65, 65}, {449, 33}, {7, 5}, {2, 2}, {109, 81}};
  const struct {
    float strength;
    TColor color;
    bool whiteCore;
  } looks[] = {{0.25f, clBlue, false},
               {0.5f, clYellow, false},
               {0.75f, clRed, false},
               {1.0f, clYellow, true},
               {1.0f, clBlue, true}};
  for (const auto& s : sizes) {
    for (const auto& l : looks) {
      auto image = Photo(s.w, s.h);
      QImage expected = image->Image().copy();
      ReferenceRing(expected, l.strength, l.color, l.whiteCore);
      TBoardHighlight::RenderRing(*image, l.strength, l.color, l.whiteCore);
      // QImage equality compares every pixel, so one differing byte fails the case.
      ASSERT_EQ(image->Image(), expected)
          << s.w << "x" << s.h << " strength " << l.strength << " white core " << l.whiteCore;
    }
  }
}

// One pixel across has no ellipse to normalise against (a division by zero): such an image
// is left as the photograph, and a highlight of no size has nothing to draw.
TEST(BoardHighlight, DegenerateSizesLeaveThePhotographUnchanged) {
  const QColor grey(128, 128, 128);
  const struct { int w, h; } sizes[] = {{1, 65}, {65, 1}, {1, 1}};
  for (const auto& s : sizes) {
    auto image = Photo(s.w, s.h, &grey);
    TBoardHighlight::RenderRing(*image, 1.0f, clYellow, true);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        ASSERT_EQ(PixelOf(image.get(), x, y), (Rgb{128, 128, 128}))
            << s.w << "x" << s.h << " at " << x << "," << y;
  }
  TBitmap empty;
  // An empty bitmap must simply return.
  TBoardHighlight::RenderRing(empty, 1.0f, clYellow, true);

  Board board(&grey);
  TBoardHighlight* thin = board.Add(QStringLiteral("Thin"), htSettings, 10, 20, 1, 65);
  TBoardHighlight* none = board.Add(QStringLiteral("None"), htSettings, 10, 20, 0, 0);
  board.ShowAndSettle();
  EXPECT_TRUE(thin->Prepared());
  // The thin highlight is prepared, but its images are left as the photograph.
  EXPECT_EQ(PixelOf(thin->FocusImage(), 0, 32), (Rgb{128, 128, 128}));
  // The parent skips a child of no area; painted directly, it prepares empty images.
  QImage surface(20, 20, QImage::Format_RGB32);
  surface.fill(Qt::black);
  {
    QPainter painter(&surface);
    // Painting directly skips the parent's check for a child of no area.
    none->PaintTo(painter);
  }
  EXPECT_TRUE(none->Prepared());
  EXPECT_TRUE(none->IdleImage()->Empty() && none->LitImage()->Empty() &&
              none->FocusImage()->Empty());
  // Nothing is drawn onto the surface.
  EXPECT_EQ(PixelOf(surface, 0, 0), (Rgb{0, 0, 0}));
}

TEST(BoardHighlight, TitleGivesPlainTitleAndIdentifier) {
  const struct {
    const char* title;
    const char* plain;
    const char* ident;
  } cases[] = {
      {"&Pull-Up Configuration", "Pull-Up Configuration", "PullUpConfiguration"},
      {"&USB Connector", "USB Connector", "USBConnector"},
      {"&&Save && Go", "Save  Go", "SaveGo"},
      {"Ident_1", "Ident_1", "Ident_1"},
      {"_x y", "_x y", "_xy"},
      {"12 abc-d9", "12 abc-d9", "abcd9"},
      {"&9", "9", ""},
      {"\u00c4rger b", "\u00c4rger b", "rgerb"},
      {"", "", ""},
  };
  // Every ampersand is dropped from the plain title, so "&&Save && Go" becomes "Save  Go". The
  // identifier keeps ASCII letters, digits and underscores, drops leading digits ("12 abc-d9"
  // gives "abcd9") and drops other letters ("Ärger b" gives "rgerb").
  for (const auto& c : cases) {
    TBoardHighlight h(nullptr);
    h.SetTitle(QString::fromUtf8(c.title));
    EXPECT_EQ(h.PlainTitle(), QString::fromUtf8(c.plain)) << c.title;
    EXPECT_EQ(h.TitleIdent(), QString::fromUtf8(c.ident)) << c.title;
    EXPECT_EQ(TBoardHighlight::StripAmpersands(QString::fromUtf8(c.title)),
              QString::fromUtf8(c.plain));
    EXPECT_EQ(TBoardHighlight::MakeIdentifier(QString::fromUtf8(c.title)),
              QString::fromUtf8(c.ident));
  }
}

TEST(BoardHighlight, RadioPanelIsSharedOnlyWithinALinkedGroup) {
  TForm form(nullptr);
  // A plain panel as parent shows that the group check does not depend on a board image.
  auto* parent = new TPanel(&form);  // any parent's children are checked
  parent->SetParent(&form);
  auto* panel = new TRadioPanel(&form);
  auto* other = new TRadioPanel(&form);
  auto make = [&](const char* title, THighlightType type) {
    auto* h = new TBoardHighlight(&form);
    h->SetTitle(QString::fromLatin1(title));
    h->SetHighlightType(type);
    h->SetParent(parent);
    return h;
  };
  TBoardHighlight* owner = make("A", htSettings);
  TBoardHighlight* otherTitle = make("B", htSettings);
  TBoardHighlight* otherType = make("A", htOptions);
  TBoardHighlight* member = make("A", htSettings);
  // The first highlight to take a free panel holds it for its linked group.
  owner->SetRadioPanel(panel);
  ASSERT_EQ(owner->RadioPanel(), panel);

  otherTitle->SetRadioPanel(other);
  // The panel is held by title "A", so title "B" is refused and keeps the panel it had.
  otherTitle->SetRadioPanel(panel);
  EXPECT_EQ(otherTitle->RadioPanel(), other) << "another title: refused, the old panel stays";
  otherType->SetRadioPanel(panel);
  EXPECT_EQ(otherType->RadioPanel(), nullptr) << "another type: refused";
  member->SetRadioPanel(panel);
  EXPECT_EQ(member->RadioPanel(), panel) << "a linked member shares it";
  // Clearing with nullptr is accepted whatever the group.
  otherTitle->SetRadioPanel(nullptr);
  EXPECT_EQ(otherTitle->RadioPanel(), nullptr);
}

TEST(BoardHighlight, EnteringLightsTheLinkedGroupOnce) {
  Board board;
  TBoardHighlight* a = board.Add(QStringLiteral("&Digital"), htOptions);
  TBoardHighlight* b = board.Add(QStringLiteral("&Digital"), htOptions, 100);
  TBoardHighlight* other = board.Add(QStringLiteral("&LED"), htOptions, 200);
  TBoardHighlight* otherType = board.Add(QStringLiteral("&Digital"), htSettings, 10, 100);
  TBoardHighlight* c = board.Add(QStringLiteral("&Digital"), htOptions, 100, 100);
  board.ShowAndSettle();

  // A forwarded notification lights only its receiver.
  b->Perform(CM_MOUSEENTER, 1, 0);
  EXPECT_TRUE(b->Lit());
  EXPECT_FALSE(a->Lit() || c->Lit());
  // A lit highlight ignores entering and forwards nothing.
  b->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_FALSE(a->Lit() || c->Lit());

  // Unlighting first lets the next enter count as fresh and be forwarded.
  b->Unlight();
  b->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_TRUE(a->Lit() && b->Lit() && c->Lit());
  EXPECT_FALSE(other->Lit() || otherType->Lit());
  // Without a popup nothing un-lights the group on leaving.
  b->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(a->Lit() && b->Lit() && c->Lit());
  // Pinning needs a popup: nothing is pinned.
  b->Click();
  // A click without a popup pins nothing, and leaving unlights nothing.
  EXPECT_FALSE(a->Pinned() || b->Pinned() || c->Pinned());
}

TEST(BoardHighlight, PopupActiveReachesEveryMemberOnceAndBringsThemToTheFront) {
  Board board;
  TBoardHighlight* a = board.Add(QStringLiteral("X"), htOptions);
  TBoardHighlight* o = board.Add(QStringLiteral("Y"), htOptions);
  TBoardHighlight* b = board.Add(QStringLiteral("X"), htOptions);
  TBoardHighlight* c = board.Add(QStringLiteral("X"), htOptions);
  TBoardHighlight* o2 = board.Add(QStringLiteral("X"), htSettings);
  // Controls are listed in stacking order, with the frontmost last.
  auto order = [&] {
    std::vector<TControl*> v;
    for (int i = 0; i < board.image->ControlCount(); ++i) v.push_back(board.image->Controls(i));
    return v;
  };
  a->SetPopupActive(true, false);
  EXPECT_FALSE(b->PopupActive() || c->PopupActive()) << "no propagation asked";
  // Activation moves a to the front, even without propagation.
  EXPECT_EQ(order(), (std::vector<TControl*>{o, b, c, o2, a}));

  c->SetPopupActive(true, true);
  EXPECT_TRUE(a->PopupActive() && b->PopupActive() && c->PopupActive());
  EXPECT_FALSE(o->PopupActive() || o2->PopupActive());
  // Propagation reaches a, b and c and stacks them frontmost, in the order c, b, a.
  EXPECT_EQ(order(), (std::vector<TControl*>{o, o2, c, b, a}));

  b->SetPopupActive(false, true);
  EXPECT_FALSE(a->PopupActive() || b->PopupActive() || c->PopupActive());
  // Deactivating through b also restacks the group, leaving a frontmost.
  EXPECT_EQ(order(), (std::vector<TControl*>{o, o2, b, c, a}));
}

namespace {
// A class of its own derived from the highlight: no member of a highlight's linked group.
class TDerivedHighlight : public TBoardHighlight {
  Q_OBJECT
 public:
  using TBoardHighlight::TBoardHighlight;
};
}  // namespace

// The group walks (entering, activation, closing, sharing a panel) count only highlights of
// exactly the highlight class, not classes derived from it.
TEST(BoardHighlight, GroupWalksLeaveADerivedClassOut) {
  Board board;
  TBoardHighlight* h = board.Add(QStringLiteral("X"), htOptions);
  // Owned by the form and freed with it.
  auto* derived = new TDerivedHighlight(&board.form);  // owned by the form
  derived->SetTitle(QStringLiteral("X"));
  derived->SetHighlightType(htOptions);
  derived->SetCreatePopup(false);
  derived->SetBounds(100, 20, 65, 65);
  derived->SetParent(board.image);
  board.ShowAndSettle();

  h->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_TRUE(h->Lit());
  EXPECT_FALSE(derived->Lit()) << "entering";

  h->SetPopupActive(true, true);
  EXPECT_FALSE(derived->PopupActive()) << "activation";

  // The derived highlight is lit directly, as if forwarded, so the close below can be seen to
  // leave it lit.
  derived->Perform(CM_MOUSEENTER, 1, 0);
  TCloseAction action = caHide;
  // Closing with a null sender unlights h's group only.
  h->PopupClosed(nullptr, action);
  EXPECT_FALSE(h->Lit());
  EXPECT_TRUE(derived->Lit()) << "closing";

  // Held by a highlight of another class, a panel is free for any title.
  TRadioPanel panel(nullptr);
  derived->SetTitle(QStringLiteral("Y"));
  derived->SetRadioPanel(&panel);
  h->SetRadioPanel(&panel);
  EXPECT_EQ(h->RadioPanel(), &panel) << "sharing a panel";
  h->SetRadioPanel(nullptr);
  // Both highlights let go of the panel before it is destroyed at the end of the scope.
  derived->SetRadioPanel(nullptr);
}

#include "test_board_highlight.moc"
