#include "FormFrame.h"

#include "Forms.h"
#include "Guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>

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
  KnownExtents()[Kind(windowFlags())] = value;
  if (value.left() > 0 && value.right() > 0) LastExtents() = value;
}

void TFormFrame::EstimateExtents() {
  if (isVisible()) return;
  const auto it = KnownExtents().find(Kind(windowFlags()));
  FExtents = it == KnownExtents().end() ? LastExtents() : it->second;
}

QMargins TFormFrame::MeasuredExtents() const {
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
  // move() places a top-level window by its frame; setGeometry() would place the inside.
  if (move && pos() != QPoint(left, top)) this->move(left, top);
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
