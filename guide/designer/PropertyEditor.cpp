/*
 * Shows one named component of the document's form as a two-column tree of rows that RowsOf builds
 * from its published values, and sends each edit back to the document as description text. After
 * each document change, Refresh only updates the values when the row paths and kinds are
 * unchanged; otherwise Rebuild makes the tree again and restores the current row, the collapsed
 * groups, the scroll position and the open editor. Edits come from the delegate's editors, from
 * check boxes through ItemChanged, and from the lines and colour dialogs. All of them go through
 * Request, which queues Apply, which makes one document Change or refuses it with a box.
 */
#include "PropertyEditor.h"

#include "Application.h"
#include "Document.h"
#include "Edits.h"
#include "Events.h"
#include "Graphics.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "Writer.h"
#include "template.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Rebuild puts the path on both columns, so lookups by column 0 (UpdateValues) and by column 1
// (the delegate, ItemChanged) both find the row.
constexpr int kPathRole = Qt::UserRole;          // the row's property path
constexpr int kMemberRole = Qt::UserRole + 1;    // a set member's name, on its own row
// Kept on the editor widget itself, so setModelData finds its row by path even after a refresh has
// replaced the tree's items.
const char* const kEditorPath = "propertyPath";  // an editor's row, as a property of it

TComponent* FindByName(TMainForm* form, const QString& name) {
  if (!form || name.isEmpty()) return nullptr;
  // The form itself is matched first, case aside, and only then its components; an empty name
  // finds nothing.
  if (form->Name().compare(name, Qt::CaseInsensitive) == 0) return form;
  return form->FindComponent(name);
}

// The members of a set as the description writes it: "[akLeft, akTop]".
QStringList SetMembers(const QString& text) {
  // The brackets are optional: "[akLeft, akTop]" gives akLeft and akTop, and "[]" gives an empty
  // list because empty parts are skipped.
  QStringView inner = QStringView(text).trimmed();
  if (inner.startsWith(QLatin1Char('['))) inner = inner.sliced(1);
  if (inner.endsWith(QLatin1Char(']'))) inner.chop(1);
  QStringList members;
  for (QStringView m : inner.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    members << m.trimmed().toString();
  }
  return members;
}

