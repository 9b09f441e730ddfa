// The control under the pointer and its notifications, on real windows of the offscreen
// platform. The pointer is moved with QCursor::setPos, which there updates the position that
// the layer reads and delivers Qt's own enter, leave and move events; the queue-empty
// re-check is reached by running a real event loop (RunUntilIdle).
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "MouseTracking.h"
#include "TestSupport.h"

#include <QCursor>
#include <QEventLoop>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

namespace {

// One log for every control of a test, in the order the notifications arrive.
struct NotificationLog {
  QStringList lines;
  std::set<const TControl*> live;
};
NotificationLog* gLog = nullptr;

// A control that writes what reaches it into the shared log and then does what the platform
// does by default. Direct notifications read "enter G1"; one passed on by a child reads
// "enter B<G1", with the child named from LParam ("?" if LParam names no live control).
template <typename Base>
class TLogged : public Base {
 public:
  TLogged(TComponent* owner, const QString& name) : Base(owner) {
    this->SetName(name);
    gLog->live.insert(this);
  }
  ~TLogged() override { gLog->live.erase(this); }

  std::function<void()> onDirectEnter;

  void CMMouseEnter(TMessage& m) override {
    Note(QStringLiteral("enter"), m);
    if (m.LParam == 0 && onDirectEnter) onDirectEnter();
    Base::CMMouseEnter(m);
  }
  void CMMouseLeave(TMessage& m) override {
    Note(QStringLiteral("leave"), m);
    Base::CMMouseLeave(m);
  }
  void Click() override {
    gLog->lines << QStringLiteral("click ") + this->Name();
    Base::Click();
  }

