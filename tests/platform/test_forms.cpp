#include "ExtCtrls.h"
#include "FormActivation.h"
#include "FormFrame.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {
QString RectText(const TControl* c) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(c->Left())
      .arg(c->Top())
      .arg(c->Width())
      .arg(c->Height());
}

// A small dialog laid out for a 193 x 246 client area: a panel anchored on all four edges,
// a button on the right and bottom ones, and a menu bar that arrives after the client size,
// as a description's references do.
struct AnchoredDialog {
  AnchoredDialog() : form(nullptr) {
    form.SetClientWidth(193);
    form.SetClientHeight(246);
    panel = new TPanel(&form);  // owned by the form
    panel->SetParent(&form);
    panel->SetBounds(6, 6, 181, 58);
    panel->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
    button = new TButton(&form);  // owned by the form
    button->SetParent(&form);
    button->SetBounds(129, 202, 57, 25);
    button->SetAnchors(TAnchors(akRight) | akBottom);
    auto* menu = new TMainMenu(&form);  // owned by the form
    auto* item = new TMenuItem(&form);  // owned by the form
    item->SetCaption(QStringLiteral("&File"));
    menu->Items()->Add(item);
    form.SetMenu(menu);
  }
  TForm form;
  TPanel* panel;
  TButton* button;
};

// Notes the activation events of every form in one shared log.
QStringList* gLog = nullptr;

// A form that answers WM_ACTIVATE itself, without passing it on.
class TSelfActivatingForm : public TForm {
 public:
  using TForm::TForm;
  int activateMessages = 0;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_ACTIVATE) {
      ++activateMessages;
      return;
    }
    TForm::WndProc(message);
  }
};

void Watch(TForm* form, const QString& name) {
  form->SetCaption(name);
  form->SetOnActivate(TNotifyEvent([name](TObject*) { *gLog << QStringLiteral("+") + name; }));
  form->SetOnDeactivate(TNotifyEvent([name](TObject*) { *gLog << QStringLiteral("-") + name; }));
  auto* edit = new TButton(form);  // owned by the form
  edit->SetParent(form);
  edit->SetBounds(10, 10, 80, 25);
}
}  // namespace

using FormsTest = AppTest;

TEST_F(FormsTest, AnchoredChildrenMoveOnceForEachRealChangeOfTheClientSize) {
  const struct {
    const char* name;
    std::function<void(TForm&)> change;
    const char* panel;
    const char* button;
  } cases[] = {
      {"shown, nothing changed", [](TForm&) {}, "6,6 181x58", "129,202 57x25"},
      {"client width set on the shown form", [](TForm& f) { f.SetClientWidth(243); }, "6,6 231x58",
       "179,202 57x25"},
      {"client height set on the shown form", [](TForm& f) { f.SetClientHeight(276); },
       "6,6 181x88", "129,232 57x25"},
      {"outer size set from code",
       [](TForm& f) { f.SetBounds(f.Left(), f.Top(), f.Width() + 20, f.Height() + 30); },
       "6,6 201x88", "149,232 57x25"},
      {"the window resized by the window system",
       [](TForm& f) { f.Frame()->resize(f.Frame()->width() - 10, f.Frame()->height() - 20); },
       "6,6 171x38", "119,182 57x25"},
  };
  for (const auto& c : cases) {
    AnchoredDialog d;
    d.form.Show();
    ProcessEvents();
    c.change(d.form);
    ProcessEvents();
    EXPECT_EQ(RectText(d.panel), QString::fromLatin1(c.panel)) << c.name;
    EXPECT_EQ(RectText(d.button), QString::fromLatin1(c.button)) << c.name;
  }
}

TEST_F(FormsTest, ClientAreaIsTheOuterFrameLessTheMenuBar) {
  AnchoredDialog d;
  TForm& f = d.form;
  EXPECT_EQ(f.ClientWidth(), 193) << "a client size set before the menu bar arrived stays";
  EXPECT_EQ(f.ClientHeight(), 246);
  f.Show();
  ProcessEvents();
  const int menu = f.Frame()->menuWidget()->height();
  ASSERT_GT(menu, 0);
  EXPECT_EQ(f.ClientWidth(), 193);
  EXPECT_EQ(f.ClientHeight(), 246);
  const QRect inner = f.Frame()->geometry();
  const QRect outer = f.Frame()->frameGeometry();
  EXPECT_EQ(f.Width() - f.ClientWidth(), outer.width() - inner.width()) << "the frame's borders";
  EXPECT_EQ(f.Height() - f.ClientHeight(), outer.height() - inner.height() + menu)
      << "the frame's title bar and borders, and the menu bar";
  EXPECT_EQ(f.NativeWindow()->size(), QSize(193, 246)) << "the controls' window is the client area";
  EXPECT_EQ(f.Frame()->frameGeometry(), QRect(f.Left(), f.Top(), f.Width(), f.Height()));

  const int height = f.Height();
  f.SetClientWidth(300);
  ProcessEvents();
  EXPECT_EQ(f.ClientWidth(), 300);
  EXPECT_EQ(f.Height(), height) << "a new client width leaves the height alone";
  EXPECT_EQ(f.ClientHeight(), 246);
  EXPECT_EQ(f.Frame()->frameGeometry(), QRect(f.Left(), f.Top(), f.Width(), f.Height()));
}