// The inverse of SetMembers: akLeft and akTop give "[akLeft, akTop]", and no members give "[]".
QString SetText(const QStringList& members) {
  return QLatin1Char('[') + members.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString ListText(const QStringList& lines) {
  // Each line is quoted by DescriptionString and the quoted lines are joined with spaces; no lines
  // give "()".
  QStringList quoted;
  for (const QString& line : lines) quoted << DescriptionString(line);
  return QLatin1Char('(') + quoted.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// A colour the reader takes: $00BBGGRR, as the writer writes one without a name.
QString ColourText(const QColor& colour) {
  // Red 0x12, green 0x34 and blue 0x56 give 0x563412, written as "$00563412"; alpha is dropped.
  const quint32 value = static_cast<quint32>(colour.red()) |
                        (static_cast<quint32>(colour.green()) << 8) |
                        (static_cast<quint32>(colour.blue()) << 16);
  return QLatin1Char('$') + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Rows sort by name, case aside, a sub-object's rows right after its own.
QString SortKey(const QString& path) {
  // Character 1 sorts below any printable character, so "font.color" becomes "font\1color" and
  // lands right after "font" and before "fontsize".
  return path.toLower().replace(QLatin1Char('.'), QChar(1));
}

// The shape of an empty choice in a list: no component, no handler.
const QString kNone = QStringLiteral("(none)");

// A box of the application's, or Qt's own where there is no application object.
int ShowBox(const QString& text, const QString& caption, int flags) {
  // Callers compare the result with IDYES and IDNO, whichever box was shown.
  return Application ? Application->MessageBox(text, caption, flags) : ShowQtMessageBox(text, caption, flags);
}
}  // namespace

// ---- editors

// A choice made in the list (a click, or Enter there) is the change at once. On the closed box the
// arrow keys and typed letters only move through the choices, as in any dialog: the change is
// made with Enter, or when the box loses the keyboard; a choice passed on the way changes nothing.
class TChoiceBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Whether the last choice came from the list.
  bool FromList() const { return FFromList; }
  void showPopup() override {
    // Set again when the list closes; until then, an activation is not taken as a choice made from
    // the list.
    FFromList = false;
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // Hidden before the choice is told: a choice told now is the list's.
    FFromList = true;
    QComboBox::hidePopup();
    // Cleared only once control is back in the event loop, after the activated signal of the same
    // click has been handled; a later key activation then reads false.
    QMetaObject::invokeMethod(this, [this] { FFromList = false; }, Qt::QueuedConnection);
  }

 private:
  bool FFromList = false;
};

// Makes the editor for a value cell according to its row's kind, and turns the editor's value back
// into description text for Request.
class TPropertyEditor::TDelegate : public QStyledItemDelegate {
 public:
  explicit TDelegate(TPropertyEditor* owner) : QStyledItemDelegate(owner), FOwner(owner) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const QString path = index.data(kPathRole).toString();
    const TRow* row = FOwner->Row(path);
    // A set member's row takes no editor: its check box is the edit, handled in ItemChanged.
    if (!row || !index.data(kMemberRole).isNull()) return nullptr;
    QWidget* editor = nullptr;
    switch (row->kind) {
      case TKind::Name:
      case TKind::Text:
      case TKind::Number: {
        auto* line = new QLineEdit(parent);
        // A Text row edits the unquoted raw value; Name and Number rows edit the shown text.
        line->setText(row->kind == TKind::Text ? row->raw : row->text);
        editor = line;
        break;
      }
      case TKind::Integer: {
        auto* spin = new QSpinBox(parent);
        // The bounds come from DescriptionIntegerBounds; a text that is not a number reads as 0,
        // which the spin box then keeps inside its range.
        spin->setRange(row->least, row->most);
        spin->setValue(row->text.toInt());
        editor = spin;
        break;
      }
      case TKind::Named:
      case TKind::Colour: {
        auto* combo = new TChoiceBox(parent);
        // Editable, so that a value outside the named choices, such as a number, can be typed.
        combo->setEditable(true);
        combo->addItems(row->choices);
        if (row->kind == TKind::Colour) combo->addItem(QStringLiteral("Other colour..."));
        combo->setCurrentText(row->text);
        // Only a colour box has the extra last entry that opens the dialog; -1 matches no index
        // for a Named box.
        const int other = row->kind == TKind::Colour ? combo->count() - 1 : -1;
        connect(combo, &QComboBox::activated, this, [this, combo, other, path](int chosen) {
          // Arrow keys and typed letters on the closed box also send activated; these are ignored,
          // and the value is taken when the editor commits on Enter or on losing focus.
          if (!combo->FromList()) return;
          if (chosen == other) {
            // The dialog is the editor's place: the combo goes, the dialog opens once it has.
            Close(combo);
            // Queued, so the dialog opens only after the view has finished closing the combo.
            QMetaObject::invokeMethod(
                FOwner, [owner = FOwner, path] { owner->ChooseColour(path); },
                Qt::QueuedConnection);
            return;
          }
          // Commits, so setModelData reads the combo's text, and then closes the editor.
          Finish(combo);
        });
        editor = combo;
        break;
      }
      case TKind::Bool:
      case TKind::Enum:
      case TKind::Reference:
      case TKind::Handler: {
        auto* combo = new TChoiceBox(parent);
        for (const QString& choice : row->choices)
          combo->addItem(choice.isEmpty() ? kNone : choice, choice);
        // A current text that is not among the choices gives indexOf -1, which is clamped to the
        // first entry.
        combo->setCurrentIndex(std::max(0, static_cast<int>(row->choices.indexOf(row->text))));
        connect(combo, &QComboBox::activated, this, [this, combo] {
          if (combo->FromList()) Finish(combo);
        });
        editor = combo;
        break;
      }
      case TKind::Lines:
        // Lines rows have no in-place editor; the call is queued so that createEditor returns
        // before the dialog opens.
        QMetaObject::invokeMethod(
            FOwner, [owner = FOwner, path] { owner->EditLines(path); }, Qt::QueuedConnection);
        return nullptr;
      case TKind::Set:
      case TKind::Group:
      case TKind::Record:
        // These kinds are not edited in place; UpdateValues also clears their editable flag.
        return nullptr;
    }
    editor->setProperty(kEditorPath, path);
    return editor;
  }

  // The editor was filled when made: a refresh while it is open leaves the author's typing.
  void setEditorData(QWidget*, const QModelIndex&) const override {}

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    // The row is found through the path stored on the editor, not through the index.
    const QString path = editor->property(kEditorPath).toString();
    const TRow* row = FOwner->Row(path);
    if (!row) return;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // Text values are quoted with DescriptionString for the document; an unchanged one is caught
      // by comparing against raw, since text now holds the quoted form.
      text = row->kind == TKind::Text ? DescriptionString(line->text()) : line->text().trimmed();
      if (row->kind == TKind::Text && line->text() == row->raw) return;
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      text = QString::number(spin->value());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Editable boxes (Named, Colour) give the typed or chosen text; the others give the item
      // data, so "(none)" becomes an empty text.
      text = combo->isEditable() ? combo->currentText().trimmed() : combo->currentData().toString();
    }
    // Closing an editor commits it too: only a value that differs is a change.
    if (text == row->text) return;
    // The change goes to the component whose rows are shown, FShownName, and is queued by Request.
    FOwner->Request(FOwner->FShownName, path, text);
  }

 private:
  void Finish(QWidget* editor) const {
    // createEditor and setModelData are const in Qt, but emitting the signals needs a non-const
    // object.
    auto* self = const_cast<TDelegate*>(this);
    emit self->commitData(editor);
    emit self->closeEditor(editor);
  }
  void Close(QWidget* editor) const { emit const_cast<TDelegate*>(this)->closeEditor(editor); }

  TPropertyEditor* FOwner;
};

