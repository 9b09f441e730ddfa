// The designer's popup view: the chosen item's popup as the guide shows it. The picture is the
// guide tool's own (`qx8840-guide preview`, in a process of its own, off screen, on the
// document's text a moment after each change), with the item's radio panel drawn over it from
// the document's tree at every change, so that a control moved shows at once. The panel's
// controls are chosen there with a click, outlined as on the board, and moved inside the panel
// by dragging (one change a drag) or with the arrow keys (Shift: 10 px). Under the picture, the
// popup's text box against the height its text needs, as the check panel's last check found
// it, and Fit to Text, which gives the panel the MemoHeight that shows the text whole.
//
// The item is the chosen component's: a highlight's; a radio panel's, the item whose highlights
// show it; or, for a control on a panel, that panel's.
#pragma once

#include "ToolRun.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class TCheckPanel;
class TControl;
class TDesignDocument;
class TRadioPanel;
class TSelection;

class TPopupView : public QWidget {
  Q_OBJECT
 public:
  // tool: the guide tool's executable. check: where the text box's findings come from; none
  // leaves the text box's line out.
  TPopupView(TDesignDocument* document, TSelection* selection, TCheckPanel* check, QString tool,
             QWidget* parent = nullptr);
  ~TPopupView() override;

  // The item shown, counted from 1 as the preview counts them; 0 when none.
  int ItemNumber() const { return FItemNumber; }
  // The popup's picture as shown: the preview's, the panel drawn over it at kPanelPlace.
  const QImage& Picture() const { return FPicture; }
  // Where the popup holds its radio panel: the top left corner of its inside.
  static constexpr QPoint kPanelPlace{0, 0};
  // The widget that shows the picture at its pixels, and takes the pointer and the keys.
  QWidget* Board() const { return FBoard; }
  // What the view says above the picture: the item, or why there is none or no picture.
  QString Note() const;
  // The text box's line under the picture, and its button.
  QString TextLine() const;
  QPushButton* FitButton() const { return FFit; }

  // Draws the popup now, or as soon as the drawing under way ends.
  void DrawNow();

 signals:
  // A drawing ended, with a picture or with the reason there is none.
  void Drawn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Out of the author's sight by choice: its dock closed, or the view hidden in a shown window.
  bool Closed() const;
  // Finds the item again from the choice and shows it: note, picture, text box.
  void Refresh();
  void Compose();
  void ShowTextBox();
  void Finished();
  void Fit();
  TRadioPanel* Panel() const;
  TControl* Find(const QString& name) const;
  // A control on the panel (at any depth) in the picture's pixels; null when it is not on it.
  QRect PictureRect(const TControl* control) const;
  // The chosen controls on the panel, the panel itself left out: what a drag or a key moves.
  QStringList ChosenOnPanel() const;
  // Moves the named controls from where they start by delta, each kept inside its parent.
  void MoveBy(const QHash<QString, QPoint>& starts, const QPoint& delta, const QString& what);
  void Paint();
  void Press(QMouseEvent* event);
  void MoveTo(QMouseEvent* event);
  void Release(QMouseEvent* event);
  bool Key(QKeyEvent* event);

  TDesignDocument* FDocument;
  TSelection* FSelection;
  TCheckPanel* FCheck;

  TToolRun FRun;
  QTemporaryDir FDir;
  QTimer FDelay;
  bool FAgain = false;
  QString FRunText;                // the text the drawing under way (or the last) was given
  QStringList FRunItems;           // its items' first highlights, in the preview's order
  QString FRunError;               // why the last drawing failed; empty when it did not
  QHash<QString, QImage> FPopups;  // the last pictures drawn, by the item's first highlight
  bool FDrawnOnce = false;

  QString FItem;  // the shown item's first highlight; empty when none
  int FItemNumber = 0;
  QString FPanel;  // its radio panel; empty when it has none
  QString FWhyNone;
  QImage FPicture;
  QString FFitPanel;
  int FFitHeight = 0;

  QLabel* FNote;
  QScrollArea* FScroll;
  QWidget* FBoard;
  QLabel* FTextLine;
  QPushButton* FFit;

  QPoint FPressAt;
  bool FPressed = false;
  bool FDragged = false;
  bool FChanging = false;  // the document's change of this drag is open
  QHash<QString, QPoint> FStarts;
};
