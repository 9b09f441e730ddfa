// The designer's property editor: the published properties of one component of the document,
// sorted by name, each value as the description writes it; a sub-object's properties (Font) as
// rows under its own, a set's members as rows that check. An edit is one change of the document,
// made through the reader's conversions and the component's own setter; one that is refused tells
// the author why, and the row shows the value the component still has.
//
// The editor follows its document: its rows are brought up to date after every change, undo and
// redo, the component found again by name (undo makes a new tree), the scroll position and the
// row being edited kept.
#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TComponent;
class TDesignDocument;
class TMainForm;

class TPropertyEditor : public QWidget {
  Q_OBJECT
 public:
  explicit TPropertyEditor(TDesignDocument* document, QWidget* parent = nullptr);
  ~TPropertyEditor() override;

  // Shows the component of that name; an empty name (none chosen, or several) shows nothing.
  void ShowComponent(const QString& name);
  const QString& ComponentName() const { return FName; }

  // The rows' property paths in the order shown, a sub-object's row ("Font") before its own
  // ("Font.Height"); a set's members are not rows of their own.
  QStringList Properties() const;
  // A row's value as the description writes it ("152", "'it''s'", "[fsBold]", "PullPanel"):
  // empty for a cleared reference or handler, "(TFont)" for a sub-object, "(TJPEGImage)" for a
  // data record, which is shown but not edited here.
  QString ValueText(const QString& property) const;
  // What a row's editor offers: an enumeration's names, a set's members, True and False, the
  // fitting components or handlers (empty first, for none), the named colours, charsets or
  // cursors; empty for a value typed in.
  QStringList Choices(const QString& property) const;
  // Sets a property from text as the description writes it, as an editor does: one change of
  // the document ("Set Left"). False when refused, once the author has been shown why. A setter
  // may decline a value with a box of its own (a RadioPanel held elsewhere): true, no change.
  bool SetValueText(const QString& property, const QString& text);

  // Opens the editor of a property's row, the keyboard in it (a new ring's Title).
  void EditProperty(const QString& property);

  QTreeWidget* Tree() const { return FTree; }

 private:
  class TDelegate;
  enum class TKind {
    Name,     // the component's name, its entry's
    Text,     // a string
    Number,   // a floating-point number
    Integer,  // within the reader's bounds
    Named,    // an integer that has names too (charset, cursor)
    Colour,   // a colour: a name or $BBGGRR
    Bool,
    Enum,
    Set,
    Reference,  // a component of the form
    Handler,    // a published slot of the form
    Lines,      // a string list
    Group,      // a sub-object: its rows follow
    Record,     // a data record: kept as written
  };
  struct TRow {
    QString path;
    QString text;  // as the description writes it
    TKind kind = TKind::Text;
    QString raw;  // a string's own text, a list's lines joined by line breaks
    QStringList choices;
    int least = 0;
    int most = 0;
  };

  // The rows of the component, in the order shown.
  static std::vector<TRow> RowsOf(TComponent* component, TMainForm* form);
  const TRow* Row(const QString& property) const;
  // Brings the rows up to date with the document's tree.
  void Refresh();
  void Rebuild();
  void UpdateValues();
  // An editor's value for a component's property: made once the editor has closed.
  void Request(const QString& component, const QString& property, const QString& text);
  bool Apply(const QString& component, const QString& property, const QString& text);
  void Refuse(const QString& component, const QString& property, const QString& why);
  // Sets the value inside a change. A ring parted by it from the rings it shares a panel with
  // asks whether they follow; Cancel throws TCancelled, which undoes the change without a box.
  void SetValue(TMainForm& form, TComponent* target, const QString& property, const QString& text);
  struct TCancelled {};
  void ItemChanged(QTreeWidgetItem* item, int column);
  void Edit(QTreeWidgetItem* item);
  void EditLines(const QString& property);
  void ChooseColour(const QString& property);

  TDesignDocument* FDocument;
  QTreeWidget* FTree;
  QString FName;       // the component to show
  QString FShownName;  // the component whose rows are shown
  std::vector<TRow> FRows;
  bool FUpdating = false;
  bool FApplying = false;
};