// ---- the editor

TPropertyEditor::TPropertyEditor(TDesignDocument* document, QWidget* parent)
    : QWidget(parent), FDocument(document), FTree(new QTreeWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTree);
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  FTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FTree->setAlternatingRowColors(true);
  FTree->setRootIsDecorated(true);
  FTree->setUniformRowHeights(true);
  // Editors open on the value, never on the name: a click on the value, a double click or Enter.
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Only column 1 gets the delegate, so a property's name never opens an editor.
  FTree->setItemDelegateForColumn(1, new TDelegate(this));
  connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
    // A single click on the value opens its editor; itemActivated covers a double click or Enter
    // on either column.
    if (column == 1) Edit(item);
  });
  connect(FTree, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item, int) { Edit(item); });
  // Reports check-box toggles of Bool and set member rows; FUpdating filters out the tree's own
  // writes.
  connect(FTree, &QTreeWidget::itemChanged, this, &TPropertyEditor::ItemChanged);
  // During a drag the rows catch up at its end: each move would cost a read of every value.
  connect(document, &TDesignDocument::Changed, this, [this] {
    if (!FDocument->Changing()) Refresh();
  });
}

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::ShowComponent(const QString& name) {
  // Only FName changes here; FShownName follows it when Rebuild runs for the new name.
  FName = name;
  Refresh();
}

