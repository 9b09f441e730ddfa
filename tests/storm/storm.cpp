// The event storm: the real main window, built from the real description, driven by a long
// run of pointer moves, clicks, double-clicks, keys, menu choices, activation changes, tours
// and resizes drawn from a seeded generator. After every step the program's invariants are
// checked; the first one broken ends the run with the seed and step that replay it.
//
//   storm [--seed S] [--steps N] [--x11] [--trace]
//
// Without --seed a seed is drawn and printed. Offscreen (the default platform here) the
// pointer is Qt's cursor and clicks and keys are Qt input events on the widget under it;
// with --x11 (on a real X display) they are real X events made by xdotool.
#include "FormActivation.h"
#include "MouseTracking.h"
#include "PopupForm.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace {

struct Options {
  std::uint64_t seed = 0;
  bool seeded = false;
  long steps = 2000;
  bool x11 = false;
  bool trace = false;
};

std::string Str(const QString& s) { return s.toStdString(); }

std::string Where(const QPoint& p) {
  return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
}

// Qt's own complaints are faults of ours too; the few a platform plugin makes about itself
// are not.
std::vector<std::string> gQtWarnings;
void RecordQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The offscreen plugin's notes on what it cannot do (raise, propagateSizeHints, ...).
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  gQtWarnings.push_back(Str(text));
}

// The pointer, the buttons and the keys: Qt's input offscreen, real X events under --x11.
class Input {
 public:
  explicit Input(bool x11) : FX11(x11) {}

  // The pointer stays on the screen, as a real one does.
  QPoint MoveTo(const QPoint& to) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint p(std::clamp(to.x(), screen.left(), screen.right()),
                   std::clamp(to.y(), screen.top(), screen.bottom()));
    if (FX11) {
      Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
               QString::number(p.y())});
    } else {
      QCursor::setPos(p);
    }
    return p;
  }

  // A click (or double-click) at p: the pointer goes there first.
  // The menu bar and its drop-down menus are Qt's own; the storm reaches the menus through
  // their entries, so a click never lands there (it would open File and choose Exit).
  static bool OnMenu(QWidget* w) {
    for (; w; w = w->parentWidget()) {
      if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) return true;
    }
    return false;
  }

  void Click(const QPoint& to, bool twice) {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    const QPoint p = MoveTo(to);
    if (OnMenu(QApplication::widgetAt(p))) return;
    if (FX11) {
      QStringList args{QStringLiteral("click")};
      if (twice) args << QStringLiteral("--repeat") << QStringLiteral("2") << QStringLiteral("--delay")
                      << QStringLiteral("40");
      args << QStringLiteral("1");
      Xdotool(args);
      return;
    }
    QWidget* target = QApplication::widgetAt(p);
    if (!target) return;
    const QPoint local = target->mapFromGlobal(p);
    QPointer<QWidget> guard(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    if (twice && guard) {
      QTest::mouseDClick(target, Qt::LeftButton, {}, local);
      if (guard) QTest::mouseRelease(target, Qt::LeftButton, {}, local);  // mouseDClick sends none
    }
  }

  void Key(Qt::Key key) {
    if (FX11) {
      Xdotool({QStringLiteral("key"), key == Qt::Key_Escape ? QStringLiteral("Escape")
                                                            : QStringLiteral("Return")});
      return;
    }
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (target) QTest::keyClick(target, key);
  }

  bool X11() const { return FX11; }

 private:
  static void Xdotool(const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); }
  bool FX11;
};

class Storm;
// One kind of step. Run returns what it did, or nothing when it does not apply now (another
// kind is drawn instead).
struct Action {
  const char* name;
  int weight;
  std::function<std::optional<std::string>(Storm&)> run;
};

class Storm {
 public:
  Storm(const Options& options, TMainForm* form)
      : FOptions(options), FRng(options.seed), FInput(options.x11), FForm(form) {}

  int Run(const std::vector<Action>& actions);

