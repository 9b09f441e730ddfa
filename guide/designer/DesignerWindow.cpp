/*
 * Builds the designer's main window and connects the panes of each opened document to one shared
 * TSelection. The menus and their actions are made once; ShowDocument enables them and, when a
 * document is held, makes a new canvas, tree, property editor, check panel and popup view for it,
 * placing them in docks it makes once and reuses by object name. Open reads the new document
 * before anything else changes, deletes the old panes, empties the selection and only then
 * replaces the document, so no pane outlives the document it points to.
 */
#include "DesignerWindow.h"

#include "Canvas.h"
#include "CheckPanel.h"
#include "ComponentTree.h"
#include "Document.h"
#include "Edits.h"
#include "Guard.h"
#include "GuideRun.h"
#include "NewDescription.h"
#include "PopupView.h"
#include "PropertyEditor.h"
#include "Reader.h"
#include "Selection.h"
#include "template.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include <utility>

TDesignerWindow::TDesignerWindow(QString tool, QWidget* parent)
    : QMainWindow(parent), FTool(std::move(tool)), FSelection(new TSelection(this)) {
  FScroll = new QScrollArea(this);
  FScroll->setAlignment(Qt::AlignCenter);
  FScroll->setBackgroundRole(QPalette::Dark);
  setCentralWidget(FScroll);
  FPointer = new QLabel(this);
  FZoom = new QLabel(this);
  statusBar()->addPermanentWidget(FPointer);
  statusBar()->addPermanentWidget(FZoom);
  // The menus come first because ShowDocument enables or disables their actions; with no document
  // yet, it shows the empty-state label.
  BuildMenus();
  ShowDocument();
  resize(1200, 860);
}

TDesignerWindow::~TDesignerWindow() {
  // The rooms hold the document: they go first.
  delete FCanvas;
  delete FTree;
  delete FEditor;
  delete FPopup;
  delete FCheck;
  FDocument.reset();
}

QString TDesignerWindow::AppName() { return QStringLiteral("QX-8840 Guide Designer"); }

void TDesignerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* make = file->addAction(tr("&New from Photograph..."), this, &TDesignerWindow::NewFile);
  make->setShortcut(QKeySequence::New);
  QAction* open = file->addAction(tr("&Open..."), this, &TDesignerWindow::OpenFile);
  open->setShortcut(QKeySequence::Open);
  FSave = file->addAction(tr("&Save"), this, &TDesignerWindow::SaveFile);
  FSave->setShortcut(QKeySequence::Save);
  FSaveAs = file->addAction(tr("Save &As..."), this, &TDesignerWindow::SaveFileAs);
  FSaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  file->addSeparator();
  QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);

  FEdit = menuBar()->addMenu(tr("&Edit"));
  FUndo = FEdit->addAction(tr("&Undo"), this, [this] {
    // The actions exist before any document, so each one that reaches the document or canvas first
    // checks that one is there.
    if (FDocument) FDocument->UndoStack()->undo();
  });
  FUndo->setShortcut(QKeySequence::Undo);
  FRedo = FEdit->addAction(tr("&Redo"), this, [this] {
    if (FDocument) FDocument->UndoStack()->redo();
  });
  FRedo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  FEdit->addSeparator();
  FAddRing = FEdit->addAction(tr("Add &Ring"));
  FAddRing->setCheckable(true);
  FAddRing->setShortcut(QKeySequence(Qt::Key_Insert));
  FAddRing->setToolTip(tr("Add a ring: draw a rectangle on the photograph (Insert)"));
  // on is the action's new checked state; the canvas reports its mode back through
  // AddingRingChanged.
  connect(FAddRing, &QAction::triggered, this, [this](bool on) {
    if (FCanvas) FCanvas->SetAddingRing(on);
  });
  FNewItem = FEdit->addAction(tr("New &Item"));
  FNewItem->setCheckable(true);
  FNewItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+Ins")));
  FNewItem->setToolTip(tr("A new item: draw its ring on the photograph; it gets a popup panel of its own (Ctrl+Insert)"));
  connect(FNewItem, &QAction::triggered, this, [this](bool on) {
    if (FCanvas) FCanvas->SetAddingItem(on);
  });
  FDelete = FEdit->addAction(tr("&Delete"), this, &TDesignerWindow::DeleteChosen);
  FDelete->setShortcut(QKeySequence::Delete);
  FDuplicate = FEdit->addAction(tr("D&uplicate"), this, &TDesignerWindow::DuplicateChosen);
  FDuplicate->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  QMenu* run = menuBar()->addMenu(tr("&Run"));
  FRun = run->addAction(tr("&Run the Guide"), this, &TDesignerWindow::RunGuide);
  FRun->setShortcut(QKeySequence(Qt::Key_F5));
  FRun->setToolTip(tr("Run the guide on the description as it stands (F5)"));

  QToolBar* tools = addToolBar(tr("Tools"));
  tools->setObjectName(QStringLiteral("tools"));
  tools->addAction(FAddRing);
  tools->addAction(FNewItem);
  tools->addAction(FRun);

  FView = menuBar()->addMenu(tr("&View"));
  QAction* in = FView->addAction(tr("Zoom &In"), this, [this] {
    if (FCanvas) FCanvas->ZoomIn();
  });
  in->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
  QAction* out = FView->addAction(tr("Zoom &Out"), this, [this] {
    if (FCanvas) FCanvas->ZoomOut();
  });
  out->setShortcut(QKeySequence(QStringLiteral("Ctrl+-")));
  QAction* actual = FView->addAction(tr("&Actual Size"), this, [this] {
    if (FCanvas) FCanvas->SetZoom(100);
  });
  actual->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
  // Each room within a key's reach, for whoever works from the keyboard.
  FView->addSeparator();
  const auto focus = [this](const QString& title, const QKeySequence& key, const QString& dockName) {
    QAction* go = FView->addAction(title, this, [this, dockName] {
      // The dock is looked up when the key is pressed, since docks are made only in ShowDocument;
      // before the first document the key does nothing.
      auto* d = findChild<QDockWidget*>(dockName);
      if (d && d->widget()) {
        d->show();
        d->raise();
        // For the properties dock, the focus passes on to the editor's tree, its focus proxy.
        d->widget()->setFocus(Qt::ShortcutFocusReason);
      }
    });
    go->setShortcut(key);
  };
  FView->addAction(tr("&Board"), this, [this] {
    if (FCanvas) FCanvas->setFocus(Qt::ShortcutFocusReason);
  })->setShortcut(QKeySequence(QStringLiteral("Alt+1")));
  focus(tr("&Components"), QKeySequence(QStringLiteral("Alt+2")), QStringLiteral("components"));
  focus(tr("&Properties"), QKeySequence(QStringLiteral("Alt+3")), QStringLiteral("properties"));
  focus(tr("C&heck"), QKeySequence(QStringLiteral("Alt+4")), QStringLiteral("check"));
  focus(tr("P&opup"), QKeySequence(QStringLiteral("Alt+5")), QStringLiteral("popup"));
}

