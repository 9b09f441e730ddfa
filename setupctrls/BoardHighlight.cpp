#include "BoardHighlight.h"

#include "BoardImage.h"
#include "PopupForm.h"
#include "RadioPanel.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

struct TypeLook {
  TColor color;
  float idle;
  float lit;
  float focus;
};

// By ordinal of THighlightType.
constexpr TypeLook kLooks[] = {
    {clBlue, 0.25f, 0.5f, 1.0f},    // htOptions: information only
    {clYellow, 0.5f, 0.75f, 1.0f},  // htSettings: jumpers and switches
    {clRed, 0.5f, 0.75f, 1.0f},     // htCalibration: needs the hardware
};

bool IsIdentStart(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

bool IsIdentChar(QChar c) {
  const char16_t u = c.unicode();
  return IsIdentStart(c) || (u >= u'0' && u <= u'9');
}

bool IsIdentifier(const QString& s) {
  if (s.isEmpty() || !IsIdentStart(s.front())) return false;
  return std::all_of(s.begin() + 1, s.end(), IsIdentChar);
}

// One channel blended towards the ring colour, rounded half to even and kept in a byte.
// Adding and taking away 2^23 rounds a float in [0, 2^23) to an integer in the default
// rounding mode, exactly as std::nearbyint does there, without a library call per channel.
inline uchar Blend(float b, uchar pixel, float a, uchar ring) {
  constexpr float kRound = 8388608.0f;
  const float blended =
      std::clamp(b * static_cast<float>(pixel) + a * static_cast<float>(ring), 0.0f, 255.0f);
  return static_cast<uchar>((blended + kRound) - kRound);
}

}  // namespace

TBoardHighlight::TBoardHighlight(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FIdleImage(std::make_unique<TBitmap>()),
      FFocusImage(std::make_unique<TBitmap>()),
      FLitImage(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 65, 65);
  FCreatePopup = true;
  FHighlightType = htOptions;
  SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() = default;

void TBoardHighlight::SetHighlightType(THighlightType value) {
  if (value == FHighlightType) return;
  FHighlightType = value;
  const TypeLook& look = kLooks[std::min<size_t>(value, std::size(kLooks) - 1)];
  FRingColor = look.color;
  FIdleStrength = look.idle;
  FLitStrength = look.lit;
  FFocusStrength = look.focus;
  Invalidate();
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* value) {
  if (value == FRadioPanel) return;
  if (!value) {
    FRadioPanel = nullptr;
    return;
  }
  // A panel may be shared only within a linked group; the first other highlight holding it
  // outside the group refuses the assignment. A designer's user is told why, except while a
  // description is read: the check reports such a text.
  TWinControl* parent = Parent();
  if (parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (c == this || !c->ClassNameIs("TBoardHighlight")) continue;
      auto* other = static_cast<TBoardHighlight*>(c);
      if (other->FRadioPanel != value) continue;
      if (other->FTitle != FTitle || other->FHighlightType != FHighlightType) {
        if (IsDesigning() && !IsLoading() && Application) {
          Application->MessageBox(value->Name() + QStringLiteral(" has already been assigned to ") +
                                      other->Name() + QStringLiteral("."),
                                  QStringLiteral("Error"), MB_OK | MB_ICONERROR);
        }
        return;
      }
    }
  }
  FRadioPanel = value;
  if (!IsDesigning() || IsLoading() || !parent) return;
  // In the designer, the other highlights of the group are offered the same panel; the count
  // is taken first, as a box's answer changes no child list.
  const int n = parent->ControlCount();
  for (int i = 0; i < n && i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->ClassNameIs("TBoardHighlight")) continue;
    auto* other = static_cast<TBoardHighlight*>(c);
    if (other->FTitle != FTitle || other->FHighlightType != FHighlightType) continue;
    if (other->FRadioPanel == value) continue;
    const QString question =
        Name() + QStringLiteral("'s RadioPanel property changed. Synchronize linked component ") +
        other->Name() + QStringLiteral("?");
    if (Application && Application->MessageBox(question, QStringLiteral("Confirm"),
                                               MB_YESNO | MB_ICONQUESTION) == IDYES) {
      other->FRadioPanel = value;
    }
  }
}

void TBoardHighlight::SetTitle(const QString& value) {
  if (value == FTitle) return;
  FTitle = value;
  FPlainTitle = StripAmpersands(value);
  FTitleIdent = MakeIdentifier(value);
}

QString TBoardHighlight::StripAmpersands(const QString& value) {
  QString result = value;
  result.remove(QLatin1Char('&'));
  return result;
}