std::vector<TPropertyEditor::TRow> TPropertyEditor::RowsOf(TComponent* component, TMainForm* form) {
  std::vector<TRow> rows;
  // The Name row is made by hand; the stable sort at the end puts it among the others by its path.
  rows.push_back({QStringLiteral("Name"), component->Name(), TKind::Name, {}, {}, 0, 0});
  // Every sub-object path that already has a row; the record scan below also checks it, so a
  // sub-object is not listed a second time as a record.
  QSet<QString> groups;
  for (const TPublishedValue& value : PublishedValues(component, form)) {
    TRow row;
    row.path = value.path;
    row.text = value.text;
    // Each sub-object once, as a row of its own.
    const QStringList parts = value.path.split(QLatin1Char('.'));
    // Every prefix of the path is a group: "A.B.C" gives "A" and "A.B", each added only the first
    // time it is met.
    for (int i = 1; i < parts.size(); ++i) {
      const QString group = parts.mid(0, i).join(QLatin1Char('.'));
      if (groups.contains(group)) continue;
      groups.insert(group);
      QObject* holder = nullptr;
      QMetaProperty prop;
      QString className;
      // The class name stays empty when the property is not found or holds no object, and the row
      // then reads "()".
      if (FindPublishedProperty(component, group, holder, prop)) {
        if (QObject* sub = prop.read(holder).value<QObject*>())
          className = QLatin1String(sub->metaObject()->className());
      }
      rows.push_back({group, QStringLiteral("(%1)").arg(className), TKind::Group, {}, {}, 0, 0});
    }
    QObject* holder = nullptr;
    QMetaProperty prop;
    if (!FindPublishedProperty(component, value.path, holder, prop)) {
      // A non-visual component's place, which only descriptions hold.
      row.kind = TKind::Integer;
      std::tie(row.least, row.most) = DescriptionIntegerBounds(component, value.path);
      rows.push_back(row);
      continue;
    }
    const QMetaType type = prop.metaType();
    if (events::FindBinding(type)) {
      row.kind = TKind::Handler;
      // The leading empty choice means no handler; the rest are the form's handlers that
      // FittingHandlers finds for this type.
      row.choices = QStringList(QString()) + FittingHandlers(form, type);
    } else if (IsComponentReference(type)) {
      row.kind = TKind::Reference;
      QStringList fitting;
      const QMetaObject* pointee = type.metaObject();
      // The form itself is offered when it fits the pointee type, followed by each named component
      // that fits, sorted case aside, after the empty choice.
      if (form->metaObject()->inherits(pointee)) fitting << form->Name();
      for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (!c->Name().isEmpty() && c->metaObject()->inherits(pointee)) fitting << c->Name();
      }
      std::sort(fitting.begin(), fitting.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
      });
      row.choices = QStringList(QString()) + fitting;
    } else if (prop.isFlagType()) {
      row.kind = TKind::Set;
      const QMetaEnum e = prop.enumerator();
      for (int k = 0; k < e.keyCount(); ++k) {
        // Members whose value is 0 are left out: they get no check box of their own, and an empty
        // set is written "[]".
        if (e.value(k) != 0) row.choices << QLatin1String(e.key(k));
      }
    } else if (prop.isEnumType()) {
      row.kind = TKind::Enum;
      const QMetaEnum e = prop.enumerator();
      for (int k = 0; k < e.keyCount(); ++k) row.choices << QLatin1String(e.key(k));
    } else {
      switch (type.id()) {
        case QMetaType::Bool:
          row.kind = TKind::Bool;
          row.choices = QStringList{QStringLiteral("True"), QStringLiteral("False")};
          break;
        case QMetaType::Int:
          row.choices = IntegerIdentifiers(parts.last());
          // IntegerIdentifiers takes the last part of the path; a property with identifiers whose
          // name ends in "Color", such as "Font.Color", becomes a Colour row with the colour
          // dialog, and any other becomes Named.
          row.kind = row.choices.isEmpty()                           ? TKind::Integer
                     : parts.last().endsWith(QLatin1String("Color")) ? TKind::Colour
                                                                     : TKind::Named;
          std::tie(row.least, row.most) = DescriptionIntegerBounds(component, value.path);
          break;
        case QMetaType::Double:
          row.kind = TKind::Number;
          break;
        case QMetaType::QStringList:
          row.kind = TKind::Lines;
          // The lines joined with newlines are what the lines dialog edits.
          row.raw = prop.read(holder).toStringList().join(QLatin1Char('\n'));
          break;
        default:
          row.kind = TKind::Text;
          // raw holds the unquoted string for the line edit, while text keeps the description's
          // form.
          row.raw = prop.read(holder).toString();
          break;
      }
    }
    rows.push_back(row);
  }
  // Data records (a picture): published, read from a file the description names, and kept as
  // written; the writer has no value for them.
  const QMetaObject* meta = component->metaObject();
  // Starts past QObject's own properties, so objectName is never listed.
  for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty prop = meta->property(i);
    const QString name = QLatin1String(prop.name());
    // Only the index that indexOfProperty returns for a name is kept, so a name declared twice in
    // the class chain gives one row; references, non-object values, non-designable properties and
    // groups are also skipped.
    if (meta->indexOfProperty(prop.name()) != i || !prop.isDesignable() || groups.contains(name) ||
        !(prop.metaType().flags() & QMetaType::PointerToQObject) ||
        IsComponentReference(prop.metaType())) {
      continue;
    }
    auto* record = qobject_cast<TPersistent*>(prop.read(component).value<QObject*>());
    if (!record) continue;
    QString kind = QLatin1String(record->metaObject()->className());
    // A picture is described by its graphic's class, or as "empty" when it has no graphic.
    if (auto* picture = qobject_cast<TPicture*>(record)) {
      kind = picture->Graphic() ? QLatin1String(picture->Graphic()->metaObject()->className())
                                : QStringLiteral("empty");
    }
    rows.push_back({name, QStringLiteral("(%1)").arg(kind), TKind::Record, {}, {}, 0, 0});
  }
  // Stable, so rows with equal keys (paths that differ only in case) keep the order they were made
  // in.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TRow& a, const TRow& b) { return SortKey(a.path) < SortKey(b.path); });
  return rows;
}

