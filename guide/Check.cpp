#include "Check.h"

#include "Application.h"
#include "AssumedScreen.h"
#include "Commands.h"
#include "HighlightItems.h"
#include "Jpeg.h"
#include "Memo.h"
#include "OffscreenRun.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The smallest screen the guide is made for: a popup must still leave its ring free there.
constexpr int kSmallScreenWidth = 1024;
constexpr int kSmallScreenHeight = 768;
// A real board has a handful of items; a description with thousands is checked for the rest,
// but only this many items' popups (each a window) are opened.
constexpr int kMostPopups = 200;

struct Finding {
  TDescriptionPlace place;
  bool error = true;
  QString message;
};

// The controls that the main window's jumper handlers (app/template.cpp) work on: the jumper
// and its three radio buttons, each bound to the handler that keeps the other in step.
struct JumperControl {
  const char* name;
  const char* className;
  const char* handler;  // the handler its OnClick must name
};
constexpr JumperControl kJumperControls[] = {
    {"PullJumper", "TThreeJumper", "PullJumperClick"},
    {"PullUpRadio", "TRadioButton", "PullRadioClick"},
    {"PullDownRadio", "TRadioButton", "PullRadioClick"},
    {"PullNoRadio", "TRadioButton", "PullRadioClick"},
};
constexpr const char* kJumperHandlers[] = {"PullJumperClick", "PullRadioClick"};

// A rectangle as "x A to B, y C to D" (inclusive pixels).
QString Span(const TRect& r) {
  return QStringLiteral("x %1 to %2, y %3 to %4").arg(r.Left).arg(r.Right - 1).arg(r.Top).arg(r.Bottom - 1);
}

TRect Intersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}
bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// The pixels a highlight's ring paints, relative to the highlight: its box less the outermost
// row and column on each side, where the ellipse's edge lies and nothing is blended.
TRect PaintedBox(int width, int height) { return {1, 1, width - 1, height - 1}; }

// Whether any pixel of area (relative to a width x height highlight) lies on its ellipse,
// measured as the ring renderer measures it.
bool EllipseTouches(int width, int height, const TRect& area) {
  const int maxX = width - 1;
  const int maxY = height - 1;
  if (maxX <= 0 || maxY <= 0) return false;
  for (int y = std::max(0, area.Top); y < std::min(height, area.Bottom); ++y) {
    const float v = static_cast<float>(y) * (2.0f / static_cast<float>(maxY)) - 1.0f;
    for (int x = std::max(0, area.Left); x < std::min(width, area.Right); ++x) {
      const float u = static_cast<float>(x) * (2.0f / static_cast<float>(maxX)) - 1.0f;
      if (u * u + v * v < 1.0f) return true;
    }
  }
  return false;
}

class DescriptionCheck {
 public:
  DescriptionCheck(QString path, const TAssumedFrame& frame) : FPath(std::move(path)), FFrame(frame) {}

  // Returns false when the file cannot be read at all; reason says why. The text is read
  // once (a pipe, a FIFO or standard input as "-" too) and everything works on that.
  bool Run(QString& reason) {
    QByteArray bytes;
    if (!ReadDescriptionBytes(FPath, bytes, reason)) return false;
    TDescriptionSource source;
    source.name = DescriptionSourceName(FPath);
    source.baseDir = DescriptionBaseDir(FPath);
    FSourceName = source.name;
    try {
      source.text = DecodeDescription(bytes, source.name);
      bytes.clear();
      FPlaces = ReadDescriptionPlaces(source);
    } catch (...) {
      ReaderFault(std::current_exception());
      return true;
    }
    Load(source);
    return true;
  }

  const std::vector<Finding>& Findings() const { return FFindings; }

 private:
  void Add(TDescriptionPlace place, bool error, const QString& message) {
    if (place.line <= 0) place = {1, 1};
    // One finding, one line: a quoted text's line breaks and controls become spaces.
    QString text = message;
    for (QChar& c : text) {
      if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    }
    FFindings.push_back({place, error, text});
  }
  void Error(TDescriptionPlace place, const QString& message) { Add(place, true, message); }
  void Warning(TDescriptionPlace place, const QString& message) { Add(place, false, message); }