bool TDesignerWindow::Open(const QString& path, QString& reason) {
  std::unique_ptr<TDesignDocument> document;
  try {
    // A text the reader refuses throws here, before the current panes or document are touched.
    document = std::make_unique<TDesignDocument>(path);
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
    return false;
  }
  // std::exchange leaves each pointer null so nothing calls a deleted pane; the panes go before
  // the old document, which is destroyed only when FDocument is replaced below.
  delete std::exchange(FCanvas, nullptr);
  delete std::exchange(FTree, nullptr);
  delete std::exchange(FEditor, nullptr);
  delete std::exchange(FPopup, nullptr);
  delete std::exchange(FCheck, nullptr);
  // The chosen names belong to the old document; emptying the selection now reaches no pane, as
  // their connections went with them.
  FSelection->Set({});
  FDocument = std::move(document);
  ShowDocument();
  return true;
}

void TDesignerWindow::ShowDocument() {
  // The docks are made once; their contents are the document's.
  const auto dock = [this](const QString& title, const QString& name, Qt::DockWidgetArea area, QWidget* content) {
    // Docks are found by object name, the same names the View menu's keys look for.
    auto* d = findChild<QDockWidget*>(name);
    if (!d) {
      d = new QDockWidget(title, this);
      d->setObjectName(name);
      addDockWidget(area, d);
    }
    // Open has already deleted the old content; the dock now holds the new pane.
    d->setWidget(content);
  };
  const bool have = FDocument != nullptr;
  FSave->setEnabled(have);
  FSaveAs->setEnabled(have);
  // Undo and Redo start disabled; steps below sets them from the new document's stack.
  FUndo->setEnabled(false);
  FRedo->setEnabled(false);
  FAddRing->setEnabled(have);
  FAddRing->setChecked(false);
  FNewItem->setEnabled(have);
  FNewItem->setChecked(false);
  FDelete->setEnabled(have);
  FDuplicate->setEnabled(have);
  FRun->setEnabled(have);
  if (!have) {
    auto* empty = new QLabel(tr("Open a board description (File, Open)."), this);
    empty->setAlignment(Qt::AlignCenter);
    FScroll->setWidget(empty);
    // Resizable, so that the label fills the viewport and stays centred.
    FScroll->setWidgetResizable(true);
    FPointer->clear();
    FZoom->clear();
    UpdateTitle();
    return;
  }
  TDesignDocument* document = FDocument.get();
  FCanvas = new TBoardCanvas(document, FSelection);
  // Not resizable with the canvas: the canvas keeps its own zoomed size and the scroll area
  // scrolls over it.
  FScroll->setWidgetResizable(false);
  FScroll->setWidget(FCanvas);
  FTree = new TComponentTree(document);
  dock(tr("Components"), QStringLiteral("components"), Qt::LeftDockWidgetArea, FTree);
  FEditor = new TPropertyEditor(document);
  FEditor->setFocusProxy(FEditor->Tree());
  dock(tr("Properties"), QStringLiteral("properties"), Qt::RightDockWidgetArea, FEditor);
  // The check panel is made before the popup view, which is given it.
  FCheck = new TCheckPanel(document, FTool);
  dock(tr("Check"), QStringLiteral("check"), Qt::BottomDockWidgetArea, FCheck);
  FPopup = new TPopupView(document, FSelection, FCheck, FTool);
  dock(tr("Popup"), QStringLiteral("popup"), Qt::RightDockWidgetArea, FPopup);
  // The first check starts a moment after the board is on the screen, as after a change: its
  // process would only delay the first paint.
  QTimer::singleShot(TCheckPanel::kDelayMs, FCheck, &TCheckPanel::CheckNow);

  // Selection runs both ways: the tree sets it by name, and Changed shows it back in the tree,
  // whose ShowChosen emits nothing, so the loop stops there.
  connect(FTree, &TComponentTree::NamesChosen, FSelection, &TSelection::Set);
  connect(FCheck, &TCheckPanel::ComponentChosen, this, [this](const QString& name) { FSelection->Set({name}); });
  connect(FSelection, &TSelection::Changed, FTree, &TComponentTree::ShowChosen);
  connect(FSelection, &TSelection::Changed, FEditor, [this] { FEditor->ShowComponent(FSelection->Single()); });
  // A ring just drawn is given its title first.
  connect(FCanvas, &TBoardCanvas::RingAdded, FEditor, [this] { FEditor->EditProperty(QStringLiteral("Title")); });
  // A reload (an undo, a redo or a change rolled back) makes a new tree; names no longer in it are
  // dropped from the selection.
  connect(document, &TDesignDocument::Reloaded, FSelection, [this] { FSelection->KeepExisting(FDocument->Form()); });
  connect(document, &TDesignDocument::ModifiedChanged, this, &TDesignerWindow::UpdateTitle);
  QUndoStack* undo = document->UndoStack();
  const auto steps = [this, undo] {
    FUndo->setEnabled(undo->canUndo());
    FUndo->setText(undo->canUndo() ? tr("&Undo %1").arg(undo->undoText()) : tr("&Undo"));
    FRedo->setEnabled(undo->canRedo());
    FRedo->setText(undo->canRedo() ? tr("&Redo %1").arg(undo->redoText()) : tr("&Redo"));
  };
  connect(undo, &QUndoStack::indexChanged, this, steps);
  // Run once so that the actions match the stack before its first change.
  steps();
  connect(FCanvas, &TBoardCanvas::PointerAt, this, [this](std::optional<QPoint> p) {
    FPointer->setText(p ? tr("%1, %2 px").arg(p->x()).arg(p->y()) : QString());
  });
  connect(FCanvas, &TBoardCanvas::AddingRingChanged, this, [this](bool on) {
    // Drawing a new item also reports the ring mode as on, so only one of the two actions shows
    // checked: with on true and AddingItem() true, Add Ring is unchecked and New Item checked.
    FAddRing->setChecked(on && !FCanvas->AddingItem());
    FNewItem->setChecked(FCanvas->AddingItem());
  });
  const auto zoom = [this](int percent) { FZoom->setText(tr("%1 %").arg(percent)); };
  connect(FCanvas, &TBoardCanvas::ZoomChanged, this, zoom);
  zoom(FCanvas->Zoom());
  FCanvas->setFocus();
  UpdateTitle();
}

