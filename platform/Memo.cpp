/*
 * TMemo puts a QPlainTextEdit inside the control as its inner widget. Each setter first stores its
 * field and then passes the value on to the editor, but only when an editor exists. Font and
 * colour changes go to the base control first, and then the edit colours are applied again.
 */
#include "Memo.h"

#include <QPlainTextEdit>

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
  auto* editor = new QPlainTextEdit;  // owned by the control's window (Qt parent)
  SetInner(editor);
  SetColor(clWindow);
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetWordWrap(true);
  SetScrollBars(ssNone);
  FontChanged();
  ColorChanged();
}

QPlainTextEdit* TMemo::Editor() const {
  return static_cast<QPlainTextEdit*>(Inner());
}

QStringList TMemo::Lines() const {
  if (!Editor()) return {};
  const QString text = Editor()->toPlainText();
  // An empty box gives no lines rather than one empty line; a text that ends in a line break gives
  // an empty last line.
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& value) {
  if (Editor()) Editor()->setPlainText(value.join(QLatin1Char('\n')));
}

void TMemo::SetReadOnly(bool value) {
  FReadOnly = value;
  if (Editor()) Editor()->setReadOnly(value);
}

void TMemo::SetWordWrap(bool value) {
  FWordWrap = value;
  if (Editor()) {
    Editor()->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  }
}

void TMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  ApplyScrollStyle(value);
}

void TMemo::FontChanged() {
  TWinControl::FontChanged();  // the editor takes the font there
  ApplyEditColors();
}

void TMemo::ColorChanged() {
  TWinControl::ColorChanged();
  ApplyEditColors();
}