TEST_F(FormsTest, ActivationFollowsTheFocusWhateverTheFormsOwnHandlerDoes) {
  QStringList log;
  gLog = &log;
  auto* a = app->CreateForm<TSelfActivatingForm>();
  auto* b = app->CreateForm<TForm>();
  Watch(a, QStringLiteral("A"));
  Watch(b, QStringLiteral("B"));
  a->SetBounds(0, 0, 200, 150);
  b->SetBounds(300, 0, 200, 150);
  a->Show();
  ProcessEvents();
  b->Show();
  ProcessEvents();
  log.clear();

  // Focusing a control of another form activates that form.
  static_cast<TWinControl*>(a->Controls(0))->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(a->Frame()->isActiveWindow());
  EXPECT_TRUE(a->Active());
  EXPECT_FALSE(b->Active());
  EXPECT_GT(a->activateMessages, 0) << "the form's own WM_ACTIVATE handler still hears of it";
  // Show on a visible form brings it forward and activates it.
  b->Show();
  ProcessEvents();
  EXPECT_TRUE(b->Frame()->isActiveWindow());
  EXPECT_EQ(log, QStringList({"-B", "+A", "-A", "+B"}));

  // The focus going to a window that is no form, and back, leaves the tracked form as it was:
  // coming back to the form already active deactivates and activates nothing.
  log.clear();
  QWidget other;
  other.setGeometry(600, 0, 100, 100);
  other.show();
  other.activateWindow();
  ProcessEvents();
  ASSERT_TRUE(other.isActiveWindow());
  EXPECT_EQ(TrackedActiveForm(), b);
  b->Show();
  ProcessEvents();
  ASSERT_TRUE(b->Frame()->isActiveWindow());
  EXPECT_TRUE(b->Active());
  EXPECT_EQ(log, QStringList()) << "the form already tracked as active was activated again";
  gLog = nullptr;
}

// The form losing the focus may move it on from its deactivation handler, through a nested
// event loop: the form that the focus first went to is then never activated.
TEST_F(FormsTest, ADeactivationHandlerThatMovesTheFocusOnWins) {
  QStringList log;
  gLog = &log;
  auto* a = app->CreateForm<TForm>();
  auto* b = app->CreateForm<TForm>();
  auto* c = app->CreateForm<TForm>();
  Watch(a, QStringLiteral("A"));
  Watch(b, QStringLiteral("B"));
  Watch(c, QStringLiteral("C"));
  a->SetBounds(0, 0, 200, 150);
  b->SetBounds(300, 0, 200, 150);
  c->SetBounds(600, 0, 200, 150);
  for (TForm* f : {c, b, a}) {
    f->Show();
    ProcessEvents();
  }
  ASSERT_TRUE(a->Active());
  bool moved = false;
  a->SetOnDeactivate(TNotifyEvent([&](TObject*) {
    log << QStringLiteral("-A");
    if (moved) return;
    moved = true;
    c->Show();
    ProcessEvents();
  }));
  log.clear();
  b->Show();
  ProcessEvents();
  EXPECT_TRUE(c->Frame()->isActiveWindow());
  EXPECT_EQ(TrackedActiveForm(), c);
  EXPECT_TRUE(c->Active());
  EXPECT_FALSE(b->Active()) << "the form the focus only passed through";
  EXPECT_EQ(log, QStringList({"-A", "+C"}));
  gLog = nullptr;
}

TEST_F(FormsTest, TheMainFormIsOfferedHideAndEndsTheProgramUnlessTheAnswerIsNone) {
  TForm* main = app->CreateForm<TForm>();
  TForm* other = app->CreateForm<TForm>();
  std::vector<TCloseAction> offered;
  TCloseAction answer = caNone;
  const TCloseEvent record([&](TObject*, TCloseAction& action) {
    offered.push_back(action);
    action = answer;
  });
  main->SetOnClose(record);
  other->SetOnClose(record);
  main->Show();
  other->Show();
  ProcessEvents();
  main->Close();
  EXPECT_FALSE(app->Terminated()) << "caNone keeps the program running";
  other->Close();
  answer = caHide;
  main->Close();
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(offered, std::vector<TCloseAction>({caHide, caHide, caHide}));
}

