#include "RichEdit.h"

#include "Rtf.h"

#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  auto* editor = new QTextEdit;  // owned by the control's window (Qt parent)
  editor->setUndoRedoEnabled(false);
  editor->setAcceptRichText(false);  // nothing pasted brings in formats of its own
  SetInner(editor);
  SetColor(clWindow);
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetScrollBars(ssNone);
  FontChanged();
  ColorChanged();
}

QTextEdit* TRichEdit::Editor() const { return static_cast<QTextEdit*>(Inner()); }
QTextDocument* TRichEdit::Document() const { return Editor() ? Editor()->document() : nullptr; }

void TRichEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  if (Editor()) Editor()->setReadOnly(value);
}

void TRichEdit::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  ApplyScrollStyle(value);
}

void TRichEdit::LoadRichText(const QByteArray& rtf) {
  QTextEdit* editor = Editor();
  if (!editor) return;
  // Read aside first: a damaged document must leave the shown one as it was.
  auto fresh = std::make_unique<QTextDocument>();
  fresh->setDefaultFont(Font()->ToQFont());
  ReadRtf(rtf, *fresh);
  // The editor deletes its own first document when it gives it up; those made here are ours.
  const QPointer<QTextDocument> old = editor->document();
  fresh->setParent(editor);
  editor->setDocument(fresh.release());
  if (old && old->parent() == editor) delete old;
  editor->setReadOnly(FReadOnly);
}

void TRichEdit::FontChanged() {
  TWinControl::FontChanged();
  if (!Editor()) return;
  Editor()->document()->setDefaultFont(Font()->ToQFont());
  ApplyEditColors();
}

void TRichEdit::ColorChanged() {
  TWinControl::ColorChanged();
  ApplyEditColors();
}