const TPropertyEditor::TRow* TPropertyEditor::Row(const QString& property) const {
  for (const TRow& row : FRows) {
    // A linear search, case aside; the first row that matches wins.
    if (row.path.compare(property, Qt::CaseInsensitive) == 0) return &row;
  }
  return nullptr;
}

QStringList TPropertyEditor::Properties() const {
  QStringList paths;
  for (const TRow& row : FRows) paths << row.path;
  return paths;
}

QString TPropertyEditor::ValueText(const QString& property) const {
  const TRow* row = Row(property);
  return row ? row->text : QString();
}

QStringList TPropertyEditor::Choices(const QString& property) const {
  const TRow* row = Row(property);
  return row ? row->choices : QStringList();
}

void TPropertyEditor::Refresh() {
  TMainForm* form = FDocument->Form();
  TComponent* component = FindByName(form, FName);
  // A name that is gone or empty gives no rows; Rebuild then clears the tree.
  std::vector<TRow> rows = component ? RowsOf(component, form) : std::vector<TRow>();
  // The same rows (the same component, made again by an undo, or changed): values in place,
  // so that an open editor, the current row and the scroll position stay as they are.
  bool same = FShownName == FName && rows.size() == FRows.size();
  for (size_t i = 0; same && i < rows.size(); ++i)
    same = rows[i].path == FRows[i].path && rows[i].kind == FRows[i].kind;
  FRows = std::move(rows);
  if (same) {
    UpdateValues();
  } else {
    Rebuild();
  }
}