 private:
  void Note(const QString& what, const TMessage& m) {
    QString line = what + QLatin1Char(' ') + this->Name();
    if (m.WParam != 0) line += QStringLiteral(" wparam=%1").arg(m.WParam);
    if (m.LParam != 0) {
      auto* child = reinterpret_cast<const TControl*>(m.LParam);
      line += QLatin1Char('<') + (gLog->live.count(child) ? child->Name() : QStringLiteral("?"));
    }
    gLog->lines << line;
  }
};

using TLogForm = TLogged<TForm>;
using TLogPanel = TLogged<TPanel>;
using TLogGraphic = TLogged<TGraphicControl>;

template <typename T>
T* Add(TForm* owner, TWinControl* parent, const QString& name, int l, int t, int w, int h) {
  auto* c = new T(owner, name);  // owned by the form
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

// Runs the real loop until it waits for events: the layer's queue-empty re-check runs.
void RunUntilIdle() {
  for (int i = 0; i < 3; ++i) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// Form F holds board B; on B, in child order: graphic G1, windowed W (with graphic WG),
// graphic G2 reaching over W's right part, graphic G3. A is a stay-on-top tool window with a
// windowed child AC, shown on demand over the right part of G3.
struct Board {
  Board() {
    gLog = &log;
    F = new TLogForm(nullptr, QStringLiteral("F"));
    F->SetBounds(100, 100, 500, 300);
    B = Add<TLogPanel>(F, F, QStringLiteral("B"), 10, 10, 460, 200);
    G1 = Add<TLogGraphic>(F, B, QStringLiteral("G1"), 10, 20, 60, 120);
    W = Add<TLogPanel>(F, B, QStringLiteral("W"), 80, 20, 60, 120);
    WG = Add<TLogGraphic>(F, W, QStringLiteral("WG"), 5, 80, 30, 30);
    G2 = Add<TLogGraphic>(F, B, QStringLiteral("G2"), 120, 20, 60, 120);
    G3 = Add<TLogGraphic>(F, B, QStringLiteral("G3"), 240, 20, 200, 120);
    A = new TLogForm(nullptr, QStringLiteral("A"));
    A->SetFormStyle(fsStayOnTop);
    A->SetBorderStyle(bsToolWindow);
    AC = Add<TLogPanel>(A, A, QStringLiteral("AC"), 50, 10, 30, 30);
    F->Show();
    ProcessEvents();
  }
  ~Board() {
    delete A;
    delete F;
    gLog = nullptr;
  }
  // Screen position of a client point of a control.
  static QPoint At(TControl* c, int x, int y) {
    if (auto* win = qobject_cast<TWinControl*>(c))
      return win->NativeWindow()->mapToGlobal(QPoint(x, y));
    return c->Parent()->NativeWindow()->mapToGlobal(QPoint(c->Left() + x, c->Top() + y));
  }
  static QPoint Centre(TControl* c) { return At(c, c->Width() / 2, c->Height() / 2); }
  // Shows A with its client area over G3's right part, away from G3's left part.
  void ShowToolOverG3() {
    const QPoint corner = At(G3, 100, 10);
    A->SetBounds(corner.x(), corner.y(), 100, 90);
    A->Show();
    ProcessEvents();
  }
  // Moves the pointer and lets Qt's events through; returns the notifications it caused.
  QStringList MoveTo(const QPoint& screenPos) {
    log.lines.clear();
    QCursor::setPos(screenPos);
    ProcessEvents();
    RunUntilIdle();
    return log.lines;
  }
  NotificationLog log;
  TLogForm* F;
  TLogPanel* B;
  TLogGraphic* G1;
  TLogPanel* W;
  TLogGraphic* WG;
  TLogGraphic* G2;
  TLogGraphic* G3;
  TLogForm* A;
  TLogPanel* AC;
};

// Readable in a failure message.
std::string Joined(const QStringList& lines) {
  return lines.join(QStringLiteral(", ")).toStdString();
}

QStringList L(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromLatin1(line);
  return list;
}

const QPoint kOutside(1200, 900);

}  // namespace

using MouseTracking = AppTest;

// Leave before enter, each passed up the parent chain with the child in LParam; a windowed
// child is found over a later graphic sibling, and graphic children inside it; leaving the
// window leaves the control.
TEST_F(MouseTracking, APathAcrossTheBoardGivesOneLeaveThenOneEnterEachTime) {
  Board b;
  b.MoveTo(kOutside);
  struct Step {
    const char* where;
    QPoint pos;
    QStringList expected;
  };
  const Step steps[] = {
      {"form outside the board", Board::At(b.F, 5, 250), L({"enter F"})},
      {"G1", Board::Centre(b.G1), L({"leave F", "enter G1", "enter B<G1", "enter F<B"})},
      {"W", Board::At(b.W, 20, 20),
       L({"leave G1", "leave B<G1", "leave F<B", "enter W", "enter B<W", "enter F<B"})},
      {"W where G2 lies beneath it", Board::At(b.W, 50, 20), L({})},
      {"WG inside W", Board::Centre(b.WG),
       L({"leave W", "leave B<W", "leave F<B", "enter WG", "enter W<WG", "enter B<W",
          "enter F<B"})},
      {"G2 beside W", Board::At(b.G2, 50, 60),
       L({"leave WG", "leave W<WG", "leave B<W", "leave F<B", "enter G2", "enter B<G2",
          "enter F<B"})},
      {"outside every window", kOutside, L({"leave G2", "leave B<G2", "leave F<B"})},
      {"W again", Board::At(b.W, 20, 20), L({"enter W", "enter B<W", "enter F<B"})},
      {"outside, straight from W", kOutside, L({"leave W", "leave B<W", "leave F<B"})},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Joined(b.MoveTo(step.pos)), Joined(step.expected))
        << "pointer moved onto " << step.where;
  }
  EXPECT_EQ(MouseControl(), nullptr);
}

// A stay-on-top window appears beside the pointer; the pointer goes onto it; its child hides
// the window from inside its own mouse-enter and runs a nested loop. The pair under way is
// finished before the fresh look finds G3 again: no interleaved sequences.
TEST_F(MouseTracking, AWindowHidingUnderThePointerFinishesThePairThenHandsBackToTheBoard) {
  Board b;
  b.MoveTo(kOutside);
  b.G3->onDirectEnter = [&b] {
    b.G3->onDirectEnter = nullptr;
    b.ShowToolOverG3();
  };
  // Hides the window and waits in a loop of its own, as a handler with a modal box does.
  b.AC->onDirectEnter = [&b] {
    b.A->Hide();
    RunUntilIdle();
  };

  EXPECT_EQ(Joined(b.MoveTo(Board::At(b.G3, 20, 60))),
            Joined(L({"enter G3", "enter B<G3", "enter F<B"})));
  ASSERT_TRUE(b.A->Showing());
  EXPECT_EQ(Joined(b.MoveTo(Board::At(b.A, 10, 50))),
            Joined(L({"leave G3", "leave B<G3", "leave F<B", "enter A"})));
  EXPECT_EQ(Joined(b.MoveTo(Board::Centre(b.AC))),
            Joined(L({"leave A", "enter AC", "enter A<AC", "leave AC", "leave A<AC", "enter G3",
                      "enter B<G3", "enter F<B"})));
  EXPECT_FALSE(b.A->Showing());
  EXPECT_EQ(MouseControl(), b.G3);
}

// The pointer stays where it is while the control under it changes: the re-check when the
// queue runs empty finds the new one. A destroyed control is never named again.
TEST_F(MouseTracking, AControlChangedUnderAStillPointerIsRecheckedWhenTheQueueRunsEmpty) {
  struct Case {
    const char* name;
    std::function<TControl*(Board&)> start;
    std::function<void(Board&)> change;
    QStringList expected;
  };
  const QStringList backToB = L({"enter B", "enter F<B"});
  const Case cases[] = {
      {"graphic child hidden", [](Board& b) -> TControl* { return b.G1; },
       [](Board& b) { b.G1->Hide(); }, L({"leave G1", "leave B<G1", "leave F<B"}) + backToB},
      {"graphic child moved away", [](Board& b) -> TControl* { return b.G1; },
       [](Board& b) { b.G1->SetBounds(10, 150, 60, 40); },
       L({"leave G1", "leave B<G1", "leave F<B"}) + backToB},
      {"graphic child disabled: still the one under the pointer",
       [](Board& b) -> TControl* { return b.G1; }, [](Board& b) { b.G1->SetEnabled(false); },
       L({})},
      {"graphic child destroyed", [](Board& b) -> TControl* { return b.G1; },
       [](Board& b) { delete b.G1; }, backToB},
      {"windowed child hidden", [](Board& b) -> TControl* { return b.W; },
       [](Board& b) { b.W->Hide(); }, L({"leave W", "leave B<W", "leave F<B"}) + backToB},
      {"windowed child destroyed with its graphic child", [](Board& b) -> TControl* { return b.W; },
       [](Board& b) { delete b.W; }, backToB},
      {"graphic child shown under the pointer", [](Board& b) -> TControl* { return b.B; },
       [](Board& b) { b.G1->SetBounds(0, 0, 460, 200); },
       L({"leave B", "leave F<B", "enter G1", "enter B<G1", "enter F<B"})},
      {"its window hidden", [](Board& b) -> TControl* { return b.G1; },
       [](Board& b) { b.F->Hide(); }, L({"leave G1", "leave B<G1", "leave F<B"})},
  };
  for (const Case& c : cases) {
    Board b;
    b.MoveTo(kOutside);
    TControl* start = c.start(b);
    b.MoveTo(start == b.B ? Board::At(b.B, 455, 195) : Board::Centre(start));
    ASSERT_EQ(MouseControl(), start) << c.name;
    b.log.lines.clear();
    c.change(b);
    RunUntilIdle();
    EXPECT_EQ(Joined(b.log.lines), Joined(c.expected)) << c.name;
  }
}

// Outside the client area but inside the form's window (its menu bar) the pointer is over the
// form itself, as over a window's non-client area.
TEST_F(MouseTracking, TheMenuBarIsPartOfTheForm) {
  Board b;
  auto* menu = new TMainMenu(b.F);  // owned by the form
  auto* file = new TMenuItem(b.F);  // owned by the form
  file->SetCaption(QStringLiteral("&File"));
  menu->Items()->Add(file);
  b.F->SetMenu(menu);
  ProcessEvents();
  b.MoveTo(kOutside);
  auto* bar = b.F->NativeWindow()->window()->findChild<QMenuBar*>();
  ASSERT_TRUE(bar && bar->isVisible());
  EXPECT_EQ(Joined(b.MoveTo(bar->mapToGlobal(QPoint(bar->width() - 5, bar->height() / 2)))),
            "enter F");
  EXPECT_EQ(Joined(b.MoveTo(Board::At(b.F, 5, 250))), "");
}

// Clicks go to the topmost visible, enabled graphic child; a hidden one takes none.
TEST_F(MouseTracking, AHiddenGraphicChildTakesNoClicks) {
  Board b;
  QWidget* board = b.B->NativeWindow();
  const QPoint onG3(b.G3->Left() + 20, b.G3->Top() + 20);
  QTest::mouseClick(board, Qt::LeftButton, {}, onG3);
  b.G3->Hide();
  ProcessEvents();
  QTest::mouseClick(board, Qt::LeftButton, {}, onG3);
  EXPECT_EQ(Joined(b.log.lines.filter(QStringLiteral("click"))), "click G3, click B");
}
