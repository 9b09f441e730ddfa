// The guide designer's main window: the board canvas in the middle, zoomed in a scroll area;
// the component tree, the property editor, the check panel and the chosen item's popup docked
// around it; the File, Edit and View menus; the pointer's photograph pixel and the zoom in the
// status bar. It holds one document at a time (Open replaces it; none before the first) and asks
// before unsaved changes are lost. Its title is the file's name, with "*" while there are unsaved
// changes.
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class TBoardCanvas;
class TCheckPanel;
class TComponentTree;
class TDesignDocument;
class TGuideRun;
class TPopupView;
class TPropertyEditor;
class TSelection;

class TDesignerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // tool: the guide tool's executable, for the live check.
  explicit TDesignerWindow(QString tool, QWidget* parent = nullptr);
  ~TDesignerWindow() override;

  // Opens the description at path in place of the current one. On failure the current one
  // stays and reason holds the reader's place and message.
  bool Open(const QString& path, QString& reason);

  TDesignDocument* Document() const { return FDocument.get(); }
  TBoardCanvas* Canvas() const { return FCanvas; }
  TSelection* Selection() const { return FSelection; }
  static QString AppName();

 signals:
  // The author closed the window (after any question about unsaved changes).
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void ShowDocument();
  void UpdateTitle();
  // Asks whether unsaved changes go (Save / Discard / Cancel); true when the way is clear.
  bool MaySetAside();
  // Edit > Delete and Duplicate: of the chosen rings.
  void DeleteChosen();
  void DuplicateChosen();
  bool SaveFile();
  bool SaveFileAs();
  void OpenFile();
  // File > New from Photograph: a description made beside a JPEG, opened.
  void NewFile();
  // Run (F5): the guide itself on the document as it stands.
  void RunGuide();

  QString FTool;
  std::unique_ptr<TDesignDocument> FDocument;
  TSelection* FSelection;
  QScrollArea* FScroll;
  TBoardCanvas* FCanvas = nullptr;
  TComponentTree* FTree = nullptr;
  TPropertyEditor* FEditor = nullptr;
  TCheckPanel* FCheck = nullptr;
  TPopupView* FPopup = nullptr;
  QLabel* FPointer;
  QLabel* FZoom;
  QAction* FSave;
  QAction* FSaveAs;
  QAction* FUndo = nullptr;
  QAction* FRedo = nullptr;
  QAction* FAddRing = nullptr;
  QAction* FNewItem = nullptr;
  QAction* FDelete = nullptr;
  QAction* FDuplicate = nullptr;
  QAction* FRun = nullptr;
  TGuideRun* FRunner = nullptr;
  QMenu* FEdit;
  QMenu* FView;
};