  const TDescriptionEntryPlaces* Entry(const QString& name) const {
    const auto it = FPlaces.entries.constFind(name.toLower());
    return it == FPlaces.entries.cend() ? nullptr : &*it;
  }
  // The place of a component's property, or of its entry when the property is not stored.
  TDescriptionPlace PlaceOf(const TComponent* c, const char* property = nullptr) const {
    const TDescriptionEntryPlaces* e = Entry(c->Name());
    if (!e) return {1, 1};
    if (property) {
      const auto it = e->properties.constFind(QString::fromLatin1(property).toLower());
      if (it != e->properties.cend()) return *it;
    }
    return e->place;
  }
  QString StoredValue(const TComponent* c, const char* property) const {
    const TDescriptionEntryPlaces* e = Entry(c->Name());
    return e ? e->values.value(QString::fromLatin1(property).toLower()) : QString();
  }

  // A fault the reader reports names its place in the text: "NAME, line L, column C: MESSAGE".
  void ReaderFault(std::exception_ptr error) {
    const QString message = ExceptionMessage(error);
    static const QRegularExpression placed(QStringLiteral("^(\\d+), column (\\d+): (.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString prefix = FSourceName + QStringLiteral(", line ");
    const QRegularExpressionMatch m =
        message.startsWith(prefix) ? placed.match(message.mid(prefix.size())) : QRegularExpressionMatch();
    if (m.hasMatch()) {
      Error({m.captured(1).toInt(), m.captured(2).toInt()}, m.captured(3));
    } else {
      Error(RootPlace("oncreate"), message);
    }
  }

  TDescriptionPlace RootPlace(const char* property = nullptr) const {
    const auto it = FPlaces.entries.constFind(FPlaces.rootName);
    if (it == FPlaces.entries.cend()) return {1, 1};
    if (property) {
      const auto p = it->properties.constFind(QString::fromLatin1(property));
      if (p != it->properties.cend()) return *p;
    }
    return it->place;
  }

  void Load(const TDescriptionSource& source) {
    // The main window's handlers may report through a message box: here it is answered at
    // once (no, cancel, OK) and reported. Its idle work, which OnCreate hands the application,
    // is not taken up; the screen goes back to its own size.
    std::vector<QString> boxes;
    // The lay-out sets the screen and frame it checks for; they go back with the box's answer.
    const TAssumedDisplay display({}, std::nullopt, [&](const QString& text, const QString&, int flags) {
      boxes.push_back(text);
      switch (flags & 0xF) {
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
        case MB_YESNOCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDOK;
      }
    });
    struct RestoreIdle {
      TIdleEvent idle;
      ~RestoreIdle() {
        if (Application) Application->SetOnIdle(idle);
      }
    } restore{Application->OnIdle()};
    try {
      std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(nullptr, source);
      form->AfterConstruction();  // OnCreate, as the program runs it
      Application->SetOnIdle(restore.idle);
      try {
        CheckLoaded(*form);
      } catch (...) {
        Error(RootPlace(), QStringLiteral("the main window failed while laid out: %1")
                               .arg(ExceptionMessage(std::current_exception())));
      }
    } catch (...) {
      ReaderFault(std::current_exception());
    }
    ReportBoxes(boxes);
  }

  // Each text once: a fault in a paint handler would otherwise report at every paint.
  void ReportBoxes(const std::vector<QString>& boxes) {
    constexpr int kMostBoxes = 20;
    QStringList seen;
    for (const QString& text : boxes) {
      if (seen.contains(text)) continue;
      if (seen.size() == kMostBoxes) {
        Error(RootPlace(), QStringLiteral("the main window raised more message boxes than these %1").arg(kMostBoxes));
        break;
      }
      seen << text;
      Error(RootPlace(), QStringLiteral("the main window reports: %1").arg(text));
    }
  }

  void CheckLoaded(TMainForm& form) {
    std::vector<TBoardImage*> boards;
    std::vector<TBoardHighlight*> highlights;
    for (int i = 0; i < form.ComponentCount(); ++i) {
      TComponent* c = form.Components(i);
      if (auto* b = qobject_cast<TBoardImage*>(c)) boards.push_back(b);
      if (auto* h = qobject_cast<TBoardHighlight*>(c)) highlights.push_back(h);
    }
    for (TBoardImage* board : boards) CheckPhotograph(board);
    for (TBoardHighlight* h : highlights) CheckHighlight(h);
    CheckGroups(highlights);
    CheckOverlaps(highlights);
    CheckJumperControls(form);
    CheckLayout(form);
  }

  void CheckPhotograph(TBoardImage* board) {
    TGraphic* graphic = board->Picture()->Graphic();
    const TDescriptionPlace at = PlaceOf(board, "picture");
    if (!graphic || graphic->Empty()) {
      Error(at, QStringLiteral("board image %1 has no photograph").arg(board->Name()));
      return;
    }
    if (!qobject_cast<TJPEGImage*>(graphic)) {
      Error(at, QStringLiteral("the photograph of %1 is a %2, not a JPEG picture").arg(board->Name(), QLatin1String(graphic->metaObject()->className())));
    }
    const QSize declared = DeclaredSize(board);
    if (declared != QSize(graphic->Width(), graphic->Height())) {
      FMisfitBoards.insert(board);
      Error(at, QStringLiteral("the photograph is %1 x %2 pixels, but board image %3 is %4 x %5: the highlights are placed in "
                               "the board image's pixels; give it a photograph of that size, or set its Width and Height "
                               "to the photograph's and place the highlights anew")
                    .arg(graphic->Width())
                    .arg(graphic->Height())
                    .arg(board->Name())
                    .arg(declared.width())
                    .arg(declared.height()));
    }
  }

  static TBoardImage* BoardOf(const TBoardHighlight* h) { return qobject_cast<TBoardImage*>(h->Parent()); }

  // The board image's size as the description declares it (Width, Height), each side the
  // photograph's where it is not stored.
  QSize DeclaredSize(TBoardImage* board) const {
    bool wOk = false;
    bool hOk = false;
    const int width = StoredValue(board, "width").toInt(&wOk);
    const int height = StoredValue(board, "height").toInt(&hOk);
    return {wOk ? width : board->Picture()->Width(), hOk ? height : board->Picture()->Height()};
  }

  void CheckHighlight(TBoardHighlight* h) {
    TBoardImage* board = BoardOf(h);
    if (!board) {
      Error(PlaceOf(h), QStringLiteral("highlight %1 is not on a board image: it shows no ring over the photograph").arg(h->Name()));
      return;
    }
    if (h->PlainTitle().trimmed().isEmpty()) {
      Error(PlaceOf(h, "title"), QStringLiteral("highlight %1 has no title: its popup and its menu entry would be nameless").arg(h->Name()));
    }
    if (!board->Menu()) {
      Error(PlaceOf(h), QStringLiteral("highlight %1 is in no category menu: its board image %2 names no main menu (Menu)")
                            .arg(h->Name(), board->Name()));
    }
    // In the board image's pixels as declared: a photograph of another size is one error of
    // its own (CheckPhotograph), not a ring outside it for every highlight.
    const QSize declared = DeclaredSize(board);
    const int pw = declared.width();
    const int ph = declared.height();
    if (pw <= 0 || ph <= 0) return;
    TRect ring = PaintedBox(h->Width(), h->Height());
    ring = {ring.Left + h->Left(), ring.Top + h->Top(), ring.Right + h->Left(), ring.Bottom + h->Top()};
    if (IsEmpty(ring)) return;
    if (ring.Left < 0 || ring.Top < 0 || ring.Right > pw || ring.Bottom > ph) {
      Error(PlaceOf(h), QStringLiteral("highlight %1 reaches outside the photograph (%2 x %3 pixels): its ring spans %4")
                            .arg(h->Name())
                            .arg(pw)
                            .arg(ph)
                            .arg(Span(ring)));
    }
  }

  // Highlights with one title on one board image are meant as one item: they must agree on
  // kind (or they are two items) and on panel (or the popup shows one of them by chance).
  void CheckGroups(const std::vector<TBoardHighlight*>& highlights) {
    QHash<QString, const TBoardHighlight*> firstByTitle;
    for (size_t i = 0; i < highlights.size(); ++i) {
      TBoardHighlight* h = highlights[i];
      if (!BoardOf(h)) continue;
      const TBoardHighlight* first = nullptr;
      if (!h->Title().isEmpty()) {
        const QString key = TitleKey(h);
        first = firstByTitle.value(key);
        if (!first) firstByTitle.insert(key, h);
      }
      if (first && first->HighlightType() != h->HighlightType()) {
        Error(PlaceOf(h, "highlighttype"), QStringLiteral("highlight %1 has the title '%2' of %3 but another kind: they would be two items")
                                               .arg(h->Name(), h->PlainTitle(), first->Name()));
        continue;
      }
      // The reader's assignment of a panel that another item shows is refused.
      const QString panelName = StoredValue(h, "radiopanel");
      if (!panelName.isEmpty() && (!h->RadioPanel() || h->RadioPanel()->Name().compare(panelName, Qt::CaseInsensitive) != 0)) {
        Error(PlaceOf(h, "radiopanel"), QStringLiteral("panel %1 of highlight %2 is refused: another item's highlight shows it")
                                           .arg(panelName, h->Name()));
        continue;
      }
      if (first && first->RadioPanel() != h->RadioPanel()) {
        Error(PlaceOf(h, "radiopanel"), QStringLiteral("highlight %1 is linked with %2 (same title and kind) but shows panel %3, not %4")
                                           .arg(h->Name(), first->Name(),
                                                h->RadioPanel() ? h->RadioPanel()->Name() : QStringLiteral("none"),
                                                first->RadioPanel() ? first->RadioPanel()->Name() : QStringLiteral("none")));
      }
    }
  }

  static QString TitleKey(const TBoardHighlight* h) {
    return QString::number(reinterpret_cast<quintptr>(h->Parent()), 16) + QLatin1Char('/') + h->Title();
  }

  // The pointer lights the highlight whose box it is in: boxes of two items must not overlap.
  void CheckOverlaps(const std::vector<TBoardHighlight*>& highlights) {
    for (size_t i = 0; i < highlights.size(); ++i) {
      const TBoardHighlight* h = highlights[i];
      if (!BoardOf(h)) continue;
      const TRect a = Bounds(h->Left(), h->Top(), h->Width(), h->Height());
      for (size_t j = 0; j < i; ++j) {
        const TBoardHighlight* other = highlights[j];
        if (other->Parent() != h->Parent() || h->LinkedWith(other)) continue;
        const TRect overlap = Intersection(a, Bounds(other->Left(), other->Top(), other->Width(), other->Height()));
        if (IsEmpty(overlap)) continue;
        Error(PlaceOf(h), QStringLiteral("the ring of %1 ('%2') overlaps the ring of %3 ('%4'), another item, at %5: the "
                                         "pointer there is over two items at once")
                              .arg(h->Name(), h->PlainTitle(), other->Name(), other->PlainTitle(), Span(overlap)));
        break;  // the first one is enough to mend; a pile of highlights would give a pile of pairs
      }
    }
  }

  void CheckJumperControls(TMainForm& form) {
    // Each named control as the handlers find it: present, of the class they expect.
    std::vector<const JumperControl*> present;
    std::vector<const JumperControl*> missing;
    for (const JumperControl& c : kJumperControls) {
      TComponent* found = form.FindComponent(QString::fromLatin1(c.name));
      (found ? present : missing).push_back(&c);
      if (!found) continue;
      const QString bound = StoredValue(found, "onclick");
      if (bound.compare(QLatin1String(c.handler), Qt::CaseInsensitive) != 0) {
        Error(PlaceOf(found, "onclick"), QStringLiteral("%1 is not bound to %2 (OnClick): it and the %3 would not move together")
                                             .arg(found->Name(), QLatin1String(c.handler),
                                                  QLatin1String(qstrcmp(c.className, "TThreeJumper") == 0 ? "radio buttons" : "jumper")));
      }
    }
    // A bound handler with nothing to work on, or a set of controls with one missing.
    TDescriptionPlace anchor{};
    QString anchorWhat;
    if (!present.empty()) {
      anchor = PlaceOf(form.FindComponent(QString::fromLatin1(present.front()->name)));
      anchorWhat = QString::fromLatin1(present.front()->name);
    } else {
      for (const TDescriptionEntryPlaces& e : FPlaces.entries) {
        for (auto it = e.values.cbegin(); it != e.values.cend(); ++it) {
          if (!it.key().startsWith(QLatin1String("on"))) continue;
          for (const char* handler : kJumperHandlers) {
            if (it.value().compare(QLatin1String(handler), Qt::CaseInsensitive) == 0 &&
                (anchor.line == 0 || e.properties.value(it.key()).line < anchor.line)) {
              anchor = e.properties.value(it.key());
              anchorWhat = it.value();
            }
          }
        }
      }
    }
    if (anchor.line > 0) {
      for (const JumperControl* c : missing) {
        Error(anchor, QStringLiteral("the main window's jumper handlers look for %1 %2, which the description lacks (beside %3)")
                          .arg(QLatin1String(qstrcmp(c->className, "TThreeJumper") == 0 ? "jumper" : "radio button"),
                               QLatin1String(c->name), anchorWhat));
      }
    }
    // The other way round: a jumper or radio button that no handler looks for.
    for (int i = 0; i < form.ComponentCount(); ++i) {
      TComponent* c = form.Components(i);
      if (!c->ClassNameIs("TThreeJumper") && !c->ClassNameIs("TRadioButton")) continue;
      const bool known = std::any_of(std::begin(kJumperControls), std::end(kJumperControls), [&](const JumperControl& k) {
        return c->Name().compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
      });
      if (known) continue;
      Error(PlaceOf(c), QStringLiteral("%1 %2 is none that the main window's handlers look for (PullJumper, PullUpRadio, "
                                       "PullDownRadio, PullNoRadio): it would move nothing")
                            .arg(QLatin1String(c->ClassNameIs("TThreeJumper") ? "jumper" : "radio button"),
                                 c->Name()));
    }
  }

  // The main window maximised on a small screen, painted once (the board image centres
  // itself and the highlights make their menu entries), then each item's popup opened as
  // the pointer opens it: placed and clamped by the program's own code. Every window is in
  // the window manager's frame: the title bar moves the photograph down, and makes a popup's
  // outer frame, which the program keeps on the screen, taller.
  void CheckLayout(TMainForm& form) {
    SetAssumedScreenSize({kSmallScreenWidth, kSmallScreenHeight});
    SetAssumedFrame(FFrame);
    if (form.Frame()) form.Frame()->SetAssumedMaximised(true);
    form.SetWindowState(wsNormal);
    form.SetBounds(0, 0, kSmallScreenWidth, kSmallScreenHeight);
    form.Show();
    SettlePendingMessages();
    int popups = 0;
    // Each item once, from its first highlight that opens a popup on a board image.
    for (const THighlightItem& item : HighlightItems(&form)) {
      TBoardHighlight* h = nullptr;
      for (TBoardHighlight* member : item.members) {
        if (BoardOf(member) && member->CreatePopup() && BoardOf(member)->InitialPosRecorded()) {
          h = member;
          break;
        }
      }
      if (!h) continue;
      if (++popups > kMostPopups) {
        Warning(PlaceOf(h), QStringLiteral("more than %1 items: the popups from %2 on were not laid out").arg(kMostPopups).arg(h->Name()));
        break;
      }
      TBoardImage* board = BoardOf(h);
      if (board->Menu() && !h->Title().isEmpty() && h->Prepared() && !FindMenuEntry(board->Menu()->Items(), h->Title())) {
        Error(PlaceOf(h, "title"), QStringLiteral("highlight %1 got no entry in a category menu").arg(h->Name()));
      }
      h->ShowPopup();
      SettlePendingMessages();
      TPopupForm* popup = h->Popup();
      if (!popup) continue;
      // Laid out around a photograph of the wrong size, a popup's place tells nothing of the
      // right one: that fault is said once, at the photograph.
      if (!FMisfitBoards.contains(board)) CheckPopupPlace(popup, h, item.members);
      CheckPopupText(popup, h);
    }
  }

  static bool FindMenuEntry(TMenuItem* item, const QString& caption) {
    for (int i = 0; i < item->Count(); ++i) {
      TMenuItem* sub = item->Items(i);
      for (int j = 0; j < sub->Count(); ++j) {
        if (sub->Items(j)->Caption() == caption) return true;
      }
    }
    return false;
  }

  // members: the highlight's linked group, itself included.
  void CheckPopupPlace(TPopupForm* popup, TBoardHighlight* h, const std::vector<TBoardHighlight*>& members) {
    const TRect outer = Bounds(popup->Left(), popup->Top(), popup->Width(), popup->Height());
    for (const TBoardHighlight* member : members) {
      const TPoint origin = member->ClientToScreen({0, 0});
      const TRect local{outer.Left - origin.X, outer.Top - origin.Y, outer.Right - origin.X, outer.Bottom - origin.Y};
      const TRect covered = Intersection(local, PaintedBox(member->Width(), member->Height()));
      if (IsEmpty(covered) || !EllipseTouches(member->Width(), member->Height(), covered)) continue;
      const TRect onScreen{covered.Left + origin.X, covered.Top + origin.Y, covered.Right + origin.X, covered.Bottom + origin.Y};
      Error(PlaceOf(h->RadioPanel() ? static_cast<TComponent*>(h->RadioPanel()) : h, "left"),
            QStringLiteral("on a %1 x %2 screen the popup of %3 (placed at %4, its frame included) covers its own ring%5 at %6")
                .arg(kSmallScreenWidth)
                .arg(kSmallScreenHeight)
                .arg(h->Name(), Span(outer), member == h ? QString() : QStringLiteral(" on %1").arg(member->Name()),
                     Span(onScreen)));
    }
  }

  void CheckPopupText(TPopupForm* popup, TBoardHighlight* h) {
    auto* memo = qobject_cast<TMemo*>(popup->FindComponent(QStringLiteral("StatusMemo")));
    if (!memo || !memo->Editor()) return;
    const QScrollBar* bar = memo->Editor()->verticalScrollBar();
    if (!bar || bar->maximum() <= 0) return;
    TRadioPanel* panel = h->RadioPanel();
    const TComponent* at = panel ? static_cast<TComponent*>(panel) : h;
    TTextBoxFinding finding{h->Name(), memo->Height(), {}, 0, 0};
    if (panel) {
      // The box's height that shows the whole text, found by the program's own lay-out: the
      // panel's MemoHeight grows the box by as many pixels.
      const int shown = memo->Height();
      const int needed = HeightShowingAll(memo, bar);
      if (needed > shown) {
        finding.panel = panel->Name();
        finding.fittingMemoHeight = panel->MemoHeight() + needed - shown;
        finding.memoHeight = panel->MemoHeight();
      }
    }
    Warning(PlaceOf(at, "lines"), TextBoxMessage(finding));
  }

  // The least height of memo at which its text needs no scroll bar, or 0 when even a very
  // tall box needs one. The memo is given back its height.
  static int HeightShowingAll(TMemo* memo, const QScrollBar* bar) {
    const int shown = memo->Height();
    const auto scrolls = [&](int height) {
      memo->SetHeight(height);
      QCoreApplication::sendPostedEvents();
      return bar->maximum() > 0;
    };
    constexpr int kTallest = 4096;
    int low = shown;  // scrolls
    int high = kTallest;
    if (scrolls(high)) high = 0;
    while (high && high - low > 1) {
      const int middle = low + (high - low) / 2;
      (scrolls(middle) ? low : high) = middle;
    }
    memo->SetHeight(shown);
    QCoreApplication::sendPostedEvents();
    return high;
  }

  QString FPath;
  TAssumedFrame FFrame;
  QString FSourceName;  // as the reader names the text in its faults
  TDescriptionPlaces FPlaces;
  QSet<const TBoardImage*> FMisfitBoards;  // whose photograph is of another size than declared
  std::vector<Finding> FFindings;
};

}  // namespace

QString TextBoxMessage(const TTextBoxFinding& f) {
  const QString mend = f.panel.isEmpty()
                           ? QString()
                           : QStringLiteral("; MemoHeight = %1 on %2 shows it whole (now %3)")
                                 .arg(f.fittingMemoHeight)
                                 .arg(f.panel)
                                 .arg(f.memoHeight);
  return QStringLiteral(
             "the text of %1's popup is longer than its box (%2 pixels high) shows: "
             "it can be read only by scrolling%3")
      .arg(f.highlight)
      .arg(f.boxHeight)
      .arg(mend);
}

std::optional<TTextBoxFinding> ReadTextBoxMessage(const QString& message) {
  static const QRegularExpression said(QStringLiteral(
      "^the text of (\\S+)'s popup is longer than its box \\((-?\\d+) pixels high\\) shows: "
      "it can be read only by scrolling(?:; MemoHeight = (-?\\d+) on (\\S+) shows it whole \\(now "
      "(-?\\d+)\\))?$"));
  const QRegularExpressionMatch m = said.match(message);
  if (!m.hasMatch()) return std::nullopt;
  return TTextBoxFinding{m.captured(1), m.captured(2).toInt(), m.captured(4), m.captured(3).toInt(),
                         m.captured(5).toInt()};
}

QString CheckUsage() {
  return QStringLiteral(
      "Usage: qx8840-guide check [--strict] [--frame FRAME] FILE...\n"
      "Checks each board description FILE (- for standard input) with the program's own reader\n"
      "and components, as on a %1 x %2 screen, and reports every problem on a line of its own as\n"
      "FILE:LINE:COLUMN: error|warning: message, then a summary line.\n"
      "\n"
      "  --strict               fail on warnings too\n"
      "%3"
      "  -h, --help             show this help and end\n"
      "\n"
      "Exit status: 0 no errors (warnings alone pass, but with --strict); 1 errors (or warnings\n"
      "with --strict), or a report that could not be written; 2 a file that could not be read,\n"
      "or wrong arguments.\n")
      .arg(kSmallScreenWidth)
      .arg(kSmallScreenHeight)
      .arg(FrameUsage());
}

int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err) {
  bool strict = false;
  TAssumedFrame frame = DefaultFrame();
  QStringList files;
  bool options = true;
  const auto usageFault = [&err](const QString& fault) {
    err << "qx8840-guide check: " << fault << "\nTry 'qx8840-guide check --help' for more information.\n";
    return 2;
  };
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (options && a == QLatin1String("--")) {
      options = false;
    } else if (options && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
      out << CheckUsage();
      return 0;
    } else if (options && a == QLatin1String("--strict")) {
      strict = true;
    } else if (options && (a == QLatin1String("--frame") || a.startsWith(QLatin1String("--frame=")))) {
      if (a == QLatin1String("--frame") && i + 1 >= args.size()) return usageFault(QStringLiteral("--frame needs a value"));
      const QString value = a == QLatin1String("--frame") ? args[++i] : a.mid(8);
      if (const QString fault = ParseFrame(value, frame); !fault.isEmpty()) return usageFault(fault);
    } else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      return usageFault(QStringLiteral("unknown option '%1'").arg(a));
    } else {
      files << a;
    }
  }
  if (files.isEmpty()) return usageFault(QStringLiteral("no description given"));
  if (files.count(QStringLiteral("-")) > 1) return usageFault(QStringLiteral("standard input (-) given more than once"));

  const TOffscreenRun run;

  int errors = 0;
  int warnings = 0;
  int unreadable = 0;
  for (const QString& path : files) {
    DescriptionCheck check(path, frame);
    QString reason;
    bool read = false;
    try {
      read = check.Run(reason);
    } catch (...) {
      read = false;
      reason = ExceptionMessage(std::current_exception());
    }
    if (!read) {
      ++unreadable;
      out << path << ": error: cannot be read: " << reason << "\n";
      continue;
    }
    for (const Finding& f : check.Findings()) {
      out << path << ':' << f.place.line << ':' << f.place.column << ": " << (f.error ? "error" : "warning") << ": "
          << f.message << "\n";
      ++(f.error ? errors : warnings);
    }
  }
  out << files.size() << (files.size() == 1 ? " description" : " descriptions") << " checked: " << errors
      << (errors == 1 ? " error, " : " errors, ") << warnings << (warnings == 1 ? " warning" : " warnings");
  if (unreadable) out << ", " << unreadable << " unreadable";
  out << "\n";
  out.flush();
  if (unreadable) return 2;
  if (errors || (strict && warnings)) return 1;
  return 0;
}