TEST_F(FormsTest, BorderStyleAndConstraintsReachTheWindowsSizeLimits) {
  const struct {
    TFormBorderStyle border;
    bool resizable;
  } cases[] = {
      {bsSizeable, true}, {bsSizeToolWin, true}, {bsToolWindow, false},
      {bsDialog, false},  {bsSingle, false},
  };
  for (const auto& c : cases) {
    TForm form(nullptr);
    form.SetBorderStyle(c.border);
    form.SetBounds(10, 10, 420, 320);
    form.Constraints()->SetMinWidth(300);
    form.Constraints()->SetMinHeight(200);
    form.Show();
    ProcessEvents();
    const QWidget* frame = form.Frame();
    const QSize border = frame->frameGeometry().size() - frame->size();
    const bool fixed = frame->minimumSize() == frame->maximumSize();
    EXPECT_EQ(!fixed, c.resizable) << "border style " << c.border;
    if (c.resizable) {
      EXPECT_EQ(frame->minimumSize() + border, QSize(300, 200)) << "border style " << c.border;
    } else {
      EXPECT_EQ(frame->frameGeometry().size(), QSize(420, 320)) << "border style " << c.border;
    }
    // A size from code still applies to a fixed window.
    form.SetBounds(10, 10, 440, 330);
    ProcessEvents();
    EXPECT_EQ(frame->frameGeometry().size(), QSize(440, 330)) << "border style " << c.border;
  }
}

TEST_F(FormsTest, TheProgramEndsWhenTheMainFormClosesWhileOtherFormsAreShown) {
  TForm* main = app->CreateForm<TForm>();
  TForm* other = app->CreateForm<TForm>();
  other->SetBounds(300, 0, 200, 150);
  bool stuck = false;
  QTimer::singleShot(0, [&] { other->Show(); });
  QTimer::singleShot(200, [&] { main->Close(); });
  // A safety net: the loop must have ended long before this.
  QTimer::singleShot(5000, [&] {
    stuck = true;
    QCoreApplication::exit(1);
  });
  app->Run();
  EXPECT_FALSE(stuck) << "the loop went on after the main form closed";
  EXPECT_TRUE(other->Visible()) << "ending the program is no user closing the other form";
}