void TPropertyEditor::Rebuild() {
  const bool sameComponent = FShownName == FName;
  QString current;
  QString editing;
  QSet<QString> collapsed;
  if (QTreeWidgetItem* item = FTree->currentItem()) {
    current = item->data(0, kPathRole).toString();
    // Remembered when an editor is open on the current row's value, so that it can be opened again
    // after the rebuild.
    if (FTree->indexWidget(FTree->indexFromItem(item, 1))) editing = current;
  }
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    if ((*it)->childCount() > 0 && !(*it)->isExpanded())
      collapsed.insert((*it)->data(0, kPathRole).toString());
  }
  const int scroll = FTree->verticalScrollBar()->value();

  // Held during the clear and the refill, so the itemChanged signals from setCheckState and
  // setFlags do not become requests; restored on return.
  const QScopedValueRollback<bool> updating(FUpdating, true);
  FTree->clear();
  FShownName = FName;
  QHash<QString, QTreeWidgetItem*> items;
  for (const TRow& row : FRows) {
    const qsizetype dot = row.path.lastIndexOf(QLatin1Char('.'));
    // The parent is the row of the path before the last dot. The sort always puts a group's row
    // before its members, so "Font" exists before "Font.Color"; a path with no such row goes to
    // the top level.
    QTreeWidgetItem* parent = dot < 0 ? nullptr : items.value(row.path.left(dot));
    const QString label = dot < 0 ? row.path : row.path.mid(dot + 1);
    auto* item = parent ? new QTreeWidgetItem(parent, QStringList(label))
                        : new QTreeWidgetItem(FTree, QStringList(label));
    item->setData(0, kPathRole, row.path);
    item->setData(1, kPathRole, row.path);
    if (row.kind == TKind::Set) {
      for (const QString& member : row.choices) {
        auto* m = new QTreeWidgetItem(item, QStringList(member));
        m->setData(0, kPathRole, row.path);
        m->setData(1, kPathRole, row.path);
        m->setData(1, kMemberRole, member);
        // The member's check state is set by UpdateValues from the set's text.
        m->setFlags(m->flags() | Qt::ItemIsUserCheckable);
      }
    }
    if (row.kind == TKind::Bool) item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    if (row.kind == TKind::Record) {
      item->setToolTip(1, QStringLiteral("A data record: kept as the description writes it, "
                                         "not edited here."));
    }
    items.insert(row.path, item);
  }
  UpdateValues();
  for (auto it = items.cbegin(); it != items.cend(); ++it) {
    if (it.value()->childCount() > 0)
      it.value()->setExpanded(!sameComponent || !collapsed.contains(it.key()));
  }
  // The current row, the scroll position and the open editor are restored only for the same
  // component.
  if (!sameComponent) return;
  if (QTreeWidgetItem* item = items.value(current)) FTree->setCurrentItem(item);
  FTree->verticalScrollBar()->setValue(scroll);
  if (QTreeWidgetItem* item = items.value(editing)) Edit(item);
}

void TPropertyEditor::UpdateValues() {
  const QScopedValueRollback<bool> updating(FUpdating, true);
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    QTreeWidgetItem* item = *it;
    // Member rows share their set's path, so they find the set's row.
    const TRow* row = Row(item->data(0, kPathRole).toString());
    if (!row) continue;
    const QVariant member = item->data(1, kMemberRole);
    if (!member.isNull()) {
      // With "[akLeft, akTop]", the rows akLeft and akTop are checked and every other member row
      // is unchecked.
      const bool on = SetMembers(row->text).contains(member.toString());
      item->setCheckState(1, on ? Qt::Checked : Qt::Unchecked);
      continue;
    }
    item->setText(1, row->text);
    item->setToolTip(0, row->path);
    if (row->kind != TKind::Record) item->setToolTip(1, row->text);
    if (row->kind == TKind::Bool) {
      item->setCheckState(1, row->text == QLatin1String("True") ? Qt::Checked : Qt::Unchecked);
    }
    // Only the kinds the delegate handles are editable; Bool is toggled by its check box and Set
    // by its member boxes.
    const bool editable = row->kind != TKind::Group && row->kind != TKind::Record &&
                          row->kind != TKind::Set && row->kind != TKind::Bool;
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                            : item->flags() & ~Qt::ItemIsEditable);
  }
}

