#include "Document.h"

#include "Writer.h"
#include "template.h"

#include <QUndoCommand>

#include <utility>

// One step: the text before and after it. Pushed once its change is made, so the first redo
// has nothing to do.
class TDesignDocument::TStep : public QUndoCommand {
 public:
  TStep(TDesignDocument* document, const QString& what, QString before, QString after)
      : QUndoCommand(what),
        FDocument(document),
        FBefore(std::move(before)),
        FAfter(std::move(after)) {}

  void undo() override { FDocument->Load(FBefore); }
  void redo() override {
    if (FMade) {
      FDocument->Load(FAfter);
    } else {
      FMade = true;
    }
  }

 private:
  TDesignDocument* FDocument;
  QString FBefore;
  QString FAfter;
  bool FMade = false;
};

TDesignDocument::TDesignDocument(const QString& path, QObject* parent)
    : QObject(parent), FPath(path) {
  FSource = ReadDescriptionSource(path);
  Load(FSource.text);
  connect(&FUndo, &QUndoStack::cleanChanged, this,
          [this](bool clean) { emit ModifiedChanged(!clean); });
}

TDesignDocument::~TDesignDocument() {
  // The undo stack reports itself clean as it is cleared on its way out: nobody hears of it.
  FUndo.disconnect(this);
  // The writer holds the tree: it goes first.
  FWriter.reset();
  FDesigner.reset();
}

std::unique_ptr<TComponent> TDesignDocument::Read(const QString& text, TMainForm** form) const {
  TDescriptionSource source = FSource;
  source.text = text;
  auto designer = std::make_unique<TComponent>(nullptr);
  designer->SetDesigning(true);
  auto* read = new TMainForm(designer.get(), source);  // owned by designer
  if (form) *form = read;
  return designer;
}

void TDesignDocument::Load(const QString& text) {
  // Read into a new tree first: a text that fails leaves the document as it was.
  TMainForm* form = nullptr;
  auto designer = Read(text, &form);
  form->AfterConstruction();
  // The writer holds the old tree: it goes first. The new tree's writer is made when the first
  // change begins, as the tree then still is what the text says; opening costs none.
  FWriter.reset();
  FDesigner = std::move(designer);  // the old tree goes with its owner
  FForm = form;
  FText = text;
  emit Reloaded(FForm);
  emit Changed();
}

void TDesignDocument::Change(const QString& what, const std::function<void(TMainForm&)>& edit) {
  BeginChange(what);
  try {
    edit(*FForm);
  } catch (...) {
    // The tree may be half changed: it is made again from the text before the change.
    const QString before = FChangeBefore;
    FChangeDepth = 0;
    Load(before);
    throw;
  }
  EndChange();
}

void TDesignDocument::BeginChange(const QString& what) {
  if (FChangeDepth++ > 0) return;
  if (!FWriter) FWriter = std::make_unique<TDescriptionDocument>(FForm, FText);
  FChangeName = what;
  FChangeBefore = FText;
}

void TDesignDocument::EndChange() {
  if (FChangeDepth == 0) return;
  if (--FChangeDepth > 0) {
    emit Changed();
    return;
  }
  Finish(FChangeName, FChangeBefore);
}

void TDesignDocument::Finish(const QString& what, const QString& before) {
  const QString after = FWriter->Write();
  if (after != before) {
    // The setters take values the reader refuses (a place beyond its bounds): such a text
    // could be neither undone to, redone nor opened again. The tree goes back to the text
    // before the change, a drag's included, and the reader's fault goes to the caller.
    try {
      Read(after);
    } catch (...) {
      Load(before);
      throw;
    }
  }
  FWriter->Commit(after);
  FText = after;
  if (after != before) FUndo.push(new TStep(this, what, before, after));
  emit Changed();
}

bool TDesignDocument::Save(QString& reason) {
  return SaveAs(FPath, reason);
}

bool TDesignDocument::SaveAs(const QString& path, QString& reason) {
  if (!SaveDescriptionFile(path, FText, reason)) return false;
  // The data files (the photograph) are still read from the folder the description came from.
  FPath = path;
  FSource.name = DescriptionSourceName(path);
  FUndo.setClean();
  return true;
}
