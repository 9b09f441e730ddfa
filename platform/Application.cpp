#include "Application.h"
#include "AssumedScreen.h"

#include "DialogKeys.h"
#include "FontSubstitutes.h"
#include "FormActivation.h"
#include "Forms.h"
#include "Guard.h"
#include "Jpeg.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- message boxes

namespace {
TMessageBoxFunction& MessageBoxFunction() {
  static TMessageBoxFunction function = ShowQtMessageBox;
  return function;
}
}  // namespace

TMessageBoxFunction SetMessageBoxFunction(TMessageBoxFunction function) {
  TMessageBoxFunction old = MessageBoxFunction();
  MessageBoxFunction() = function ? std::move(function) : TMessageBoxFunction(ShowQtMessageBox);
  return old;
}

int ShowQtMessageBox(const QString& text, const QString& caption, int flags) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (flags & 0xF0) {
    case MB_ICONSTOP: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
  }
  // The buttons in the order the flags number them for the default-button choice.
  std::vector<QMessageBox::StandardButton> order;
  switch (flags & 0xF) {
    case MB_OKCANCEL: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case MB_ABORTRETRYIGNORE: order = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}; break;
    case MB_YESNOCANCEL: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case MB_YESNO: order = {QMessageBox::Yes, QMessageBox::No}; break;
    case MB_RETRYCANCEL: order = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    default: order = {QMessageBox::Ok}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (QMessageBox::StandardButton b : order) buttons |= b;
  QMessageBox box(icon, caption, text, buttons);
  const std::size_t defaultIndex = (flags & 0xF00) >> 8;
  if (defaultIndex < order.size()) box.setDefaultButton(order[defaultIndex]);
  if (flags & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (flags & MB_SETFOREGROUND) {
    // Once the box is up: above the other windows and active, even if another had the focus.
    QTimer::singleShot(0, &box, [&box] {
      box.raise();
      box.activateWindow();
    });
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
  }
}

// ---- TApplication

QString ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("An unknown error occurred");
  }
}

namespace {
// The guard's reporter while an application exists: its standard report.
void ReportToApplication(std::exception_ptr error) {
  if (!Application) std::rethrow_exception(error);  // the guard falls back to standard error
  Application->HandleException(error);
}
}  // namespace

TApplication::TApplication() : TComponent(nullptr), FTitle(QCoreApplication::applicationName()) {
  static TScreen screen;
  Screen = &screen;
  Application = this;
  FPreviousReporter = SetExceptionReporter(ReportToApplication);
  RegisterStandardGraphics();
  InstallDialogKeys();
  InstallFontSubstitutes();
  QApplication::setQuitOnLastWindowClosed(false);
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { LoopIdle(); });
  }
}

TApplication::~TApplication() {
  MarkDestroying();
  DestroyComponents();
  FMainForm = nullptr;
  if (Application == this) {
    Application = nullptr;
    SetExceptionReporter(FPreviousReporter);
  }
}

void TApplication::MainFormCreated() {
  FAwaitingFirstPaint = true;
  if (QWidget* window = FMainForm->NativeWindow()) window->installEventFilter(this);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && FMainForm && watched == FMainForm->NativeWindow()) {
    // The paint runs right after this, before the loop can find its queue empty again.
    FAwaitingFirstPaint = false;
    watched->removeEventFilter(this);
  }
  return TComponent::eventFilter(watched, event);
}

void TApplication::Run() {
  if (!FMainForm || FTerminated) return;
  FMainForm->Show();
  // A window shown minimized is not painted until the user restores it.
  if (FMainForm->WindowState() == wsMinimized) FAwaitingFirstPaint = false;
  if (!FTerminated) QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  QCoreApplication::quit();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void SettlePendingMessages() {
  // A shown form posts its layout, the layout posts paints and the paints post nothing more:
  // a few rounds empty the queue.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

void TApplication::LoopIdle() {
  // A message box's own loop is no idle moment of the program's.
  if (FAwaitingFirstPaint || FMessageBoxDepth > 0) return;
  DoIdle();
}

void TApplication::DoIdle() {
  if (!FOnIdle) return;
  bool done = true;
  // A copy: the handler may replace or clear the event while it runs.
  const TIdleEvent handler = FOnIdle;
  Guarded([&] { handler(this, done); });
  if (!done) QTimer::singleShot(0, this, [] {});
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags) {
  const TMessageBoxFunction function = MessageBoxFunction();
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } inBox(FMessageBoxDepth);
  return function(text, caption, flags);
}

void TApplication::HandleException(std::exception_ptr error) { ShowException(ExceptionMessage(error)); }

void TApplication::ShowException(const QString& message) {
  QString text = message.trimmed();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

// ---- TScreen

namespace {
QSize gAssumedSize;
std::optional<TAssumedFrame> gAssumedFrame;
}  // namespace

void SetAssumedScreenSize(const QSize& size) { gAssumedSize = size; }
QSize AssumedScreenSize() { return gAssumedSize; }
void SetAssumedFrame(const std::optional<TAssumedFrame>& frame) { gAssumedFrame = frame; }
std::optional<TAssumedFrame> AssumedFrame() { return gAssumedFrame; }

int TScreen::Width() const {
  if (!gAssumedSize.isEmpty()) return gAssumedSize.width();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const {
  if (!gAssumedSize.isEmpty()) return gAssumedSize.height();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

TRect TScreen::WorkAreaRect() const {
  if (!gAssumedSize.isEmpty()) return Bounds(0, 0, gAssumedSize.width(), gAssumedSize.height());
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect r = screen->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TForm* TScreen::ActiveForm() const {
  // The form the focus last went to, as OnActivate said: a message box or another program
  // taking the focus for a while does not change it.
  TForm* form = TrackedActiveForm();
  return form && form->Showing() ? form : nullptr;
}
