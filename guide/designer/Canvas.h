// The designer's board: the description's main window as the guide draws it (design mode: the
// rings made from the photograph at every change), zoomed from 25 % to 800 % with crisp pixels,
// the chosen components outlined with eight handles. The author chooses with a click, Ctrl+click
// or a rubber band, moves the choice by dragging it or with the arrow keys (Shift: 10 px), and
// resizes one component by a handle (Shift keeps its aspect). With the add-ring tool on, a
// rectangle drawn on the photograph becomes a new ring there. Each drag, each key press is one
// change of the document. The pointer's place is told in the photograph's pixels.
//
// The main window itself is never shown: the canvas draws a picture of its inside, so that no
// control of it sees the author's pointer and the picture can be zoomed.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>
#include <vector>

class TControl;
class TDesignDocument;
class TMainForm;
class TSelection;

class TBoardCanvas : public QWidget {
  Q_OBJECT
 public:
  TBoardCanvas(TDesignDocument* document, TSelection* selection, QWidget* parent = nullptr);

  // Zoom in per cent, one of kZooms. In a scroll area, the photograph's pixel at anchor (a point
  // of the canvas; by default the one in the middle of the area's view) stays where it is seen;
  // Ctrl+wheel zooms about the pointer.
  int Zoom() const { return FZoom; }
  void SetZoom(int percent, std::optional<QPoint> anchor = std::nullopt);
  void ZoomIn(std::optional<QPoint> anchor = std::nullopt);
  void ZoomOut(std::optional<QPoint> anchor = std::nullopt);
  static const std::vector<int> kZooms;

  // The add-ring tool: the next rectangle drawn on the photograph makes a ring; Escape or a
  // ring made turns it off.
  bool AddingRing() const { return FAddingRing; }
  void SetAddingRing(bool on) { SetAddTool(on, false); }
  // The new-item tool: the same, and the ring gets a radio panel of its own (its popup).
  bool AddingItem() const { return FAddingRing && FWithPanel; }
  void SetAddingItem(bool on) { SetAddTool(on, true); }

  // Where a point of the canvas is in the main window's inside, in its pixels.
  QPoint FormPoint(const QPoint& canvasPoint) const;
  // The control's place in the main window's inside.
  static QRect FormRect(const TControl* control);
  // The topmost control drawn at a point of the main window's inside (hidden ones too: a
  // designer keeps them on the form to be edited); nullptr for the window itself.
  TControl* ControlAt(const QPoint& formPoint) const;
  // The picture of the main window's inside, as last drawn.
  const QImage& Picture() const { return FPicture; }

 signals:
  // The pointer is over this pixel of the photograph; nullopt when it is off the photograph.
  void PointerAt(std::optional<QPoint> photographPixel);
  void ZoomChanged(int percent);
  // The add-ring or new-item tool turned on or off (AddingItem() tells which).
  void AddingRingChanged(bool on);
  // A ring was drawn: it is chosen, its title still to be given.
  void RingAdded(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  enum class TDrag { None, Move, Resize, Band, Draw };
  struct TStart {
    QString name;
    QRect bounds;  // Left, Top, Width, Height as the control has them
  };

  void Redraw();
  TMainForm* Form() const;
  TControl* Find(const QString& name) const;
  QRect CanvasRect(const QRect& formRect) const;
  void MoveChosen(int dx, int dy, const QString& what);
  void DragTo(const QPoint& canvasPoint, bool keepAspect);
  void ReportPointer(const QPoint& canvasPoint);
  void AddRing(const QPoint& from, const QPoint& to);
  void SetAddTool(bool on, bool withPanel);

  TDesignDocument* FDocument;
  TSelection* FSelection;
  QImage FPicture;
  int FZoom = 100;
  bool FAddingRing = false;
  bool FWithPanel = false;

  TDrag FDrag = TDrag::None;
  QPoint FPressAt;  // canvas pixels
  bool FDragged = false;
  bool FChanging = false;  // the document's change of this drag is open
  int FHandle = -1;
  std::vector<TStart> FStarts;
  QString FPressedName;  // the control under a press that began a band
  QRect FBand;           // canvas pixels
};