void TPropertyEditor::EditProperty(const QString& property) {
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    // Member rows share their set's path and are skipped, so the set's own row is the one edited.
    if ((*it)->data(0, kPathRole).toString() != property || !(*it)->data(1, kMemberRole).isNull()) continue;
    FTree->setFocus();
    FTree->scrollToItem(*it);
    Edit(*it);
    return;
  }
}

void TPropertyEditor::Edit(QTreeWidgetItem* item) {
  // Rows that UpdateValues left uneditable (groups, records, sets, Bool) open nothing.
  if (!item || !(item->flags() & Qt::ItemIsEditable)) return;
  FTree->setCurrentItem(item, 1);
  // Opens the delegate's editor on the value cell.
  FTree->editItem(item, 1);
}

void TPropertyEditor::ItemChanged(QTreeWidgetItem* item, int column) {
  if (FUpdating || column != 1) return;
  const TRow* row = Row(item->data(1, kPathRole).toString());
  if (!row) return;
  const QVariant member = item->data(1, kMemberRole);
  QString text;
  if (!member.isNull()) {
    QStringList members;
    QTreeWidgetItem* set = item->parent();
    // The set's text is rebuilt from all of its member rows in their order: with only akTop
    // checked it is "[akTop]".
    for (int i = 0; set && i < set->childCount(); ++i) {
      if (set->child(i)->checkState(1) == Qt::Checked)
        members << set->child(i)->data(1, kMemberRole).toString();
    }
    text = SetText(members);
  } else if (row->kind == TKind::Bool) {
    text = item->checkState(1) == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
  } else {
    return;
  }
  // Sent only when the text differs, for the component shown.
  if (text != row->text) Request(FShownName, row->path, text);
}

