// The designer's document: one board description, loaded in design mode from its file, and each
// change made to it as a step that can be undone and redone.
//
// A change runs through the components' own setters, so that their rules hold (a RadioPanel
// already taken, a linked group to keep in step); the description writer then gives the text of
// the tree as it is now, and that text is the step's. Undo and redo make the tree again from
// the step's text: the components are new ones, which Reloaded says, and whoever holds one
// finds it again by name. The file's text stays the author's: what no change touched is saved
// byte for byte as it was read.
#pragma once

#include "Reader.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>

class TComponent;
class TDescriptionDocument;
class TMainForm;

class TDesignDocument : public QObject {
  Q_OBJECT
 public:
  // Reads the description at path in design mode. Throws EReadError, with the reader's place
  // and message, when it cannot be read: no document is made.
  explicit TDesignDocument(const QString& path, QObject* parent = nullptr);
  ~TDesignDocument() override;

  // The tree as it is now, its main window the root. Made again by undo and redo.
  TMainForm* Form() const { return FForm; }
  // The file the document was read from or last saved to.
  const QString& Path() const { return FPath; }
  // The description's text as the tree stands now.
  const QString& Text() const { return FText; }
  // Whether the tree differs from the file (saved, undone back to the file's state: not).
  bool Modified() const { return !FUndo.isClean(); }
  QUndoStack* UndoStack() { return &FUndo; }

  // One change, named what (the undo menu's "Undo what"): edit sets values on the tree through
  // the components' setters, adds or deletes components. A change that leaves the text as it was
  // makes no step. If edit throws, the tree is put back as it was before and the exception
  // goes on to the caller. So too when the change's text would not read back (a value the
  // setters take but the reader refuses): no step, and EReadError with the reader's place and
  // message.
  void Change(const QString& what, const std::function<void(TMainForm&)>& edit);
  // A change made of many (each move event of a drag): the edits between Begin and End make
  // one step. Changes inside it make no steps of their own, and their text is not read back
  // until EndChange, which may throw as Change does and then leaves the tree as it was at
  // BeginChange.
  void BeginChange(const QString& what);
  void EndChange();
  // Whether a change made of many is under way (a drag): the rooms that show the whole tree
  // bring themselves up to date at its end, not at each of its moves.
  bool Changing() const { return FChangeDepth > 0; }

  // Writes the text to the file, safely (the old file stays whole on a failure); reason says
  // why it failed.
  bool Save(QString& reason);
  // Writes the text to path, which becomes the document's file.
  bool SaveAs(const QString& path, QString& reason);

 signals:
  // The tree changed: a change, an undo or a redo.
  void Changed();
  // The tree was made again (undo, redo, a failed change put back): every component of the
  // old one is gone.
  void Reloaded(TMainForm* form);
  // Modified() turned.
  void ModifiedChanged(bool modified);

 private:
  class TStep;
  // Reads text into a new tree in design mode, as the document's own is read; the designing
  // owner is returned, the form (if asked) put in form. Throws EReadError.
  std::unique_ptr<TComponent> Read(const QString& text, TMainForm** form = nullptr) const;
  // Makes the tree again from text and takes text as the document's.
  void Load(const QString& text);
  // After an edit: the text of the tree now; a step when it differs from before.
  void Finish(const QString& what, const QString& before);

  QString FPath;
  TDescriptionSource FSource;  // the name and folder the reader reports and reads data from
  std::unique_ptr<TComponent> FDesigner;  // the designing owner of the tree
  TMainForm* FForm = nullptr;             // owned by FDesigner
  std::unique_ptr<TDescriptionDocument> FWriter;
  QString FText;
  QUndoStack FUndo;
  int FChangeDepth = 0;
  QString FChangeName;
  QString FChangeBefore;
};