QString TBoardHighlight::MakeIdentifier(const QString& value) {
  if (value.isEmpty() || IsIdentifier(value)) return value;
  qsizetype start = 0;
  while (start < value.size() && !IsIdentStart(value[start])) ++start;
  if (start == value.size()) return {};
  QString result(value[start]);
  for (qsizetype i = start + 1; i < value.size(); ++i) {
    if (IsIdentChar(value[i])) result += value[i];
  }
  return result;
}

void TBoardHighlight::RenderRing(TBitmap& image, float strength, TColor color, bool whiteCore) {
  RenderRings({{&image, strength, whiteCore}}, color);
}

void TBoardHighlight::RenderRings(const std::vector<RingPass>& passes, TColor color) {
  if (passes.empty()) return;
  const int width = passes.front().image->Width();
  const int height = passes.front().image->Height();
  for (const RingPass& pass : passes) {
    if (pass.image->Width() != width || pass.image->Height() != height) return;
  }
  const int maxX = width - 1;
  const int maxY = height - 1;
  // One pixel wide or high has no ellipse to normalise against: the photograph stays as is.
  if (maxX <= 0 || maxY <= 0) return;
  const uchar ringR = color & 0xFF;
  const uchar ringG = (color >> 8) & 0xFF;
  const uchar ringB = (color >> 16) & 0xFF;
  const float sx = 2.0f / static_cast<float>(maxX);
  const float sy = 2.0f / static_cast<float>(maxY);
  std::vector<float> uu(width);
  for (int x = 0; x <= maxX; ++x) {
    const float u = static_cast<float>(x) * sx - 1.0f;
    uu[x] = u * u;
  }
  std::vector<uchar*> rows(passes.size());
  for (int y = 0; y <= maxY; ++y) {
    for (size_t i = 0; i < passes.size(); ++i) rows[i] = passes[i].image->ScanLine(y);
    const float v = static_cast<float>(y) * sy - 1.0f;
    const float vv = v * v;
    for (int x = 0; x <= maxX; ++x) {
      const float d = uu[x] + vv;
      if (d >= 1.0f) continue;
      const bool flat = d < 0.5929f;
      const float weight = flat ? 0.16f : 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
      for (size_t i = 0; i < passes.size(); ++i) {
        uchar* px = rows[i] + 4 * x;  // blue, green, red, unused
        float w = weight;
        if (passes[i].whiteCore && !flat) {
          w = 2.0f * w;
          if (w > 1.0f) {
            px[0] = px[1] = px[2] = 255;
            w = 2.0f - w;
          }
        }
        const float a = w * passes[i].strength;
        const float b = 1.0f - a;
        px[0] = Blend(b, px[0], a, ringB);
        px[1] = Blend(b, px[1], a, ringG);
        px[2] = Blend(b, px[2], a, ringR);
      }
    }
  }
}

// The photograph beneath is drawn afresh from the board image's picture, as its Paint draws
// it, rather than read back from the painter's device: a paint may expose only part of the
// highlight, and a window's backing store is no surface to read from.
void TBoardHighlight::BuildImages() {
  const int w = std::max(0, Width());
  const int h = std::max(0, Height());
  FIdleImage->SetSize(w, h);
  if (w > 0 && h > 0) {
    TCanvas& canvas = FIdleImage->Canvas();
    TWinControl* parent = Parent();
    // Where the picture does not cover, the parent shows its background colour.
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = parent ? parent->Color() : clBlack;
    canvas.FillRect(Rect(0, 0, w, h));
    if (auto* board = qobject_cast<TBoardImage*>(parent)) {
      TRect r = board->PictureRect();
      r.Left -= Left();
      r.Right -= Left();
      r.Top -= Top();
      r.Bottom -= Top();
      canvas.StretchDraw(r, board->Picture()->Graphic());
    }
  }
  FFocusImage->Assign(FIdleImage.get());
  FLitImage->Assign(FIdleImage.get());
  RenderRings({{FIdleImage.get(), FIdleStrength, false}}, FRingColor);
  FPendingRings = PendingRings{true, FFocusStrength, FLitStrength, FRingColor};
}

void TBoardHighlight::RenderPendingRings() const {
  if (!FPendingRings.pending) return;
  FPendingRings.pending = false;
  RenderRings({{FFocusImage.get(), FPendingRings.focusStrength, true},
               {FLitImage.get(), FPendingRings.litStrength, false}},
              FPendingRings.color);
}