void TDesignerWindow::DeleteChosen() {
  if (!FDocument || FSelection->IsEmpty()) return;
  const QStringList names = FSelection->Names();
  // The names are taken before the change. A successful Change emits Changed but not Reloaded, so
  // without KeepExisting the selection would keep the deleted names.
  Guarded([&] { FDocument->Change(tr("Delete"), [&](TMainForm& form) { DeleteHighlights(form, names); }); });
  FSelection->KeepExisting(FDocument->Form());
}

void TDesignerWindow::DuplicateChosen() {
  if (!FDocument || FSelection->IsEmpty()) return;
  const QStringList names = FSelection->Names();
  QStringList made;
  Guarded([&] {
    FDocument->Change(tr("Duplicate"), [&](TMainForm& form) { made = DuplicateHighlights(form, names); });
  });
  // The selection moves to the copies; when none were made it stays on the originals.
  if (!made.isEmpty()) FSelection->Set(made);
}

void TDesignerWindow::UpdateTitle() {
  if (!FDocument) {
    setWindowTitle(AppName());
    setWindowModified(false);
    return;
  }
  // Qt replaces [*] with the modified mark while setWindowModified is true.
  setWindowTitle(QStringLiteral("%1[*] - %2").arg(QFileInfo(FDocument->Path()).fileName(), AppName()));
  setWindowModified(FDocument->Modified());
}

