// The application object: where the guard's reports go, when the program's idle moments
// come, and when the first form becomes the main form.
#include "Forms.h"
#include "Guard.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Counts the paint events that reach one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Runs an event loop that waits for events (so that it has idle moments) for a while.
void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Ends the running loop with a failure if the test's own ending did not come; the timer goes
// with the context object.
void SafetyExit(QObject* context, int ms) {
  QTimer::singleShot(ms, context, [] {
    ADD_FAILURE() << "safety timer: the loop did not end by itself";
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    QCoreApplication::exit(1);
  });
}
}  // namespace

using ApplicationTest = AppTest;

TEST_F(ApplicationTest, TheGuardReportsThroughTheApplicationWhileThereIsOne) {
  Guarded([] { throw EComponentError(QStringLiteral("Seen by the user")); });
  ASSERT_EQ(boxes->Boxes().size(), 1u);
  EXPECT_EQ(boxes->Boxes()[0].text, QStringLiteral("Seen by the user."));

  // A report that fails itself still leaves the text on standard error.
  SetMessageBoxFunction(
      [](const QString&, const QString&, int) -> int { throw std::runtime_error("box broken"); });
  testing::internal::CaptureStderr();
  Guarded([] { throw EComponentError(QStringLiteral("Second fault")); });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Second fault"), std::string::npos);

  // Without an application object the guard writes to standard error and goes on.
  app.reset();
  testing::internal::CaptureStderr();
  Guarded([] { throw std::runtime_error("No application"); });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No application"), std::string::npos);
}

TEST_F(ApplicationTest, TheMainFormIsSetOnlyAfterItsOnCreateHasRun) {
  struct TCreating : TForm {
    explicit TCreating(TComponent* owner) : TForm(owner) {
      SetOnCreate(TNotifyEvent([this](TObject*) { mainDuringCreate = Application->MainForm(); }));
    }
    TForm* mainDuringCreate = this;
  };
  auto* form = app->CreateForm<TCreating>();
  EXPECT_EQ(form->mainDuringCreate, nullptr)
      << "reachable as the main form inside its own OnCreate";
  EXPECT_EQ(app->MainForm(), form);
  auto* second = app->CreateForm<TCreating>();
  EXPECT_EQ(second->mainDuringCreate, form);
  EXPECT_EQ(app->MainForm(), form) << "only the first form becomes the main form";
}

TEST_F(ApplicationTest, TheFirstIdleComesAfterTheMainFormsFirstPaint) {
  TForm* form = app->CreateForm<TForm>();
  PaintCounter counter(form->NativeWindow());
  int paintsAtFirstIdle = -1;
  app->SetOnIdle(TIdleEvent([&](TObject*, bool&) {
    if (paintsAtFirstIdle < 0) paintsAtFirstIdle = counter.paints;
  }));
  RunLoopFor(100);  // a loop runs empty before the window exists on screen
  EXPECT_EQ(paintsAtFirstIdle, -1) << "idle before the main form was ever shown";

  QTimer::singleShot(300, app.get(), [&] { app->Terminate(); });
  SafetyExit(app.get(), 10000);
  app->Run();
  EXPECT_GE(paintsAtFirstIdle, 1) << "first idle saw " << paintsAtFirstIdle
                                  << " paints of the main form";
}

TEST_F(ApplicationTest, NoIdleInsideAMessageBoxsOwnLoop) {
  TForm* form = app->CreateForm<TForm>();
  form->Show();
  ProcessEvents();
  bool inBox = false;
  int idles = 0;
  int idlesInBox = 0;
  app->SetOnIdle(TIdleEvent([&](TObject*, bool&) {
    ++idles;
    if (inBox) ++idlesInBox;
  }));
  // The real Qt message box, answered once its own loop has long run empty.
  SetMessageBoxFunction(nullptr);
  QTimer::singleShot(300, app.get(), [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->button(QMessageBox::Ok)->click();
    }
  });
  SafetyExit(app.get(), 10000);
  inBox = true;
  const int answer = app->MessageBox(QStringLiteral("Text"), QStringLiteral("Caption"), MB_OK);
  inBox = false;
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(idlesInBox, 0);
  RunLoopFor(100);
  EXPECT_GT(idles, 0) << "idle comes again once the box is gone";
}
