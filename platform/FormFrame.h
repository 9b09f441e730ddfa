// The frame window of a form: a Qt main window whose central widget is the form's own
// window, with the window manager's frame (title bar, borders) around it. It measures that
// frame, places the window by its outer rectangle and hands the window system's close, move,
// resize and activation on to the form.
#pragma once

#include <QMainWindow>
#include <QMargins>

#include <optional>

class TForm;

class TFormFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormFrame(TForm* form);
  TForm* Form() const { return FForm; }
  void Detach() { FForm = nullptr; }

  // The window manager's frame around the window as last measured; before the first
  // measurement, the frame last seen on a window of the same kind (none at first).
  QMargins Extents() const { return FExtents; }
  void SetExtents(const QMargins& value);
  // Before the window is shown: takes the frame last measured on a window of its kind, or the
  // assumed frame.
  void EstimateExtents();
  // Off screen, while a frame is assumed (AssumedScreen.h): the frame this window gets, the
  // maximised one when it stands for a maximised window; else none (std::nullopt).
  std::optional<QMargins> AssumedExtents() const;
  // Off screen: the window stands for one that the window manager shows maximised.
  void SetAssumedMaximised(bool value) { FAssumedMaximised = value; }
  // The outer rectangle: the window system's frame, or the window's inside grown by the
  // assumed frame.
  QRect OuterGeometry() const;
  // Puts the outer frame's top left corner at left, top.
  void MoveOuter(int left, int top);
  // The frame as the window shows it now: outer rectangle minus the window's own; none (null
  // margins) while a side is below zero or wider than a window manager draws one, as Qt's
  // figures are then taken in the middle of a change.
  QMargins MeasuredExtents() const;
  // The widest title bar, and the widest other side, of a frame, at any scale.
  static constexpr int kMaxFrameTop = 160;
  static constexpr int kMaxFrameSide = 100;
  // measured when each side is within those bounds, else none.
  static QMargins PlausibleExtents(const QMargins& measured);
  // True when a window manager draws frames whose size arrives after the window appears.
  bool FramedByWindowManager() const;
  // Takes in the frame that the window manager tells now, as at a move: Qt reads the frame again
  // only when the window moves or is resized.
  void MeasureAgain();
  // The menu bar's height, as the window's layout gives it.
  int MenuHeight() const;

  // Sizes the window so that its outer frame measures width x height, and moves the frame
  // to left, top when asked.
  void Place(int left, int top, int width, int height, bool move);
  // Puts the window's inside at left, top, whatever frame Qt believes it has.
  void PlaceInside(int left, int top);
  // The outer frame's size limits (0: none); a fixed frame keeps its present size.
  void SetLimits(int minWidth, int minHeight, int maxWidth, int maxHeight, bool fixed);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QSize InnerSize(int width, int height) const;
  TForm* FForm;
  QMargins FExtents;
  bool FFixed = false;
  bool FAssumedMaximised = false;
  bool FExtentsNoticed = false;
};