  // --- what the actions use ---
  std::mt19937_64& Rng() { return FRng; }
  Input& In() { return FInput; }
  TMainForm* Form() const { return FForm; }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(FRng)); }
  template <typename T>
  T* Pick(const std::vector<T*>& from) {
    return from.empty() ? nullptr : from[Below(static_cast<int>(from.size()))];
  }
  QPoint PointIn(const QRect& r) {
    return {r.left() + Below(std::max(1, r.width())), r.top() + Below(std::max(1, r.height()))};
  }
  static QRect ScreenRect(const TControl* c) {
    const TPoint origin = c->ClientToScreen({0, 0});
    return {origin.X, origin.Y, c->Width(), c->Height()};
  }
  static QRect Outer(const TForm* f) { return {f->Left(), f->Top(), f->Width(), f->Height()}; }

  std::vector<TBoardHighlight*> Highlights() const;
  std::vector<TPopupForm*> ShownPopups() const;
  std::vector<TForm*> ShownForms() const;
  std::vector<TMenuItem*> CategoryEntries() const;
  // A shown form of the supporter's (help, technical support), or nullptr.
  TForm* Shown(TForm* form) const { return form && form->Showing() ? form : nullptr; }
  // A shown push button of a form whose caption, without its "&", is the one given.
  static TButtonControl* ButtonOf(TForm* form, const QString& caption);

  // Lets the program answer everything that is queued, as the loop would before it blocks.
  void Settle();

 private:
  void Check();
  void Expect(bool ok, const char* invariant, const std::string& detail);
  [[noreturn]] void Fail(const char* invariant, const std::string& detail);
  void CheckGroups();
  void CheckMenus();
  void CheckJumper();
  void CheckActivation();
  void CheckPointer();

  Options FOptions;
  std::mt19937_64 FRng;
  Input FInput;
  TMainForm* FForm;
  long FStep = 0;
  long FChecks = 0;
  std::string FAction;
  std::deque<std::string> FRecent;
  std::map<TPopupForm*, bool> FPlaced;  // popups whose placement was checked on their first show
};

std::vector<TBoardHighlight*> Storm::Highlights() const {
  std::vector<TBoardHighlight*> out;
  TBoardImage* board = FForm->BoardImage1;
  for (int i = 0; i < board->ControlCount(); ++i) {
    if (auto* h = qobject_cast<TBoardHighlight*>(board->Controls(i))) out.push_back(h);
  }
  return out;
}

std::vector<TPopupForm*> Storm::ShownPopups() const {
  std::vector<TPopupForm*> out;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    auto* p = qobject_cast<TPopupForm*>(Screen->Forms(i));
    if (p && p->Showing()) out.push_back(p);
  }
  return out;
}

std::vector<TForm*> Storm::ShownForms() const {
  std::vector<TForm*> out;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    if (Screen->Forms(i)->Showing()) out.push_back(Screen->Forms(i));
  }
  return out;
}

std::vector<TMenuItem*> Storm::CategoryEntries() const {
  std::vector<TMenuItem*> out;
  TMenuItem* bar = FForm->MainMenu1->Items();
  for (int i = 0; i < bar->Count(); ++i) {
    TMenuItem* top = bar->Items(i);
    if (top->Caption() != QLatin1String("&Settings") && top->Caption() != QLatin1String("&Options") &&
        top->Caption() != QLatin1String("&Calibration"))
      continue;
    for (int k = 0; k < top->Count(); ++k) out.push_back(top->Items(k));
  }
  return out;
}

TButtonControl* Storm::ButtonOf(TForm* form, const QString& caption) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* b = qobject_cast<TButtonControl*>(form->Components(i));
    if (b && StripHotkey(b->Caption()) == caption && b->Showing()) return b;
  }
  return nullptr;
}