void TBoardHighlight::Prepare() {
  BuildImages();
  if (OnBoardImage()) {
    FMainMenu = static_cast<TBoardImage*>(Parent())->Menu();
    AddToMenu();
  } else {
    FMainMenu = nullptr;
  }
}

void TBoardHighlight::Paint() {
  if (IsDesigning()) {
    BuildImages();
  } else if (!FPrepared) {
    // Marked first: should the menu entry fail, the failure is reported once, not at every
    // paint.
    FPrepared = true;
    Prepare();
  }
  TBitmap* image = FIdleImage.get();
  if (FLit && FPopupActive) {
    image = FocusImage();
  } else if (FLit || FPopupActive) {
    image = LitImage();
  }
  Canvas().Draw(0, 0, image);
}

std::vector<QPointer<TBoardHighlight>> TBoardHighlight::LinkedMembers(bool includeSelf) {
  std::vector<QPointer<TBoardHighlight>> members;
  if (!OnBoardImage()) return members;
  TWinControl* parent = Parent();
  const int n = parent->ControlCount();
  for (int i = 0; i < n; ++i) {
    TControl* c = parent->Controls(i);
    if (!c->ClassNameIs("TBoardHighlight")) continue;
    auto* member = static_cast<TBoardHighlight*>(c);
    if ((includeSelf || member != this) && LinkedWith(member)) members.emplace_back(member);
  }
  return members;
}

// The highlight answers the notification itself and does not pass it on to the board
// image: the forwarded copies (WParam 1) and the tour's and menu's calls are no pointer
// movement over the parent, and nothing above the highlight acts on them.
void TBoardHighlight::CMMouseEnter(TMessage& message) {
  if (FLit) return;
  FLit = true;
  Invalidate();
  if (FCreatePopup) ShowPopup();
  if (message.WParam != 1) {
    for (const auto& member : LinkedMembers(true)) {
      if (member) member->Perform(CM_MOUSEENTER, 1, 0);
    }
  }
}

void TBoardHighlight::CMMouseLeave(TMessage& message) {
  if (!FLit) return;
  if (FPopup && !FPinned) {
    const QPoint pos = QCursor::pos();
    const TRect outer = Bounds(FPopup->Left(), FPopup->Top(), FPopup->Width(), FPopup->Height());
    if (FPopup->Showing() && PtInRect(outer, {pos.x(), pos.y()})) {
      FPopup->SetCloseOnLeave(true);
      Pin();
    } else {
      FPopup->Close();
    }
  }
  if (message.WParam != 1) {
    for (const auto& member : LinkedMembers(true)) {
      if (member) member->Perform(CM_MOUSELEAVE, 1, 0);
    }
  }
}

void TBoardHighlight::Click() {
  TGraphicControl::Click();
  Pin();
}

// Only a shown popup is pinned: a click on a ring whose popup was closed under a still pointer
// (Done, Escape, the checked menu entry) would otherwise check the entry of a hidden popup.
void TBoardHighlight::Pin() {
  if (FPopup && FPopup->Visible()) {
    FPinned = true;
    SetMenuCheck(true);
  }
  // The members are taken before any focusing: activation brings them to the front and so
  // reorders the very child list being walked.
  for (const auto& member : LinkedMembers(true)) {
    if (member) member->PinAndFocus();
  }
}

void TBoardHighlight::PinAndFocus() {
  if (!FPopup || !FPopup->Visible()) return;
  FPinned = true;
  SetMenuCheck(true);
  FPopup->Show();
}

void TBoardHighlight::SetPopupActive(bool value, bool propagate) {
  FPopupActive = value;
  BringToFront();
  Invalidate();
  if (!propagate || !OnBoardImage()) return;
  TWinControl* parent = Parent();
  // Each member handled moves to the end of the list, so the index stays and the end comes
  // one closer.
  int i = 0;
  int n = parent->ControlCount();
  while (i < n && i < parent->ControlCount()) {
    TControl* c = parent->Controls(i);
    auto* member = c->ClassNameIs("TBoardHighlight") ? static_cast<TBoardHighlight*>(c) : nullptr;
    if (member && member != this && LinkedWith(member)) {
      member->SetPopupActive(value, false);
      --n;
    } else {
      ++i;
    }
  }
}

void TBoardHighlight::Unlight() {
  FLit = false;
  Invalidate();
}

bool TBoardHighlight::LinkedWith(const TBoardHighlight* other) const {
  return other && other->Parent() == Parent() && other->FTitle == FTitle &&
         other->FHighlightType == FHighlightType;
}

bool TBoardHighlight::OnBoardImage() const {
  return Parent() && Parent()->ClassNameIs("TBoardImage");
}