void TPropertyEditor::EditLines(const QString& property) {
  const TRow* row = Row(property);
  if (!row || row->kind != TKind::Lines) return;
  // Deleted when it closes; open() returns at once, and the result arrives through accepted.
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("LinesDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("%1 of %2").arg(row->path, FShownName));
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QPlainTextEdit(dialog);
  text->setPlainText(row->raw);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // Copied now, because a Refresh replaces FRows and would leave the row pointer dangling before
  // the dialog is accepted.
  const QString component = FShownName;
  const QString path = row->path;
  const QString before = row->raw;
  connect(dialog, &QDialog::accepted, this, [this, text, component, path, before] {
    const QString now = text->toPlainText();
    if (now == before) return;
    // An empty text gives "()" rather than one empty line; "a\nb" gives a list of two quoted
    // lines.
    Request(component, path,
            ListText(now.isEmpty() ? QStringList() : now.split(QLatin1Char('\n'))));
  });
  dialog->open();
}

void TPropertyEditor::ChooseColour(const QString& property) {
  const TRow* row = Row(property);
  if (!row || row->kind != TKind::Colour) return;
  TColor initial = clBlack;
  // A named colour is read through IdentToInt; otherwise "$00BBGGRR" is read as hex after the '$',
  // and a failed read gives 0.
  if (!IdentToInt(row->text, initial)) {
    bool ok = false;
    initial = static_cast<TColor>(row->text.mid(1).toUInt(&ok, 16));
  }
  auto* dialog = new QColorDialog(ColorToQColor(initial), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("%1 of %2").arg(row->path, FShownName));
  const QString component = FShownName;
  const QString path = row->path;
  connect(dialog, &QColorDialog::colorSelected, this,
          [this, component, path](const QColor& c) { Request(component, path, ColourText(c)); });
  dialog->open();
}

void TPropertyEditor::Request(const QString& component, const QString& property,
                              const QString& text) {
  // Made once the editor has closed and the view is done with it: a box the change shows
  // takes the focus, which would close the editor again in the middle of the change.
  QMetaObject::invokeMethod(
      this, [this, component, property, text] { Apply(component, property, text); },
      Qt::QueuedConnection);
}

bool TPropertyEditor::SetValueText(const QString& property, const QString& text) {
  // Runs at once for FName rather than through the queue, and returns whether the change was made.
  return Apply(FName, property, text);
}

bool TPropertyEditor::Apply(const QString& component, const QString& property,
                            const QString& text) {
  // A box's own event loop may deliver the same edit again while the first is being made.
  if (FApplying) return false;
  // Cleared again on every return or exception.
  const QScopedValueRollback<bool> applying(FApplying, true);
  // The component may have gone while the edit was queued or a dialog was open.
  if (!FindByName(FDocument->Form(), component)) {
    Refuse(component, property,
           QStringLiteral("%1 is no longer in the description").arg(component));
    return false;
  }
  const bool naming = property.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
  // Saved so that a failed rename can put both names back.
  const QString wanted = FName;
  const QString shown = FShownName;
  try {
    FDocument->Change(QStringLiteral("Set %1").arg(naming ? QStringLiteral("Name") : property),
                      [&](TMainForm& form) {
                        TComponent* target = FindByName(&form, component);
                        if (!naming) return SetValue(form, target, property, text);
                        // The name is trimmed; an empty one throws, and the catch below turns that
                        // into a refusal.
                        if (text.trimmed().isEmpty())
                          throw EComponentError(QStringLiteral("A component needs a name"));
                        target->SetName(text.trimmed());
                        // Followed by its new name before the rows are brought up to date,
                        // which stay as they are.
                        if (wanted.compare(component, Qt::CaseInsensitive) == 0) {
                          FName = target->Name();
                          if (shown == wanted) FShownName = FName;
                        }
                      });
  } catch (const TCancelled&) {
    // Cancel in the partners box: the rows are refreshed to what the component holds, and no error
    // box is shown.
    Refresh();
    return false;
  } catch (...) {
    // Any other failure restores both names and shows the exception's message.
    FName = wanted;
    FShownName = shown;
    Refuse(component, property, ExceptionMessage(std::current_exception()));
    return false;
  }
  return true;
}

void TPropertyEditor::SetValue(TMainForm& form, TComponent* target, const QString& property,
                               const QString& text) {
  auto* ring = qobject_cast<TBoardHighlight*>(target);
  // A highlight's Title or HighlightType may part it from the other highlights that share its
  // radio panel, so its partners are recorded before the new value is read in and compared after
  // it.
  const bool linking = ring && (property.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0 ||
                                property.compare(QLatin1String("HighlightType"), Qt::CaseInsensitive) == 0);
  const std::vector<TBoardHighlight*> partners = linking ? PanelPartners(ring) : std::vector<TBoardHighlight*>();
  ReadPropertyValue(&form, target, property, text);
  const std::vector<TBoardHighlight*> parted = PartedPartners(ring, partners);
  if (parted.empty()) return;
  QStringList names;
  for (const TBoardHighlight* partner : parted) names << partner->Name();
  const QString panel = ring->RadioPanel()->Name();
  const QString question =
      QStringLiteral("%1's %2 property changed. It shares %3 with %4, which stay linked with it "
                     "only if their %2 changes too. Change it there too?\n\n"
                     "Yes changes it there too. No takes %3 from %1: a panel is shown by one "
                     "item only.")
          .arg(ring->Name(), property, panel, names.join(QLatin1String(", ")));
  const int answer = ShowBox(question, QStringLiteral("Confirm"), MB_YESNOCANCEL | MB_ICONQUESTION);
  // Cancel, or closing the box, throws TCancelled, which Apply catches.
  if (answer != IDYES && answer != IDNO) throw TCancelled();
  // Yes passes true, so the parted partners follow the change; No passes false.
  SettleParting(ring, parted, answer == IDYES);
}

void TPropertyEditor::Refuse(const QString& component, const QString& property,
                             const QString& why) {
  // The row shows what the component has, not what was asked.
  Refresh();
  const QString text =
      QStringLiteral("%1 of %2 was not changed.\n\n%3").arg(property, component, why);
  ShowBox(text, QStringLiteral("Property"), MB_OK | MB_ICONERROR);
}