void Storm::Settle() {
  const int rounds = FInput.X11() ? 4 : 3;
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // What the loop does each time its queue runs empty.
    Guarded([] { UpdateMouseControl(); });
    Application->DoIdle();
    if (FInput.X11()) {
      // Real X events come back over the wire: give them time to arrive.
      QEventLoop loop;
      QTimer::singleShot(8, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
}

void Storm::Fail(const char* invariant, const std::string& detail) {
  std::fflush(stdout);
  std::fprintf(stderr, "\nstorm: FAILED at step %ld of seed %llu: %s\n  invariant: %s\n  %s\n", FStep,
               static_cast<unsigned long long>(FOptions.seed), FAction.c_str(), invariant,
               detail.c_str());
  std::fprintf(stderr, "  the steps before it:\n");
  for (const std::string& line : FRecent) std::fprintf(stderr, "    %s\n", line.c_str());
  std::fprintf(stderr, "  replay: storm --seed %llu --steps %ld%s\n",
               static_cast<unsigned long long>(FOptions.seed), FStep, FOptions.x11 ? " --x11" : "");
  std::fflush(stderr);
  // On a real display the screen at the moment of failure is worth keeping.
  const QString shot = qEnvironmentVariable("STORM_FAILURE_SHOT");
  if (FOptions.x11 && !shot.isEmpty())
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
  std::_Exit(1);
}

void Storm::Expect(bool ok, const char* invariant, const std::string& detail) {
  ++FChecks;
  if (!ok) Fail(invariant, detail);
}

// One popup per linked group, and one window per caption and tag: the second would be a
// second popup for a group that already has one.
void Storm::CheckGroups() {
  std::map<std::pair<QString, int>, std::vector<TBoardHighlight*>> groups;
  for (TBoardHighlight* h : Highlights()) groups[{h->Title(), int(h->HighlightType())}].push_back(h);
  for (const auto& [key, members] : groups) {
    const std::string name = Str(key.first);
    TBoardHighlight* owner = nullptr;
    int owners = 0;
    for (TBoardHighlight* h : members) {
      if (h->Popup()) {
        owner = h;
        ++owners;
      }
    }
    Expect(owners <= 1, "at most one popup per linked group",
           name + " has " + std::to_string(owners) + " popups");
    const bool shown = owner && owner->Popup()->Showing();
    // Lit and shown go together: entering lights the group and shows its popup, closing the
    // popup un-lights the whole group.
    for (TBoardHighlight* h : members) {
      Expect(h->Lit() == shown, "a group is lit exactly while its popup shows",
             Str(h->Name()) + " lit " + std::to_string(h->Lit()) + ", popup shown " +
                 std::to_string(shown));
    }
  }
  std::map<std::pair<QString, int>, int> windows;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    const TForm* f = Screen->Forms(i);
    const int n = ++windows[{f->Caption(), f->Tag()}];
    Expect(n == 1, "one window per caption and tag",
           "a second window \"" + Str(f->Caption()) + "\" with tag " + std::to_string(f->Tag()));
  }
  // A popup the program placed lies on the screen (nothing in the storm moves popups).
  const int sw = Screen->Width(), sh = Screen->Height();
  for (TPopupForm* p : ShownPopups()) {
    const QRect r = Outer(p);
    const bool fitsX = r.width() > sw ? r.left() <= 0 : r.left() >= 0 && r.left() + r.width() <= sw;
    const bool fitsY = r.height() > sh ? r.top() <= 0 : r.top() >= 0 && r.top() + r.height() <= sh;
    Expect(fitsX && fitsY, "a popup is placed inside the screen",
           Str(p->Caption()) + " at " + Where(r.topLeft()) + " size " + std::to_string(r.width()) +
               "x" + std::to_string(r.height()) + " on a " + std::to_string(sw) + "x" +
               std::to_string(sh) + " screen");
  }
}

// The menu bar keeps its shape; an entry is checked exactly while its group's popup shows
// pinned.
void Storm::CheckMenus() {
  TMenuItem* bar = FForm->MainMenu1->Items();
  QStringList captions;
  for (int i = 0; i < bar->Count(); ++i) captions << bar->Items(i)->Caption();
  Expect(captions.join(QLatin1Char(' ')) == QLatin1String("&File &Settings &Options &Help"),
         "the menu bar is File, Settings, Options, Help", Str(captions.join(QLatin1Char(' '))));
  Expect(CategoryEntries().size() == 4, "one entry per linked group",
         std::to_string(CategoryEntries().size()) + " entries");
  for (TMenuItem* entry : CategoryEntries()) {
    bool pinnedAndShown = false;
    for (TBoardHighlight* h : Highlights()) {
      if (h->Title() == entry->Caption() && h->Popup())
        pinnedAndShown = h->Pinned() && h->Popup()->Showing();
    }
    Expect(entry->Checked() == pinnedAndShown,
           "an entry is checked exactly while its popup shows pinned",
           Str(entry->Caption()) + " checked " + std::to_string(entry->Checked()) +
               ", popup shown and pinned " + std::to_string(pinnedAndShown));
  }
}

// The jumper and the three radio buttons say the same thing.
void Storm::CheckJumper() {
  TRadioButton* expected = nullptr;
  switch (FForm->PullJumper->JumperState()) {
    case jsOpen: expected = FForm->PullNoRadio; break;
    case jsLeft: expected = FForm->PullUpRadio; break;
    case jsRight: expected = FForm->PullDownRadio; break;
  }
  for (TRadioButton* r : {FForm->PullUpRadio, FForm->PullDownRadio, FForm->PullNoRadio}) {
    Expect(r->Checked() == (r == expected), "the jumper and the checked radio button agree",
           "jumper state " + std::to_string(int(FForm->PullJumper->JumperState())) + ", " +
               Str(r->Caption()) + " checked " + std::to_string(r->Checked()));
  }
}

// A group has the active look exactly while its popup is the application's active window.
// (The white core is that look on a lit group, and a group is lit only while its popup shows.)
void Storm::CheckActivation() {
  std::map<std::pair<QString, int>, TPopupForm*> popups;
  for (TBoardHighlight* h : Highlights()) {
    if (h->Popup()) popups[{h->Title(), int(h->HighlightType())}] = h->Popup();
  }
  for (TBoardHighlight* h : Highlights()) {
    TPopupForm* p = popups[{h->Title(), int(h->HighlightType())}];
    const bool active = p && QApplication::activeWindow() == p->Frame();
    Expect(h->PopupActive() == active, "a group has the active look exactly while its popup is active",
           Str(h->Name()) + " popup-active " + std::to_string(h->PopupActive()) +
               ", its popup the active window " + std::to_string(active));
  }
}

// The control the layer names as under the pointer is shown and holds the pointer.
void Storm::CheckPointer() {
  TControl* c = MouseControl();
  if (!c) return;
  const QPoint pos = QCursor::pos();
  TForm* form = qobject_cast<TForm*>(c);
  // A form's window as it stands: on a real display a resize reaches it a little later than
  // the form's numbers.
  const QRect r = form ? form->Frame()->frameGeometry() : ScreenRect(c);
  Expect(c->Showing() && !c->IsDestroying(), "the control under the pointer is alive and shown",
         Str(c->Name()));
  Expect(r.contains(pos), "the control under the pointer holds the pointer",
         Str(c->Name()) + " " + Where(r.topLeft()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height()) + ", pointer " + Where(pos));
}

void Storm::Check() {
  CheckGroups();
  CheckMenus();
  CheckJumper();
  CheckActivation();
  CheckPointer();
  Expect(gQtWarnings.empty(), "no Qt warning", gQtWarnings.empty() ? "" : gQtWarnings.front());
}

int Storm::Run(const std::vector<Action>& actions) {
  int total = 0;
  for (const Action& a : actions) total += a.weight;
  std::map<std::string, long> counts;
  // A real wait first: the loop's first idle moment builds the supporter's windows, and the
  // help window opens by itself shortly after.
  {
    QEventLoop loop;
    QTimer::singleShot(FOptions.x11 ? 1500 : 400, &loop, &QEventLoop::quit);
    loop.exec();
  }
  QElapsedTimer clock;
  clock.start();
  Settle();
  FAction = "start";
  Check();
  for (FStep = 1; FStep <= FOptions.steps; ++FStep) {
    std::optional<std::string> did;
    const Action* action = nullptr;
    while (!did) {
      int pick = Below(total);
      for (const Action& a : actions) {
        if (pick < a.weight) {
          action = &a;
          break;
        }
        pick -= a.weight;
      }
      did = action->run(*this);
    }
    FAction = std::string(action->name) + (did->empty() ? "" : " " + *did);
    ++counts[action->name];
    if (FOptions.trace) {
      QWidget* active = QApplication::activeWindow();
      std::string look;
      for (TBoardHighlight* h : Highlights())
        look += " " + Str(h->Name()) + (h->Lit() ? "+lit" : "") + (h->PopupActive() ? "+active" : "") +
                (h->Popup() ? (h->Popup()->Showing() ? "[popup shown]" : "[popup hidden]") : "");
      std::printf("%ld %s [active window: %s;%s]\n", FStep, FAction.c_str(),
                  active ? Str(active->windowTitle()).c_str() : "none", look.c_str());
    }
    FRecent.push_back(std::to_string(FStep) + " " + FAction);
    if (FRecent.size() > 12) FRecent.pop_front();
    Settle();
    // Nothing in the storm asks the program to end.
    Expect(!Application->Terminated(), "the program runs until File > Exit", "it ended");
    if (FOptions.trace) {
      QWidget* active = QApplication::activeWindow();
      std::printf("   settled: active window %s, focus window %s\n", active ? Str(active->windowTitle()).c_str() : "none",
                  QGuiApplication::focusWindow() ? Str(QGuiApplication::focusWindow()->title()).c_str() : "none");
    }
    Check();
  }
  const double seconds = clock.elapsed() / 1000.0;
  std::printf("storm: seed %llu, %ld events in %.1f s (%.0f events/s), %ld invariant checks, all held\n",
              static_cast<unsigned long long>(FOptions.seed), FOptions.steps, seconds,
              FOptions.steps / std::max(seconds, 0.001), FChecks);
  std::string mix;
  for (const auto& [name, n] : counts) mix += " " + name + " " + std::to_string(n);
  std::printf("storm: events by kind:%s\n", mix.c_str());
  std::fflush(stdout);
  return 0;
}

// --- the actions ---

QRect RingBox(Storm& s, TBoardHighlight* h) { return s.ScreenRect(h); }

std::optional<std::string> MoveOnBoard(Storm& s) {
  const QPoint p = s.PointIn(s.ScreenRect(s.Form()->BoardImage1));
  s.In().MoveTo(p);
  return Where(p);
}

std::optional<std::string> MoveOntoRing(Storm& s) {
  TBoardHighlight* h = s.Pick(s.Highlights());
  const QPoint p = s.PointIn(RingBox(s, h));
  s.In().MoveTo(p);
  return Str(h->Name()) + " " + Where(p);
}

std::optional<std::string> MoveIntoPopup(Storm& s) {
  TPopupForm* p = s.Pick(s.ShownPopups());
  if (!p) return std::nullopt;
  const QPoint at = s.PointIn(s.Outer(p));
  s.In().MoveTo(at);
  return Str(p->Caption()) + " " + Where(at);
}

// Just past one edge of a popup: out of it, onto whatever lies beside it.
std::optional<std::string> MoveOutOfPopup(Storm& s) {
  TPopupForm* p = s.Pick(s.ShownPopups());
  if (!p) return std::nullopt;
  const QRect r = s.Outer(p);
  QPoint at;
  switch (s.Below(4)) {
    case 0: at = {r.left() - 1 - s.Below(8), r.top() + s.Below(r.height())}; break;
    case 1: at = {r.right() + 1 + s.Below(8), r.top() + s.Below(r.height())}; break;
    case 2: at = {r.left() + s.Below(r.width()), r.top() - 1 - s.Below(8)}; break;
    default: at = {r.left() + s.Below(r.width()), r.bottom() + 1 + s.Below(8)}; break;
  }
  s.In().MoveTo(at);
  return Str(p->Caption()) + " " + Where(at);
}

std::optional<std::string> MoveAnywhere(Storm& s) {
  const QPoint p = s.PointIn(QRect(0, 0, Screen->Width(), Screen->Height()));
  s.In().MoveTo(p);
  return Where(p);
}

std::optional<std::string> ClickRing(Storm& s, bool twice) {
  TBoardHighlight* h = s.Pick(s.Highlights());
  const QPoint p = s.PointIn(RingBox(s, h));
  s.In().Click(p, twice);
  return Str(h->Name()) + " " + Where(p);
}

// A click on a control of the pull-up popup: only while that popup shows.
std::optional<std::string> ClickControl(Storm& s, TControl* c, bool twice) {
  if (!c || !c->Showing()) return std::nullopt;
  const QPoint p = s.PointIn(s.ScreenRect(c));
  s.In().Click(p, twice);
  return Str(c->Name()) + " " + Where(p);
}

std::optional<std::string> ClickRadio(Storm& s) {
  TMainForm* f = s.Form();
  return ClickControl(s, s.Pick(std::vector<TControl*>{f->PullUpRadio, f->PullDownRadio, f->PullNoRadio}),
                      false);
}

std::optional<std::string> ClickPopupButton(Storm& s) {
  TPopupForm* p = s.Pick(s.ShownPopups());
  if (!p) return std::nullopt;
  static const char* const names[] = {"PreviousButton", "NextButton", "DoneButton"};
  auto* button = qobject_cast<TControl*>(p->FindComponent(QLatin1String(names[s.Below(3)])));
  auto did = ClickControl(s, button, false);
  return did ? std::optional(Str(p->Caption()) + " " + *did) : std::nullopt;
}

std::optional<std::string> ClosePopup(Storm& s) {
  TPopupForm* p = s.Pick(s.ShownPopups());
  if (!p) return std::nullopt;
  const std::string caption = Str(p->Caption());
  p->Frame()->close();  // as the frame's close button does
  return caption;
}

std::optional<std::string> ChooseEntry(Storm& s) {
  TMenuItem* entry = s.Pick(s.CategoryEntries());
  const std::string caption = Str(entry->Caption()) + (entry->Checked() ? " (checked)" : "");
  entry->Action()->trigger();  // as the menu triggers it
  return caption;
}

std::optional<std::string> ChooseHelpEntry(Storm& s) {
  TMenuItem* entry = s.Below(2) ? s.Form()->Howtousethisprogram1 : s.Form()->TechnicalSupport1;
  entry->Action()->trigger();
  return Str(entry->Caption());
}

// A key to whatever has the focus.
std::optional<std::string> PressKey(Storm& s, Qt::Key key) {
  QWidget* w = QApplication::activeWindow();
  const std::string where = w ? Str(w->windowTitle()) : "no window";
  s.In().Key(key);
  return where;
}

// A key in a given window, made active first; only while it shows.
std::optional<std::string> PressKeyIn(Storm& s, Qt::Key key, TForm* in) {
  if (!in || !in->Showing()) return std::nullopt;
  ActivateFormWindow(in);
  s.Settle();
  return PressKey(s, key);
}

std::optional<std::string> ActivateForm(Storm& s) {
  TForm* f = s.Pick(s.ShownForms());
  if (!f) return std::nullopt;
  ActivateFormWindow(f);
  return Str(f->Caption());
}

std::optional<std::string> StartTour(Storm& s) {
  SendMessage(s.Form()->BoardImage1->Handle(), WM_STARTTOUR, 0, 0);
  return std::string();
}

std::optional<std::string> ResizeMainWindow(Storm& s) {
  QWidget* frame = s.Form()->Frame();
  if (s.Below(4) == 0) {
    frame->showMaximized();
    return std::string("maximized");
  }
  const QRect screen(0, 0, Screen->Width(), Screen->Height());
  const int w = 300 + s.Below(screen.width() - 300), h = 250 + s.Below(screen.height() - 250);
  frame->showNormal();
  frame->setGeometry(s.Below(screen.width() - w + 1), s.Below(screen.height() - h + 1), w, h);
  return std::to_string(w) + "x" + std::to_string(h);
}

TForm* HelpForm(Storm& s) { return s.Form()->SetSup->HelpForm; }
TForm* TechForm(Storm& s) { return s.Form()->SetSup->TechForm; }

// Every kind of step with its weight. A window or button that does not exist yet makes its
// step not apply: the help and support windows join the storm as they are built.
std::vector<Action> StormActions() {
  return {
      {"move-board", 16, MoveOnBoard},
      {"move-ring", 16, MoveOntoRing},
      {"move-into-popup", 10, MoveIntoPopup},
      {"move-out-of-popup", 8, MoveOutOfPopup},
      {"move-anywhere", 3, MoveAnywhere},
      {"click-ring", 7, [](Storm& s) { return ClickRing(s, false); }},
      {"double-click-ring", 3, [](Storm& s) { return ClickRing(s, true); }},
      {"click-jumper", 5, [](Storm& s) { return ClickControl(s, s.Form()->PullJumper, false); }},
      {"double-click-jumper", 2, [](Storm& s) { return ClickControl(s, s.Form()->PullJumper, true); }},
      {"click-radio", 5, ClickRadio},
      {"click-popup-button", 8, ClickPopupButton},
      {"close-popup", 3, ClosePopup},
      {"menu-entry", 7, ChooseEntry},
      {"menu-help", 1, ChooseHelpEntry},
      {"escape", 2, [](Storm& s) { return PressKey(s, Qt::Key_Escape); }},
      {"enter", 2, [](Storm& s) { return PressKey(s, Qt::Key_Return); }},
      {"escape-help", 1, [](Storm& s) { return PressKeyIn(s, Qt::Key_Escape, HelpForm(s)); }},
      {"enter-help", 1, [](Storm& s) { return PressKeyIn(s, Qt::Key_Return, HelpForm(s)); }},
      {"escape-support", 1, [](Storm& s) { return PressKeyIn(s, Qt::Key_Escape, TechForm(s)); }},
      {"enter-support", 1, [](Storm& s) { return PressKeyIn(s, Qt::Key_Return, TechForm(s)); }},
      {"help-start", 1,
       [](Storm& s) { return ClickControl(s, Storm::ButtonOf(s.Shown(HelpForm(s)), QStringLiteral("Start")), false); }},
      {"activate", 4, ActivateForm},
      {"tour", 2, StartTour},
      {"resize", 1, ResizeMainWindow},
  };
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) {
      o.seed = std::stoull(argv[++i]);
      o.seeded = true;
    } else if (arg == "--steps" && hasValue) {
      o.steps = std::stol(argv[++i]);
    } else if (arg == "--x11") {
      o.x11 = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else {
      std::fprintf(stderr, "usage: storm [--seed S] [--steps N] [--x11] [--trace]\n");
      return false;
    }
  }
  if (!o.seeded) o.seed = std::random_device()() ^ std::chrono::steady_clock::now().time_since_epoch().count();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (!options.x11 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::printf("storm: seed %llu, %ld steps%s\n", static_cast<unsigned long long>(options.seed),
              options.steps, options.x11 ? ", real X events" : "");
  std::fflush(stdout);

  QApplication qt(argc, argv);
  qInstallMessageHandler(RecordQtMessage);
  int rc = 0;
  {
    TApplication application;
    application.SetTitle(QStringLiteral("Setup"));
    // A message box here is the standard report of an exception: a fault.
    SetMessageBoxFunction([](const QString& text, const QString& caption, int) {
      std::fprintf(stderr, "storm: a message box appeared: %s: %s\n", qPrintable(caption), qPrintable(text));
      std::fflush(stderr);
      std::_Exit(1);
      return IDOK;
    });
    RegisterSetupControls();
    TMainForm* form = application.CreateForm<TMainForm>();
    form->Show();
    Storm storm(options, form);
    rc = storm.Run(StormActions());
    // The end as the user makes it: File > Exit with whatever is open, then everything goes
    // with the application (the leak check sees what is left).
    form->Exit2->Action()->trigger();
    storm.Settle();
    if (!application.Terminated()) {
      std::fprintf(stderr, "storm: File > Exit did not end the program\n");
      rc = 1;
    }
  }
  QCoreApplication::processEvents();
  if (!gQtWarnings.empty()) {
    std::fprintf(stderr, "storm: Qt warning at the end: %s\n", gQtWarnings.front().c_str());
    rc = 1;
  }
  return rc;
}
