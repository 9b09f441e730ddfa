// TRichEdit: a rich-text view over a Qt text editor. Its document is loaded from rich text
// (RTF): the fonts, colours, sizes, bold and paragraphs that plain documents use; control
// words it does not know are skipped.
#pragma once

#include "Controls.h"

#include <QByteArray>

class QTextEdit;
class QTextDocument;

class TRichEdit : public TWinControl {
  Q_OBJECT
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(ui::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
 public:
  explicit TRichEdit(TComponent* AOwner);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);

  // Replaces the whole document with the one read from rich text. A damaged document
  // raises an error and leaves the view as it was.
  void LoadRichText(const QByteArray& rtf);
  QTextDocument* Document() const;
  QTextEdit* Editor() const;

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  bool FReadOnly = false;
  TScrollStyle FScrollBars = ssNone;
};
