#include "FormFrame.h"

#include "AssumedScreen.h"
#include "FormActivation.h"
#include "Forms.h"
#include "Guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <map>

namespace {
// The frames measured so far, by kind of window: a new window of the same kind most likely
// gets the same frame, so its numbers are right before it is shown.
std::map<int, QMargins>& KnownExtents() {
  static std::map<int, QMargins> known;
  return known;
}

// The frame last measured on a window with side borders: a closer guess for a window of a new
// kind than no frame at all. A maximized window's frame, without side borders, is no guess.
QMargins& LastExtents() {
  static QMargins last;
  return last;
}

int Kind(Qt::WindowFlags flags) {
  return static_cast<int>(flags & (Qt::WindowType_Mask | Qt::FramelessWindowHint));
}
}  // namespace

TFormFrame::TFormFrame(TForm* form) : FForm(form) {}

void TFormFrame::SetExtents(const QMargins& value) {
  FExtents = value;
  // An assumed frame is no measurement for the windows after it.
  if (AssumedExtents()) return;
  KnownExtents()[Kind(windowFlags())] = value;
  if (value.left() > 0 && value.right() > 0) LastExtents() = value;
}

void TFormFrame::EstimateExtents() {
  if (isVisible()) return;
  if (const std::optional<QMargins> assumed = AssumedExtents()) {
    FExtents = *assumed;
    return;
  }
  const auto it = KnownExtents().find(Kind(windowFlags()));
  FExtents = it == KnownExtents().end() ? LastExtents() : it->second;
}

std::optional<QMargins> TFormFrame::AssumedExtents() const {
  // A window on a display has the frame its window manager gives it.
  if (FramedByWindowManager()) return std::nullopt;
  const std::optional<TAssumedFrame> frame = AssumedFrame();
  if (!frame) return std::nullopt;
  if (windowFlags() & Qt::FramelessWindowHint) return QMargins();
  return FAssumedMaximised ? frame->maximised : frame->normal;
}

QRect TFormFrame::OuterGeometry() const {
  if (const std::optional<QMargins> assumed = AssumedExtents()) return geometry().marginsAdded(*assumed);
  return frameGeometry();
}

void TFormFrame::MoveOuter(int left, int top) {
  QPoint place(left, top);
  if (const std::optional<QMargins> assumed = AssumedExtents()) {
    // The inside goes where the assumed frame puts it. The off-screen platform would draw a thin
    // frame of its own and keep it on the screen, moving an inside at the screen's edge: the
    // native window goes without it.
    winId();
    if (QWindow* window = windowHandle(); window && !(window->flags() & Qt::FramelessWindowHint)) {
      window->setFlags(window->flags() | Qt::FramelessWindowHint);
    }
    place += QPoint(assumed->left(), assumed->top()) - (geometry().topLeft() - frameGeometry().topLeft());
  }
  // move() places a top-level window by its frame; setGeometry() would place the inside.
  move(place);
}

QMargins TFormFrame::MeasuredExtents() const {
  if (const std::optional<QMargins> assumed = AssumedExtents()) return *assumed;
  const QRect inner = geometry();
  const QRect outer = frameGeometry();
  return PlausibleExtents({inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom()});
}

QMargins TFormFrame::PlausibleExtents(const QMargins& measured) {
  // While the window manager takes the window, Qt works the frame out from the frame window's
  // geometry against its own, which may still be the old one: a side below zero or wider than
  // any frame is a measurement taken mid-change, and counts as no frame known yet.
  const auto plausible = [](int side, int most) { return side >= 0 && side <= most; };
  if (!plausible(measured.top(), kMaxFrameTop) || !plausible(measured.left(), kMaxFrameSide) ||
      !plausible(measured.right(), kMaxFrameSide) || !plausible(measured.bottom(), kMaxFrameSide)) {
    return {};
  }
  return measured;
}