bool TDesignerWindow::MaySetAside() {
  if (!FDocument || !FDocument->Modified()) return true;
  QMessageBox box(QMessageBox::Warning, AppName(),
                  tr("Save the changes to %1 before closing?").arg(QFileInfo(FDocument->Path()).fileName()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setInformativeText(tr("Your changes will be lost if you don't save them."));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    // A save that fails returns false, so the close or the opening of another file is held back,
    // as with Cancel.
    case QMessageBox::Save: return SaveFile();
    case QMessageBox::Discard: return true;
    // Cancel, and a question closed without a button, keep the document.
    default: return false;
  }
}

bool TDesignerWindow::SaveFile() {
  if (!FDocument) return false;
  QString reason;
  if (FDocument->Save(reason)) return true;
  QMessageBox::critical(this, AppName(), tr("%1 could not be saved: %2").arg(FDocument->Path(), reason));
  return false;
}

bool TDesignerWindow::SaveFileAs() {
  if (!FDocument) return false;
  const QString path = QFileDialog::getSaveFileName(this, tr("Save As"), FDocument->Path(),
                                                    tr("Board descriptions (*.form);;All files (*)"));
  if (path.isEmpty()) return false;
  QString reason;
  if (!FDocument->SaveAs(path, reason)) {
    QMessageBox::critical(this, AppName(), tr("%1 could not be saved: %2").arg(path, reason));
    return false;
  }
  // The path changed but the clean state did not, so ModifiedChanged does not come and the title
  // is set here.
  UpdateTitle();
  return true;
}

void TDesignerWindow::OpenFile() {
  // The question comes first, so a cancelled question shows no file dialog.
  if (!MaySetAside()) return;
  // The dialog starts in the current description's folder, when there is one.
  const QString path = QFileDialog::getOpenFileName(this, tr("Open"), FDocument ? QFileInfo(FDocument->Path()).path() : QString(),
                                                    tr("Board descriptions (*.form);;All files (*)"));
  if (path.isEmpty()) return;
  QString reason;
  if (!Open(path, reason)) QMessageBox::critical(this, AppName(), tr("%1 cannot be opened:\n%2").arg(path, reason));
}

void TDesignerWindow::NewFile() {
  if (!MaySetAside()) return;
  const QString photo = QFileDialog::getOpenFileName(this, tr("New from Photograph"), FDocument ? QFileInfo(FDocument->Path()).path() : QString(),
                                                     tr("JPEG photographs (*.jpg *.jpeg *.JPG *.JPEG);;All files (*)"));
  if (photo.isEmpty()) return;
  QString reason;
  const QString path = SaveNewDescription(photo, reason);
  // Both failures end in the same message, with whichever reason was set: a description that could
  // not be written, or one that could not be read back.
  if (path.isEmpty() || !Open(path, reason)) {
    QMessageBox::critical(this, AppName(), tr("No description could be made from %1:\n%2").arg(photo, reason));
    return;
  }
  statusBar()->showMessage(tr("%1 made beside the photograph").arg(QFileInfo(path).fileName()), 5000);
}

void TDesignerWindow::RunGuide() {
  if (!FDocument) return;
  // The runner is made on first use and kept for the window's life, across documents.
  if (!FRunner) FRunner = new TGuideRun(TGuideRun::FindSettings(), this);
  QString reason;
  switch (FRunner->Start(*FDocument, reason)) {
    case TGuideRun::TStart::Started:
      // The guide runs on the document as it stands, so the message says when that includes
      // unsaved changes.
      statusBar()->showMessage(tr("The guide runs on %1%2").arg(QFileInfo(FDocument->Path()).fileName(),
                                                                FDocument->Modified() ? tr(" with the unsaved changes") : QString()),
                               5000);
      break;
    case TGuideRun::TStart::AlreadyRunning:
      statusBar()->showMessage(tr("The guide is still running: close it to run it again"), 5000);
      break;
    case TGuideRun::TStart::Failed:
      QMessageBox::critical(this, AppName(), tr("The guide could not be started: %1").arg(reason));
      break;
  }
}

void TDesignerWindow::closeEvent(QCloseEvent* event) {
  if (MaySetAside()) {
    event->accept();
    // Closed is emitted only when the close is accepted.
    emit Closed();
  } else {
    event->ignore();
  }
}
