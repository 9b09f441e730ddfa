// The description writer: writes a tree that was read from a description back into that
// description's text, changing only what was edited since, so that the author's comments,
// blank lines, order, layout and line ends stay theirs.
//
// A document is taken right after loading and remembers each component's name and published
// values as loaded. Writing compares the tree as it is now with that record, not with the
// text: a value does not always read back as it is written (a colour written by name, a
// size that an alignment overrides), and an author's spelling of an unchanged value is kept.
// The record also tells renames (the entry keeps the name it had in the text), deletions
// (the component is gone or no longer the root's) and new components (the root owns them,
// the record has them not).
//
// What changes:
//   - a changed value: the value's text is rewritten in the format's style; a value back at
//     the class's default (what a freshly made component of the class has), a cleared
//     reference or handler: the property's line is removed;
//   - a value newly different from default: a line after the entry's stored properties;
//   - a new component: an entry at its place among its siblings (creation order), with the
//     values that differ from its class's defaults, in declaration order;
//   - a deleted component: its entry, children included, is removed;
//   - a renamed component: its entry's name, and every reference to it (the references'
//     values changed with it). Handler names stay as they are.
// Data records (a picture's file) are kept as written. A class the registry does not know
// (the root's own, usually) has no known defaults: its values are written even when they
// are the default.
#pragma once

#include "Component.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class TDescriptionDocument {
 public:
  // root has just been read from text (the text as read, byte-order mark or not).
  TDescriptionDocument(TComponent* root, QString text);
  ~TDescriptionDocument();
  TDescriptionDocument(const TDescriptionDocument&) = delete;
  TDescriptionDocument& operator=(const TDescriptionDocument&) = delete;

  const QString& Text() const { return FText; }
  // The text of the tree as it is now. Throws EReadError if the document's text is not a
  // description (it was read, so it is one).
  QString Write() const;
  // Makes the written text the document's and the tree as it is now its record, as after a
  // save.
  void Commit(const QString& written);

  struct TRecord;

 private:
  TComponent* FRoot;
  QString FText;
  std::unique_ptr<TRecord> FRecord;
};

// Saves text as UTF-8 at path, atomically: written to a temporary file in the same folder,
// synced, then renamed over the old file, whose permission bits it keeps (a symbolic link is
// followed: the file it names is replaced). On any failure the old file is left as it was,
// the temporary file removed, and reason says what failed and where ("cannot write
// /x/y.form: No space left on device").
bool SaveDescriptionFile(const QString& path, const QString& text, QString& reason);

// The component whose entry encloses component's in a description of root: a control's parent,
// a menu item's item or menu, the root for anything else.
TComponent* ParentComponentOf(TComponent* component, TComponent* root);

// The published state of root's tree as text: each component, depth first as entries nest
// (siblings in creation order), with its class and every published value the writer writes.
// Two trees are equal (names, parents, order, values) when their texts are.
QString DescribeComponentTree(TComponent* root);

// The identifiers the writer writes for the integer property named name (the last part of its
// path), those the reader takes for it: colour names for Color and any ...Color, the charsets,
// the cursors; empty for a plain integer. A colour without a name is written as $BBGGRR hex.
QStringList IntegerIdentifiers(const QString& name);

// A string as the writer writes it, on one line: quoted, '' for a quote, #n for a character
// that would not read back as written (a line break).
QString DescriptionString(const QString& text);

// One published value as the writer writes it, on one line: "Font.Height" and "-11",
// "Caption" and "'it''s'", "Lines" and "('one' 'two')"; an empty text for a cleared reference
// or handler.
struct TPublishedValue {
  QString path;
  QString text;
};
// Every published value the writer writes for component, one of root's or root itself, in
// declaration order, whether or not it differs from the class's default; a non-visual
// component's place as Left and Top. Data records are not among them.
std::vector<TPublishedValue> PublishedValues(TComponent* component, TComponent* root);