bool TFormFrame::FramedByWindowManager() const {
  return !(windowFlags() & Qt::FramelessWindowHint) &&
         QGuiApplication::platformName() == QLatin1String("xcb");
}

int TFormFrame::MenuHeight() const {
  QWidget* bar = menuWidget();
  if (!bar || bar->isHidden()) return 0;
  // Laid out once shown; before that, the height it asks for.
  return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

QSize TFormFrame::InnerSize(int width, int height) const {
  return {std::max(1, width - FExtents.left() - FExtents.right()),
          std::max(1, height - FExtents.top() - FExtents.bottom())};
}

void TFormFrame::Place(int left, int top, int width, int height, bool move) {
  const QSize inner = InnerSize(width, height);
  if (FFixed) setFixedSize(inner);
  // The off-screen platform keeps its own frame on the screen at every new size, moving an
  // inside at the screen's edge: in an assumed frame the window is moved after it is sized.
  const bool sizeFirst = AssumedExtents().has_value();
  if (sizeFirst && size() != inner) resize(inner);
  if (move && OuterGeometry().topLeft() != QPoint(left, top)) MoveOuter(left, top);
  if (size() != inner) resize(inner);
}

void TFormFrame::PlaceInside(int left, int top) {
  if (geometry().topLeft() != QPoint(left, top)) setGeometry(QRect(QPoint(left, top), size()));
}

void TFormFrame::SetLimits(int minWidth, int minHeight, int maxWidth, int maxHeight, bool fixed) {
  FFixed = fixed;
  if (fixed) {
    setFixedSize(size());
    return;
  }
  const int horizontal = FExtents.left() + FExtents.right();
  const int vertical = FExtents.top() + FExtents.bottom();
  setMinimumSize(minWidth > 0 ? std::max(1, minWidth - horizontal) : 0,
                 minHeight > 0 ? std::max(1, minHeight - vertical) : 0);
  setMaximumSize(maxWidth > 0 ? std::max(1, maxWidth - horizontal) : QWIDGETSIZE_MAX,
                 maxHeight > 0 ? std::max(1, maxHeight - vertical) : QWIDGETSIZE_MAX);
}

void TFormFrame::closeEvent(QCloseEvent* event) {
  // Qt closes every window on its way out of the loop; one that refused would keep the
  // program running after its main form closed.
  if (Application && Application->Terminated()) {
    event->accept();
    return;
  }
  // The form decides what closing means (hide, or end the program).
  event->ignore();
  if (FForm) Guarded([this] { FForm->Close(); });
}

void TFormFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (!FForm) return;
  if (event->type() == QEvent::ActivationChange) {
    Guarded([this] { FForm->FrameActivationChanged(); });
  } else if (event->type() == QEvent::WindowStateChange) {
    Guarded([this] { FForm->FrameStateChanged(); });
  }
}

void TFormFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (FForm) Guarded([this] { FForm->FrameGeometryChanged(); });
}

void TFormFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (FForm) Guarded([this] { FForm->FrameGeometryChanged(); });
}

void TFormFrame::MeasureAgain() {
  // The move event that a window system's move brings makes Qt read the frame again; the window's
  // own move event does not follow where the window stays put.
  if (QWindow* window = windowHandle()) {
    QMoveEvent event(window->position(), window->position());
    QCoreApplication::sendEvent(window, &event);
  }
}

bool TFormFrame::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  // A window manager may tell the frame's size after it placed the window (xfwm4, showing a window
  // again that it had maximised, first leaves the maximised frame's size on it): the form measures
  // again once Qt has taken the notice in, though no move or resize follows it.
  if (FForm && !FExtentsNoticed && IsFrameExtentsNotice(eventType, message)) {
    FExtentsNoticed = true;
    QTimer::singleShot(0, this, [this] {
      FExtentsNoticed = false;
      if (FForm) Guarded([this] { FForm->FrameExtentsNoticed(); });
    });
  }
  return QMainWindow::nativeEvent(eventType, message, result);
}
