#include "RichEdit.h"

#include <QTextEdit>

// A first cut: the document is shown as plain text until the rich-text reader is in.
TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  auto* editor = new QTextEdit;  // owned by the control's window (Qt parent)
  SetInner(editor);
  SetColor(clWindow);
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  FontChanged();
  ColorChanged();
}

QTextEdit* TRichEdit::Editor() const { return static_cast<QTextEdit*>(Inner()); }
QTextDocument* TRichEdit::Document() const { return Editor() ? Editor()->document() : nullptr; }

void TRichEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  if (Editor()) Editor()->setReadOnly(value);
}

void TRichEdit::SetScrollBars(TScrollStyle value) { FScrollBars = value; }

void TRichEdit::LoadRichText(const QByteArray& rtf) {
  if (Editor()) Editor()->setPlainText(QString::fromLatin1(rtf));
}

void TRichEdit::FontChanged() {}
void TRichEdit::ColorChanged() {}
