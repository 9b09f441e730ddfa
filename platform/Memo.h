// TMemo: a multi-line text box over a Qt plain-text editor. Lines are the box's text split
// at line breaks; the box can be read-only, wrap long lines at word boundaries and show
// scroll bars.
#pragma once

#include "Controls.h"

#include <QStringList>

class QPlainTextEdit;

class TMemo : public TWinControl {
  Q_OBJECT
  Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
  Q_PROPERTY(ui::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
 public:
  explicit TMemo(TComponent* AOwner);

  // The text as lines; an empty box has none.
  QStringList Lines() const;
  // Replaces the whole text with a copy of the given lines.
  void SetLines(const QStringList& value);
  void Clear() { SetLines({}); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);

  QPlainTextEdit* Editor() const;

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  bool FReadOnly = false;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
};