// A secondary form that the window manager minimised or maximised comes back in its normal
// state, where and as large as it was last placed, and active as at its first showing, when the
// program shows it again, whether it was hidden in between or not. A place the user dragged it
// to in its normal state counts as placed. Its window is transient for the main form's.
TEST_F(FormsTest, ASecondaryFormShownAgainComesBackAsPlacedAndActive) {
  TForm* main = app->CreateForm<TForm>();
  main->SetBounds(0, 0, 900, 700);
  main->Show();
  ProcessEvents();
  const struct {
    const char* name;
    Qt::WindowState byManager;
    bool hiddenBetween;
    bool draggedFirst;
    // While hidden, the window manager reports the normal state with the maximised frame still
    // on the window (as kwin and mutter do when a window is withdrawn).
    bool resetWhileHidden = false;
    // What a show leaves: a maximise given while the window stays on the screen holds.
    Qt::WindowState after = Qt::WindowNoState;
    // The program gives the form a new place while the window manager holds it maximised: the
    // window stays as it is held, and the new place is the one it comes back at.
    bool placedWhileHeld = false;
  } cases[] = {
      {"minimised, shown while showing", Qt::WindowMinimized, false, false},
      {"minimised, hidden, shown", Qt::WindowMinimized, true, false},
      {"maximised, shown while showing", Qt::WindowMaximized, false, false, false, Qt::WindowMaximized},
      {"full screen, shown while showing", Qt::WindowFullScreen, false, false, false, Qt::WindowFullScreen},
      {"maximised, hidden, shown", Qt::WindowMaximized, true, false},
      {"maximised, hidden, reported normal, shown", Qt::WindowMaximized, true, false, true},
      {"dragged, maximised, hidden, shown", Qt::WindowMaximized, true, true},
      {"dragged, maximised, hidden, reported normal, shown", Qt::WindowMaximized, true, true, true},
      {"maximised, placed by the program, hidden, shown", Qt::WindowMaximized, true, false, false, Qt::WindowNoState, true},
      {"untouched, hidden, shown", Qt::WindowNoState, true, false},
  };
  for (const auto& c : cases) {
    auto* other = new TForm(main);  // owned by the main form
    other->SetBorderStyle(bsSizeToolWin);
    other->SetFormStyle(fsStayOnTop);
    other->SetBounds(300, 40, 220, 160);
    other->Show();
    ProcessEvents();
    ASSERT_TRUE(other->Frame()->windowHandle()) << c.name;
    EXPECT_EQ(other->Frame()->windowHandle()->transientParent(), main->Frame()->windowHandle()) << c.name;
    TRect placed = other->BoundsRect();
    if (c.draggedFirst) {
      other->Frame()->move(340, 70);  // as the user drags it
      ProcessEvents();
      QTest::qWait(400);
      placed = other->BoundsRect();
      EXPECT_EQ(placed.Left, 340) << c.name;
    }
    main->Frame()->activateWindow();
    ProcessEvents();
    ASSERT_FALSE(other->Frame()->isActiveWindow()) << c.name;

    other->Frame()->setWindowState(c.byManager);  // as the window manager does it
    ProcessEvents();
    const QRect held = other->Frame()->frameGeometry();
    if (c.byManager == Qt::WindowMaximized) {
      // The maximise holds: nothing moves or resizes the window back, and its numbers follow it.
      QTest::qWait(100);
      EXPECT_EQ(other->Frame()->windowState() & ~Qt::WindowActive, Qt::WindowMaximized) << c.name;
      EXPECT_EQ(other->Frame()->frameGeometry(), held) << c.name;
      EXPECT_EQ(QRect(other->Left(), other->Top(), other->Width(), other->Height()), held) << c.name;
    }
    if (c.placedWhileHeld) {
      other->SetBounds(320, 60, 240, 170);
      ProcessEvents();
      QTest::qWait(400);
      EXPECT_EQ(other->Frame()->windowState() & ~Qt::WindowActive, Qt::WindowMaximized) << c.name;
      EXPECT_EQ(other->Frame()->frameGeometry(), held) << c.name;
      placed = other->BoundsRect();
      EXPECT_EQ(RectText(other), QStringLiteral("320,60 240x170")) << c.name;
    }
    if (c.hiddenBetween) {
      other->Close();
      ProcessEvents();
    }
    if (c.resetWhileHidden) {
      other->Frame()->setWindowState(Qt::WindowNoState);
      other->Frame()->resize(held.size());
      ProcessEvents();
      QTest::qWait(400);
    }
    other->Show();
    ProcessEvents();
    EXPECT_EQ(other->Frame()->windowState() & ~Qt::WindowActive, c.after) << c.name;
    if (c.after != Qt::WindowNoState) {
      EXPECT_TRUE(other->Frame()->isActiveWindow()) << c.name;
      delete other;
      continue;
    }
    EXPECT_EQ(other->WindowState(), wsNormal) << c.name;
    const QString wanted =
        QStringLiteral("%1,%2 %3x%4").arg(placed.Left).arg(placed.Top).arg(placed.Width()).arg(placed.Height());
    EXPECT_EQ(RectText(other).toStdString(), wanted.toStdString()) << c.name;
    EXPECT_EQ(other->Frame()->frameGeometry().topLeft(), QPoint(placed.Left, placed.Top)) << c.name;
    EXPECT_TRUE(other->Frame()->isActiveWindow()) << c.name;
    delete other;
  }
  // The main form keeps whatever state it is in.
  main->Frame()->setWindowState(Qt::WindowMinimized);
  ProcessEvents();
  main->Show();
  ProcessEvents();
  EXPECT_EQ(main->WindowState(), wsMinimized);
}

// A frame measured while the window manager takes the window may be Qt's figure from the frame
// window's old geometry: such a measurement counts as no frame yet, so that the placement waits
// for the real one instead of sizing the window by it for good.
TEST(FormFrame, AFrameMeasuredMidChangeCountsAsNoneYet) {
  struct Case {
    const char* name;
    QMargins measured;  // left, top, right, bottom
    bool kept;
  };
  const Case cases[] = {
      {"openbox", {1, 20, 1, 5}, true},
      {"mutter", {0, 37, 0, 0}, true},
      {"xfwm4", {4, 28, 4, 4}, true},
      {"a title bar at twice the scale", {8, 160, 8, 8}, true},
      {"no frame", {0, 0, 0, 0}, true},
      {"openbox's frame with the popup's old inside counted on the right and bottom", {1, 20, 194, 126}, false},
      {"every side at its bound", {100, 160, 100, 100}, true},
      {"a side below zero", {1, 20, -1, 5}, false},
      {"a left side below zero", {-1, 20, 1, 5}, false},
      {"a title bar below zero", {1, -1, 1, 5}, false},
      {"a bottom below zero", {1, 20, 1, -1}, false},
      {"a title bar taller than any", {1, 161, 1, 5}, false},
      // Each side against its own bound: the title bar's would let these through.
      {"a left side as wide as a title bar", {101, 20, 1, 5}, false},
      {"a right side as wide as a title bar", {1, 20, 101, 5}, false},
      {"a bottom as wide as a title bar", {1, 20, 1, 101}, false},
  };
  for (const Case& c : cases) {
    const QMargins got = TFormFrame::PlausibleExtents(c.measured);
    EXPECT_EQ(got, c.kept ? c.measured : QMargins()) << c.name;
  }
}
