/*
 * Writes a component tree back into the description text it came from, changing only the spans
 * whose values changed. TDescriptionDocument keeps the text and a TRecord, a snapshot of every
 * component's published values; Write runs a Splicer, which parses the text into spans with
 * SpanParser, compares each live component's values with the snapshot and with its class defaults,
 * and gathers Edits (replacements, removals, insertions) that are applied in place order onto the
 * unchanged text. Commit must follow a successful save so that the next Write compares against the
 * tree as saved. SaveDescriptionFile replaces the file through a temporary file and a rename;
 * DescribeComponentTree and PublishedValues give flat text forms of the same values.
 */
#include "Writer.h"

#include "Controls.h"
#include "Events.h"
#include "Menus.h"
#include "Reader.h"

#include <QFileInfo>
#include <QHash>
#include <QMetaProperty>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// ---- values as the format writes them

// One published value: plain text (numbers, identifiers, sets, references, handlers), a
// string or a string list; the latter two are laid out when written. Empty plain text is
// "nothing to store" (a cleared reference or handler).
struct Val {
  // Only the member that kind selects is meaningful, and == compares only that one.
  enum Kind { Plain, Str, List } kind = Plain;
  QString plain;
  QString str;
  QStringList list;
  // A Str or List value is never none, whatever it holds.
  bool IsNone() const { return kind == Plain && plain.isEmpty(); }
  friend bool operator==(const Val& a, const Val& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Plain) return a.plain == b.plain;
    if (a.kind == Str) return a.str == b.str;
    return a.list == b.list;
  }
};

struct NamedVal {
  QString path;  // as declared, dotted for sub-properties ("Font.Height")
  Val value;
  // False for a value another one gives (a font's Size, its Height): never written.
  bool stored = true;
};
using Values = std::vector<NamedVal>;

// Identifiers the reader takes for integers, by the kind of property that uses them.
QString IntIdent(const QString& property, int value) {
  // The first identifier whose value equals value wins, so the order of IntegerIdentifiers decides
  // between names with one value.
  for (const QString& name : IntegerIdentifiers(property)) {
    int v = 0;
    if (IdentToInt(name, v) && v == value) return name;
  }
  if (property.endsWith(QLatin1String("Color"))) {
    // A colour with no name is written as eight upper-case hex digits, 0x123456 giving
    // "$00123456"; the unsigned cast keeps system colours positive.
    return QLatin1Char('$') +
           QStringLiteral("%1").arg(static_cast<quint32>(value), 8, 16, QLatin1Char('0')).toUpper();
  }
  return QString::number(value);
}

QString DoubleText(double v) {
  // Whole numbers within 1e15 are written as integers, 3.0 as "3"; others use 17 significant
  // digits, enough to read back the same double.
  if (v == static_cast<double>(static_cast<qint64>(v)) && v > -1e15 && v < 1e15) {
    return QString::number(static_cast<qint64>(v));
  }
  // The reader takes no exponent sign: a plain decimal fraction.
  QString s = QString::number(v, 'g', 17);
  // Very large or small values, such as 1e-7, would get an exponent, so the fixed form with 20
  // decimals is used instead.
  if (s.contains(QLatin1Char('e'))) s = QString::number(v, 'f', 20);
  return s;
}

// The components a reference may name: a pointer to anything else is not followed.
using LiveSet = QSet<const QObject*>;

// Only the root and the components it directly owns; references to anything else are written as
// none.
LiveSet LiveComponents(TComponent* root) {
  LiveSet live;
  live.insert(root);
  for (int i = 0; i < root->ComponentCount(); ++i) live.insert(root->Components(i));
  return live;
}

// Walks the properties in declaration order, base class first, appending one NamedVal per writable
// published value; sub-objects are walked with a dotted prefix. Name is skipped at depth 0 because
// the entry's header carries it.
void Collect(const QObject* object, const QString& prefix, const LiveSet& live, Values& out,
             int depth) {
  const QMetaObject* meta = object->metaObject();
  QHash<QString, size_t> index;  // a redeclared name takes the later declaration's value
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    const QString name = QString::fromLatin1(p.name());
    if (!p.isDesignable() || !p.isReadable() || name == QLatin1String("objectName") ||
        (depth == 0 && name == QLatin1String("Name"))) {
      continue;
    }
    // A class that declares the name again unpublished hides it: the reader refuses it there.
    if (const int last = meta->indexOfProperty(p.name());
        last != i && !meta->property(last).isDesignable()) {
      continue;
    }
    const QVariant v = p.read(object);
    std::optional<Val> value;
    const QMetaType type = p.metaType();
    if (const events::Binding* binding = events::FindBinding(type)) {
      // A handler type without nameOf produces no value.
      if (binding->nameOf) value = Val{Val::Plain, binding->nameOf(v), {}, {}};
    } else if (IsComponentReference(p.metaType())) {
      const QObject* target = v.value<QObject*>();
      const auto* component = qobject_cast<const TComponent*>(target);
      // A target outside the live set becomes empty plain text, which the writer treats as none
      // and so removes.
      value = Val{Val::Plain,
                  component && live.contains(component) ? component->Name() : QString(),
                  {},
                  {}};
    } else if (type.flags() & QMetaType::PointerToQObject) {
      // A sub-object such as a font contributes its own properties ("Font.Height") to a depth of
      // 3, never a value of its own; a null one contributes nothing.
      if (const QObject* sub = v.value<QObject*>(); sub && depth < 3) {
        Collect(sub, prefix + name + QLatin1Char('.'), live, out, depth + 1);
      }
      continue;
    } else if (!p.isWritable()) {
      continue;
    } else if (p.isFlagType()) {
      const QMetaEnum e = p.enumerator();
      const int bits = v.toInt();
      QStringList keys;
      for (int k = 0; k < e.keyCount(); ++k) {
        const int bit = e.value(k);
        // Every nonzero key whose bits are all set is listed: with akLeft = 1 and akRight = 4,
        // bits 5 give "[akLeft, akRight]"; bits 0 give "[]".
        if (bit != 0 && (bits & bit) == bit) keys << QLatin1String(e.key(k));
      }
      value = Val{Val::Plain,
                  QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']'),
                  {},
                  {}};
    } else if (p.isEnumType()) {
      const char* key = p.enumerator().valueToKey(v.toInt());
      if (!key) continue;  // no name to write it with
      value = Val{Val::Plain, QLatin1String(key), {}, {}};
    } else {
      // Types without a case here produce no value and are not written.
      switch (type.id()) {
        case QMetaType::Bool:
          value = Val{
              Val::Plain, v.toBool() ? QStringLiteral("True") : QStringLiteral("False"), {}, {}};
          break;
        case QMetaType::Int:
          value = Val{Val::Plain, IntIdent(name, v.toInt()), {}, {}};
          break;
        case QMetaType::Double:
          value = Val{Val::Plain, DoubleText(v.toDouble()), {}, {}};
          break;
        case QMetaType::QString:
          value = Val{Val::Str, {}, v.toString(), {}};
          break;
        case QMetaType::QStringList:
          value = Val{Val::List, {}, {}, v.toStringList()};
          break;
        default:
          break;
      }
    }
    if (!value) continue;
    const QString path = prefix + name;
    if (auto it = index.constFind(name); it != index.constEnd()) {
      // A redeclaration replaces the value and stored flag in the earlier slot, keeping its place
      // and path.
      out[*it].value = *value;
      out[*it].stored = p.isStored();
    } else {
      index.insert(name, out.size());
      out.push_back({path, *value, p.isStored()});
    }
  }
}

// Every value the writer writes for component, in declaration order. A non-visual
// component's place in a form designer is stored as Left and Top.
Values ValuesOf(const TComponent* component, const LiveSet& live) {
  Values out;
  Collect(component, QString(), live, out, 0);
  // Left and Top are appended last, after the declared properties.
  if (!component->inherits("TControl")) {
    out.push_back({QStringLiteral("Left"),
                   {Val::Plain, QString::number(component->DesignInfo().x()), {}, {}}});
    out.push_back({QStringLiteral("Top"),
                   {Val::Plain, QString::number(component->DesignInfo().y()), {}, {}}});
  }
  return out;
}

// The caller passes the path lower-cased; the comparison lowers each recorded path, and the first
// match is returned.
const Val* FindVal(const Values& values, const QString& lowerPath) {
  for (const NamedVal& v : values) {
    if (v.path.toLower() == lowerPath) return &v.value;
  }
  return nullptr;
}

// The values a freshly made component of the class has, or nothing for a class (and
// ancestors) the registry does not know.
class Defaults {
 public:
  // Every fresh instance is made with FScratch as its owner.
  Defaults() : FScratch(std::make_unique<TComponent>(nullptr)) {}
  const Values* For(const TComponent* component) {
    // Walks from the component's class up to the first class the registry knows; that class's
    // fresh instance stands in for an unregistered subclass.
    for (const QMetaObject* meta = component->metaObject(); meta; meta = meta->superClass()) {
      const QString name = QString::fromLatin1(meta->className());
      if (auto it = FCache.find(name); it != FCache.end())
        return it->second ? &*it->second : nullptr;
      const TRegisteredClass* cls = FindComponentClass(name);
      if (!cls) continue;
      std::optional<Values> values;
      try {
        TComponent* fresh = cls->factory(FScratch.get());
        // An empty live set makes every reference of the fresh instance none.
        values = ValuesOf(fresh, {});
      } catch (...) {
        // A class that cannot be made on its own has no defaults to go by.
      }
      // The result, even a failed one, is cached under the component's own class, so each class is
      // made at most once.
      auto& slot = FCache[QString::fromLatin1(component->metaObject()->className())];
      slot = std::move(values);
      return slot ? &*slot : nullptr;
    }
    return nullptr;
  }

 private:
  std::unique_ptr<TComponent> FScratch;
  std::map<QString, std::optional<Values>> FCache;
};

// A value the component takes from its parent (a colour, a font, showing hints, while its
// Parent... property says so) is not stored.
bool Inherited(const TComponent* component, const QString& path) {
  // Reads the Parent... property by name; a component without it gives false, and the value is
  // then stored as usual.
  auto follows = [&](const char* property) { return component->property(property).toBool(); };
  if (path == QLatin1String("Color")) return follows("ParentColor");
  if (path.startsWith(QLatin1String("Font."))) return follows("ParentFont");
  if (path == QLatin1String("ShowHint")) return follows("ParentShowHint");
  return false;
}

// ---- strings

bool NeedsCode(QChar c) {
  const ushort u = c.unicode();
  // Control characters of both C0 and C1 ranges plus DEL, the byte-order mark and the Unicode line
  // and paragraph separators.
  return u < 32 || (u >= 127 && u < 160) || u == 0xFEFF || u == 0x2028 || u == 0x2029;
}

// One piece: quoted runs, '' for a quote, #n for characters that would not read back as
// written (controls, line breaks); a broken surrogate, which no text can hold, as U+FFFD.
QString Quote(QStringView s) {
  // Quoted runs open and close around codes: "it's" followed by a line feed gives 'it''s'#10.
  if (s.isEmpty()) return QStringLiteral("''");
  QString out;
  bool open = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const bool pair = c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
    if (c.isSurrogate() && !pair) {
      if (open) out += QLatin1Char('\'');
      open = false;
      out += QStringLiteral("#65533");
      continue;
    }
    if (NeedsCode(c)) {
      if (open) out += QLatin1Char('\'');
      open = false;
      out += QLatin1Char('#') + QString::number(c.unicode());
      continue;
    }
    if (!open) out += QLatin1Char('\'');
    open = true;
    out += c;
    if (c == QLatin1Char('\'')) out += c;
    // A valid pair is copied whole inside the quoted run.
    if (pair) out += s[++i];
  }
  if (open) out += QLatin1Char('\'');
  return out;
}

// A long string in pieces of about a line's width, broken after a space where one is near.
QStringList Pieces(const QString& s) {
  constexpr qsizetype kWidth = 64;
  QStringList pieces;
  qsizetype at = 0;
  // Cuts at 64 characters, or just after the last space in the second half of that width: a
  // 100-character string with a space at index 50 gives pieces of 51 and 49 characters.
  while (s.size() - at > kWidth) {
    qsizetype cut = at + kWidth;
    const qsizetype space = s.lastIndexOf(QLatin1Char(' '), cut - 1);
    if (space >= at + kWidth / 2) cut = space + 1;
    // Stepping back keeps both halves of a pair in the next piece.
    if (s[cut - 1].isHighSurrogate()) --cut;  // never between the halves of a pair
    pieces << Quote(QStringView(s).mid(at, cut - at));
    at = cut;
  }
  pieces << Quote(QStringView(s).mid(at));
  return pieces;
}

// ---- the text's entries and properties, with where they stand

struct SpanProp {
  QString lowerPath;
  qsizetype start = 0;       // the name's first character
  qsizetype valueStart = 0;  // the value's first character
  qsizetype end = 0;         // after the value's last character
};

struct SpanEntry {
  QString name;
  qsizetype start = 0;  // 'object'
  qsizetype nameStart = 0, nameEnd = 0;
  qsizetype headerEnd = 0;  // after the class name
  qsizetype endStart = 0;   // 'end'
  qsizetype end = 0;        // after 'end'
  std::vector<SpanProp> props;
  std::vector<std::unique_ptr<SpanEntry>> children;
};

// Finds the spans of a text the reader has accepted, with the reader's rules for tokens.
class SpanParser {
 public:
  // T refers to the caller's text, which must outlive the parser; a leading byte-order mark is
  // skipped as the reader does.
  explicit SpanParser(const QString& text) : T(text) {
    if (T.startsWith(QChar(0xFEFF))) P = 1;
    Next();
  }

  std::unique_ptr<SpanEntry> Parse() {
    auto root = Entry(0);
    // Anything but whitespace and comments after the root's end fails.
    if (K != Kind::End) Fail();
    return root;
  }

 private:
  enum class Kind { End, Ident, Number, String, Symbol };

  [[noreturn]] void Fail() const {
    throw EReadError(QStringLiteral("the description cannot be written back: it does not read"));
  }

  bool AtEnd() const { return P >= T.size(); }
  QChar At(qsizetype i) const { return i < T.size() ? T[i] : QChar(); }

  // Skips whitespace and // comments, then marks one token: S and E bound it, K gives its kind, P
  // stands after it.
  void Next() {
    for (;;) {
      while (!AtEnd() && T[P].isSpace()) ++P;
      if (At(P) == QLatin1Char('/') && At(P + 1) == QLatin1Char('/')) {
        while (!AtEnd() && T[P] != QLatin1Char('\n')) ++P;
        continue;
      }
      break;
    }
    S = P;
    if (AtEnd()) {
      K = Kind::End;
      E = P;
      return;
    }
    const QChar c = T[P];
    if (c.isLetter() || c == QLatin1Char('_')) {
      while (!AtEnd() && (T[P].isLetterOrNumber() || T[P] == QLatin1Char('_'))) ++P;
      K = Kind::Ident;
    } else if (c.isDigit() || c == QLatin1Char('$') ||
               ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                (At(P + 1).isDigit() || At(P + 1) == QLatin1Char('$')))) {
      if (c == QLatin1Char('-') || c == QLatin1Char('+')) ++P;
      if (At(P) == QLatin1Char('$')) {
        ++P;
        while (!AtEnd() && isxdigit(T[P].toLatin1())) ++P;
      } else {
        bool real = false;
        // A '.' belongs to the number only before a digit, and 'e' only after a '.': "1.5e3" is
        // one number, "1e3" is "1" followed by the identifier "e3".
        while (!AtEnd() && (T[P].isDigit() || (T[P] == QLatin1Char('.') && At(P + 1).isDigit()) ||
                            ((T[P] == QLatin1Char('e') || T[P] == QLatin1Char('E')) && real))) {
          if (T[P] == QLatin1Char('.')) real = true;
          ++P;
        }
      }
      K = Kind::Number;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
      // A string token is a run of quoted pieces and #n codes with nothing between them; '' inside
      // a piece is a quote, and a piece may not cross a line break.
      while (!AtEnd()) {
        if (T[P] == QLatin1Char('\'')) {
          ++P;
          for (;;) {
            if (AtEnd() || T[P] == QLatin1Char('\n')) Fail();
            if (T[P++] == QLatin1Char('\'')) {
              if (At(P) == QLatin1Char('\'')) {
                ++P;
                continue;
              }
              break;
            }
          }
        } else if (T[P] == QLatin1Char('#')) {
          ++P;
          const bool hex = At(P) == QLatin1Char('$');
          if (hex) ++P;
          while (!AtEnd() && (hex ? isxdigit(T[P].toLatin1()) != 0 : T[P].isDigit())) ++P;
        } else {
          break;
        }
      }
      K = Kind::String;
    } else {
      // Every other character is a one-character symbol.
      ++P;
      K = Kind::Symbol;
    }
    E = P;
  }

  QStringView Tok() const { return QStringView(T).mid(S, E - S); }
  bool IsSymbol(char s) const { return K == Kind::Symbol && T[S] == QLatin1Char(s); }
  bool IsKeyword(const char* word) const {
    return K == Kind::Ident && Tok().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  void Expect(Kind kind) {
    if (K != kind) Fail();
    Next();
  }
  void ExpectSymbol(char s) {
    if (!IsSymbol(s)) Fail();
    Next();
  }

  // Reads "object Name: Class" and then properties and child entries until "end"; nesting deeper
  // than MaxDescriptionDepth fails.
  std::unique_ptr<SpanEntry> Entry(int depth) {
    if (!IsKeyword("object") || depth > MaxDescriptionDepth) Fail();
    auto entry = std::make_unique<SpanEntry>();
    entry->start = S;
    Next();
    if (K != Kind::Ident) Fail();
    entry->name = Tok().toString();
    entry->nameStart = S;
    entry->nameEnd = E;
    Next();
    ExpectSymbol(':');
    // E still belongs to the class name here, since ExpectSymbol has moved the current token past
    // the colon.
    entry->headerEnd = E;
    Expect(Kind::Ident);
    for (;;) {
      if (IsKeyword("end")) {
        entry->endStart = S;
        entry->end = E;
        Next();
        return entry;
      }
      if (IsKeyword("object")) {
        entry->children.push_back(Entry(depth + 1));
        continue;
      }
      if (K != Kind::Ident) Fail();
      SpanProp prop;
      prop.start = S;
      QString path = Tok().toString();
      Next();
      while (IsSymbol('.')) {
        Next();
        if (K != Kind::Ident) Fail();
        path += QLatin1Char('.') + Tok().toString();
        Next();
      }
      // Dotted paths are joined and lower-cased so they match NamedVal paths case-insensitively.
      prop.lowerPath = path.toLower();
      ExpectSymbol('=');
      prop.valueStart = S;
      prop.end = Value();
      entry->props.push_back(prop);
    }
  }

  // Skips a value; returns the end of its last token.
  qsizetype Value() {
    qsizetype end = E;
    switch (K) {
      case Kind::Number:
        Next();
        return end;
      case Kind::String:
        return StringExpr();
      case Kind::Ident:
        if (IsKeyword("end") || IsKeyword("object")) Fail();
        Next();
        if (IsKeyword("from")) {
          Next();
          if (K != Kind::String) Fail();
          end = E;
          Next();
        }
        return end;
      case Kind::Symbol:
        if (IsSymbol('[')) {
          Next();
          while (!IsSymbol(']')) {
            Expect(Kind::Ident);
            if (!IsSymbol(',')) break;
            Next();
          }
          end = E;
          ExpectSymbol(']');
          return end;
        }
        if (IsSymbol('(')) {
          Next();
          while (!IsSymbol(')')) {
            if (K != Kind::String) Fail();
            StringExpr();
          }
          end = E;
          Next();
          return end;
        }
        break;
      default:
        break;
    }
    // Any other token cannot start a value.
    Fail();
  }

  qsizetype StringExpr() {
    qsizetype end = E;
    Next();
    // Pieces joined by '+'; the end is that of the last piece.
    while (IsSymbol('+')) {
      Next();
      if (K != Kind::String) Fail();
      end = E;
      Next();
    }
    return end;
  }

  const QString& T;
  qsizetype P = 0;
  qsizetype S = 0, E = 0;
  Kind K = Kind::End;
};

// ---- the tree's shape

}  // namespace

// Gives the component whose entry should hold this one's entry: a control's parent; for a menu
// item whose parent is a main menu's Items, that menu; for other items, the parent item when the
// root finds it by its name; otherwise the root.
TComponent* ParentComponentOf(TComponent* component, TComponent* root) {
  if (auto* control = qobject_cast<TControl*>(component)) {
    if (TComponent* parent = control->Parent()) return parent;
  }
  if (auto* item = qobject_cast<TMenuItem*>(component)) {
    if (TMenuItem* parent = item->Parent()) {
      for (int i = 0; i < root->ComponentCount(); ++i) {
        auto* menu = qobject_cast<TMainMenu*>(root->Components(i));
        if (menu && menu->Items() == parent) return menu;
      }
      if (!parent->Name().isEmpty() && root->FindComponent(parent->Name()) == parent) return parent;
    }
  }
  return root;
}

// ---- the document

struct TDescriptionDocument::TRecord {
  struct Component {
    // A QPointer reads null once the component is destroyed.
    QPointer<TComponent> live;
    QString name;  // in the text
    Values values;
  };
  std::vector<Component> components;  // root first
  QHash<const TComponent*, size_t> byPointer;
  // Names as they were when the record was taken, so an entry is found by its name in the text
  // even after a rename.
  QHash<QString, size_t> byName;  // lower-cased name in the text

  // The root comes first, then the owned components in Components order, each with its values
  // against the live set of this moment.
  static std::unique_ptr<TRecord> Take(TComponent* root) {
    auto record = std::make_unique<TRecord>();
    const LiveSet live = LiveComponents(root);
    auto add = [&](TComponent* c) {
      record->byPointer.insert(c, record->components.size());
      record->byName.insert(c->Name().toLower(), record->components.size());
      record->components.push_back({c, c->Name(), ValuesOf(c, live)});
    };
    add(root);
    for (int i = 0; i < root->ComponentCount(); ++i) add(root->Components(i));
    return record;
  }
};

// The record is taken here, so Write reports changes made to the tree after construction.
TDescriptionDocument::TDescriptionDocument(TComponent* root, QString text)
    : FRoot(root), FText(std::move(text)), FRecord(TRecord::Take(root)) {}

TDescriptionDocument::~TDescriptionDocument() = default;

// Makes the written text and the tree as it stands now the base of the next Write; without it, the
// next Write would patch the old text and undo nothing recorded here.
void TDescriptionDocument::Commit(const QString& written) {
  FText = written;
  FRecord = TRecord::Take(FRoot);
}

namespace {

struct Edit {
  qsizetype start;
  qsizetype end;  // == start for an insertion
  QString text;
};

class Splicer {
 public:
  Splicer(const QString& text, TComponent* root, const TDescriptionDocument::TRecord& record)
      : T(text), R(record), FLive(LiveComponents(root)) {
    // Any CRLF in the text makes every inserted line break CRLF.
    FEol = T.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The live components that are the record's, and the new ones, by their parent entry.
    for (int i = 0; i < root->ComponentCount(); ++i) {
      TComponent* c = root->Components(i);
      // Children keep the owner's Components order, which is the order new entries are placed in.
      FChildren[ParentComponentOf(c, root)].push_back(c);
    }
  }

  // Parses the text, gathers edits for the root entry and all entries under it, sorts them and
  // copies the text with each edit applied, left to right.
  QString Run() {
    const std::unique_ptr<SpanEntry> tree = SpanParser(T).Parse();
    WriteEntry(*tree);
    // By place; at one place, insertions before a removal that starts there.
    std::stable_sort(FEdits.begin(), FEdits.end(), [](const Edit& a, const Edit& b) {
      if (a.start != b.start) return a.start < b.start;
      return a.end == a.start && b.end != b.start;
    });
    QString out;
    out.reserve(T.size() + 256);
    qsizetype at = 0;
    for (const Edit& e : FEdits) {
      // Drops edits that start inside an earlier removal, such as property changes within a
      // deleted child entry.
      if (e.start < at) continue;  // inside a removed span
      out += QStringView(T).mid(at, e.start - at);
      out += e.text;
      at = e.end;
    }
    out += QStringView(T).mid(at);
    return out;
  }

 private:
  // The recorded component of an entry that is still the root's, or nullptr if deleted.
  const TDescriptionDocument::TRecord::Component* Recorded(const SpanEntry& entry) const {
    // Matches the entry's name in the text against the recorded names, case-insensitively; a
    // component deleted since still has its record, with a null pointer.
    auto it = R.byName.constFind(entry.name.toLower());
    if (it == R.byName.constEnd()) return nullptr;
    return &R.components[*it];
  }
  // Also false for a component that still exists but is no longer owned by the root.
  bool Alive(const TComponent* c) const { return c && FLive.contains(c); }

  void WriteEntry(const SpanEntry& entry) {
    const auto* rec = Recorded(entry);
    if (!rec) return;  // not a component of the tree: left as written
    TComponent* c = rec->live.data();
    if (!Alive(c)) {
      // A component gone from the tree loses its whole entry, children included, with its lines
      // when nothing else stands on them.
      const auto [start, end] = WholeLines(entry.start, entry.end);
      FEdits.push_back({start, end, {}});
      return;
    }
    // Marked so that NewEntry never writes it a second time.
    FWritten.insert(c);
    if (c->Name() != rec->name) FEdits.push_back({entry.nameStart, entry.nameEnd, c->Name()});

    // Properties take the indent of the first written property, or the entry's indent plus two
    // spaces when it has none.
    const QString propIndent = entry.props.empty() ? IndentOf(entry.start) + QStringLiteral("  ")
                                                   : IndentOf(entry.props.front().start);
    const Values now = ValuesOf(c, FLive);
    const Values* defaults = FDefaults.For(c);
    QStringList added;
    for (const NamedVal& v : now) {
      if (!v.stored) continue;
      const QString lower = v.path.toLower();
      std::vector<const SpanProp*> stored;
      for (const SpanProp& p : entry.props) {
        if (p.lowerPath == lower) stored.push_back(&p);
      }
      const Val* before = FindVal(rec->values, lower);
      // A value unchanged since the record is left exactly as the text has it, even when it equals
      // the default or is spelt differently.
      if (before && *before == v.value) continue;
      const Val* byDefault = defaults ? FindVal(*defaults, lower) : nullptr;
      // A value that became none or the class default is removed rather than rewritten.
      const bool drop = v.value.IsNone() || (byDefault && *byDefault == v.value);
      if (stored.empty()) {
        if (!drop && !Inherited(c, v.path))
          added << propIndent + v.path + QStringLiteral(" = ") + Layout(v.value, propIndent);
        continue;
      }
      // Each occurrence of the property in the entry is handled alike, so a repeated one is
      // replaced or removed everywhere.
      for (const SpanProp* p : stored) {
        if (drop) {
          const auto [start, end] = WholeLines(p->start, p->end);
          FEdits.push_back({start, end, {}});
        } else {
          FEdits.push_back({p->valueStart, p->end, Layout(v.value, IndentOf(p->start))});
        }
      }
    }
    if (!added.isEmpty()) {
      // Added properties follow the last property, or the header line when there is none.
      const qsizetype after = entry.props.empty() ? entry.headerEnd : entry.props.back().end;
      InsertLines(after, added);
    }

    // Children: those of the text in their places, new ones after their elder sibling.
    const QString childIndent =
        entry.children.empty() ? propIndent : IndentOf(entry.children.front()->start);
    QHash<const TComponent*, const SpanEntry*> entryOf;
    for (const auto& child : entry.children) {
      // Children of the text are written first; entryOf then maps each live child to its entry for
      // placing new siblings.
      WriteEntry(*child);
      if (const auto* childRecord = Recorded(*child); childRecord && childRecord->live) {
        entryOf.insert(childRecord->live.data(), child.get());
      }
    }
    QStringList pending;
    qsizetype anchor = -1;  // after the last sibling in the text that is still there
    auto flush = [&](qsizetype before) {
      if (pending.isEmpty()) return;
      if (anchor >= 0) {
        InsertLines(anchor, pending);
      } else {
        InsertLinesBefore(before, pending);
      }
      pending.clear();
    };
    const auto it = FChildren.constFind(c);
    if (it == FChildren.constEnd()) return;
    // New siblings gather in pending and go after the nearest earlier sibling that has an entry:
    // text A, C and live A, B, C put B after A's end.
    for (TComponent* sibling : *it) {
      if (R.byPointer.contains(sibling)) {
        const SpanEntry* own = entryOf.value(sibling);
        // A recorded component with no entry under this one is not written here.
        if (!own) continue;
        flush(own->start);
        anchor = own->end;
      } else {
        QStringList lines;
        NewEntry(sibling, childIndent, lines);
        pending << lines;
      }
    }
    // New children with no earlier sibling in the text go before the first child entry, or before
    // 'end'.
    flush(entry.children.empty() ? entry.endStart : entry.children.front()->start);
  }

  // Writes a whole new entry: the header, every stored value that is neither none, the default nor
  // inherited, then its children nested two spaces deeper, then 'end'.
  void NewEntry(TComponent* c, const QString& indent, QStringList& lines) {
    if (FWritten.contains(c)) return;
    FWritten.insert(c);
    lines << indent + QStringLiteral("object ") + c->Name() + QStringLiteral(": ") + c->ClassName();
    const QString inner = indent + QStringLiteral("  ");
    const Values* defaults = FDefaults.For(c);
    for (const NamedVal& v : ValuesOf(c, FLive)) {
      if (!v.stored) continue;
      const Val* byDefault = defaults ? FindVal(*defaults, v.path.toLower()) : nullptr;
      if (v.value.IsNone() || (byDefault && *byDefault == v.value) || Inherited(c, v.path))
        continue;
      lines << inner + v.path + QStringLiteral(" = ") + Layout(v.value, inner);
    }
    const auto it = FChildren.constFind(c);
    if (it != FChildren.constEnd()) {
      for (TComponent* child : *it) NewEntry(child, inner, lines);
    }
    lines << indent + QStringLiteral("end");
  }

  // Plain text stands as it is; a string's pieces are joined by " +" and a new line at indent plus
  // two spaces; a list is "()", a single one-piece item inline as "('x')", or each item on its own
  // line with ')' right after the last.
  QString Layout(const Val& v, const QString& indent) const {
    const QString inner = indent + QStringLiteral("  ");
    const QString joint = QStringLiteral(" +") + FEol + inner;
    if (v.kind == Val::Plain) return v.plain;
    if (v.kind == Val::Str) return Pieces(v.str).join(joint);
    if (v.list.isEmpty()) return QStringLiteral("()");
    if (v.list.size() == 1) {
      const QStringList pieces = Pieces(v.list.front());
      if (pieces.size() == 1) return QLatin1Char('(') + pieces.front() + QLatin1Char(')');
    }
    QString out = QStringLiteral("(");
    for (const QString& item : v.list) out += FEol + inner + Pieces(item).join(joint);
    return out + QLatin1Char(')');
  }

  qsizetype LineStart(qsizetype pos) const {
    // The start of pos's line; 0 for the first line.
    return pos == 0 ? 0 : T.lastIndexOf(QLatin1Char('\n'), pos - 1) + 1;
  }

  // The whitespace that starts pos's line, if only whitespace stands before pos.
  QString IndentOf(qsizetype pos) const {
    const qsizetype lineStart = LineStart(pos);
    const QStringView before = QStringView(T).mid(lineStart, pos - lineStart);
    for (QChar c : before) {
      // Code before pos gives a fixed indent of two spaces.
      if (!c.isSpace()) return QStringLiteral("  ");
    }
    return before.toString();
  }

  // Where the line of pos ends (its line break included), if only spaces and a comment follow
  // pos on it; otherwise -1.
  qsizetype RestOfLine(qsizetype pos) const {
    qsizetype i = pos;
    while (i < T.size() && T[i] != QLatin1Char('\n') && T[i].isSpace()) ++i;
    if (i + 1 < T.size() && T[i] == QLatin1Char('/') && T[i + 1] == QLatin1Char('/')) {
      while (i < T.size() && T[i] != QLatin1Char('\n')) ++i;
    }
    // The end of the text counts as the end of a line.
    if (i >= T.size()) return T.size();
    return T[i] == QLatin1Char('\n') ? i + 1 : -1;
  }

  // The span [start, end) widened to its whole lines when nothing else stands on them.
  std::pair<qsizetype, qsizetype> WholeLines(qsizetype start, qsizetype end) const {
    const qsizetype lineStart = LineStart(start);
    bool alone = true;
    for (qsizetype i = lineStart; i < start; ++i) alone = alone && T[i].isSpace();
    const qsizetype lineEnd = RestOfLine(end);
    // Removing whole lines, break included, leaves no blank line; otherwise only the span and the
    // spaces and tabs after it go.
    if (alone && lineEnd >= 0) return {lineStart, lineEnd};
    qsizetype e = end;
    while (e < T.size() && (T[e] == QLatin1Char(' ') || T[e] == QLatin1Char('\t'))) ++e;
    return {start, e};
  }

  // New lines after the line that holds pos (or within it, if more follows pos there).
  void InsertLines(qsizetype pos, const QStringList& lines) {
    const qsizetype lineEnd = RestOfLine(pos);
    if (lineEnd >= 0) {
      // A line without a break, at the end of the text, gets one before the new lines instead of
      // after them.
      const bool broken = lineEnd > 0 && T[lineEnd - 1] == QLatin1Char('\n');
      FEdits.push_back(
          {lineEnd, lineEnd,
           (broken ? QString() : FEol) + lines.join(FEol) + (broken ? FEol : QString())});
    } else {
      // More code after pos on its line: the new lines go between it and pos, each side broken.
      FEdits.push_back({pos, pos, FEol + lines.join(FEol) + FEol});
    }
  }

  // New lines before the line that holds pos, or before pos if more stands before it there.
  void InsertLinesBefore(qsizetype pos, const QStringList& lines) {
    const qsizetype lineStart = LineStart(pos);
    bool alone = true;
    for (qsizetype i = lineStart; i < pos; ++i) alone = alone && T[i].isSpace();
    if (alone) {
      FEdits.push_back({lineStart, lineStart, lines.join(FEol) + FEol});
    } else {
      FEdits.push_back({pos, pos, FEol + lines.join(FEol) + FEol});
    }
  }

  // T and R refer to the document's text and record; a Splicer lives only within one Write.
  const QString& T;
  const TDescriptionDocument::TRecord& R;
  LiveSet FLive;
  QString FEol;
  QHash<const TComponent*, std::vector<TComponent*>> FChildren;
  QSet<const TComponent*> FWritten;
  Defaults FDefaults;
  std::vector<Edit> FEdits;
};

}  // namespace

// Leaves FText and the record unchanged; Commit adopts the result once it is saved.
QString TDescriptionDocument::Write() const {
  return Splicer(FText, FRoot, *FRecord).Run();
}

// ---- saving

namespace {
QString Errno(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}
}  // namespace

// Writes a hidden temporary file beside the target and renames it over the target, so the file is
// replaced whole; on false, reason says which step failed and why.
bool SaveDescriptionFile(const QString& path, const QString& text, QString& reason) {
  QFileInfo info(path);
  // Through a symbolic link to the file it names, so that the link stays.
  const QString target =
      info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  const QByteArray targetName = QFile::encodeName(target);
  const QString folder = QFileInfo(target).absolutePath();
  mode_t mode = 0666;
  struct stat old {};
  const bool existed = ::stat(targetName.constData(), &old) == 0;
  if (existed) {
    // An existing file keeps all its permission bits, including the set-id and sticky bits.
    mode = old.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set back at once; a new file gets 0666
    // without its bits.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  QByteArray temp = QFile::encodeName(folder + QLatin1Char('/') + QLatin1Char('.') +
                                      QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
  // mkstemp replaces the XXXXXX in place and creates the file with mode 0600, hence the fchmod
  // that follows.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    reason = QStringLiteral("cannot write %1: %2").arg(target, Errno(errno));
    return false;
  }
  // Closes and removes the temporary file, leaving the target untouched.
  auto fail = [&](const QString& what, int error) {
    ::close(fd);
    ::unlink(temp.constData());
    reason = QStringLiteral("%1 %2: %3").arg(what, target, Errno(error));
    return false;
  };
  if (::fchmod(fd, mode) != 0) return fail(QStringLiteral("cannot write"), errno);
  // An old file's byte-order mark stays, as its other bytes that did not change do.
  QByteArray bytes;
  // Skipped when the text already begins with a byte-order mark, which toUtf8 then writes itself.
  if (existed && !text.startsWith(QChar(0xFEFF))) {
    QFile oldFile(target);
    if (oldFile.open(QIODevice::ReadOnly) && oldFile.read(3) == "\xEF\xBB\xBF")
      bytes = "\xEF\xBB\xBF";
  }
  bytes += text.toUtf8();
  qsizetype written = 0;
  // Repeats short writes and interrupted calls; a write of zero bytes is reported as a full disk.
  while (written < bytes.size()) {
    const ssize_t n =
        ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(QStringLiteral("cannot write"), errno);
    if (n == 0) return fail(QStringLiteral("cannot write"), ENOSPC);
    written += n;
  }
  // The contents reach the disk before the rename points the name at them.
  if (::fsync(fd) != 0) return fail(QStringLiteral("cannot write"), errno);
  // The descriptor is already gone after close, so the fail helper, which closes again, is not
  // used.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.constData());
    reason = QStringLiteral("cannot write %1: %2").arg(target, Errno(error));
    return false;
  }
  // The temporary file sits in the target's folder, so the rename stays on one file system and
  // replaces the target in one step.
  if (::rename(temp.constData(), targetName.constData()) != 0) {
    const int error = errno;
    ::unlink(temp.constData());
    reason = QStringLiteral("cannot replace %1: %2").arg(target, Errno(error));
    return false;
  }
  // The rename itself lasts only once the folder is on disk too.
  const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  // Best effort: a folder that cannot be opened or synced still leaves true.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// ---- equality

QString DescribeComponentTree(TComponent* root) {
  // Gives a text form of the tree for comparison: "Name: Class", then every value, stored or not,
  // default or not, then the children two spaces deeper, depth first in Components order.
  const LiveSet live = LiveComponents(root);
  QHash<const TComponent*, std::vector<TComponent*>> children;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    children[ParentComponentOf(c, root)].push_back(c);
  }
  QString out;
  // Depth first, as the entries stand in a text; nesting is bounded by the reader's limit.
  std::function<void(TComponent*, int)> describe = [&](TComponent* c, int depth) {
    const QString indent(depth * 2, QLatin1Char(' '));
    out += QStringLiteral("%1%2: %3\n").arg(indent, c->Name(), c->ClassName());
    for (const NamedVal& v : ValuesOf(c, live)) {
      // A list is written as its count followed by each quoted item: ('a', 'b') gives "(2) 'a'
      // 'b'".
      QString text = v.value.kind == Val::Plain ? v.value.plain
                     : v.value.kind == Val::Str ? Quote(v.value.str)
                                                : QStringLiteral("(%1)").arg(v.value.list.size());
      if (v.value.kind == Val::List) {
        for (const QString& item : v.value.list) text += QLatin1Char(' ') + Quote(item);
      }
      out += QStringLiteral("%1  %2 = %3\n").arg(indent, v.path, text);
    }
    if (auto it = children.constFind(c); it != children.constEnd()) {
      for (TComponent* child : *it) describe(child, depth + 1);
    }
  };
  describe(root, 0);
  return out;
}

// ---- values one by one

QStringList IntegerIdentifiers(const QString& property) {
  // Names whose values IntIdent writes in place of numbers; the first matching name in a list
  // wins.
  static const char* const colours[] = {"clBlack",       "clMaroon",        "clGreen",
                                        "clOlive",       "clNavy",          "clPurple",
                                        "clTeal",        "clGray",          "clSilver",
                                        "clRed",         "clLime",          "clYellow",
                                        "clBlue",        "clFuchsia",       "clAqua",
                                        "clWhite",       "clNone",          "clBtnFace",
                                        "clWindow",      "clWindowText",    "clBtnText",
                                        "clBtnShadow",   "clHighlight",     "clHighlightText",
                                        "clGrayText",    "clInfoBk",        "clInfoText",
                                        "clMenu",        "clMenuText",      "clScrollBar",
                                        "clBackground",  "clActiveCaption", "clInactiveCaption",
                                        "clWindowFrame", "clCaptionText",   "clBtnHighlight"};
  static const char* const charsets[] = {"DEFAULT_CHARSET", "ANSI_CHARSET", "SYMBOL_CHARSET",
                                         "OEM_CHARSET"};
  static const char* const cursors[] = {"crDefault", "crArrow", "crHandPoint"};
  const auto names = [](const auto& list) {
    QStringList out;
    for (const char* name : list) out << QLatin1String(name);
    return out;
  };
  if (property.endsWith(QLatin1String("Color"))) return names(colours);
  if (property == QLatin1String("Charset")) return names(charsets);
  if (property == QLatin1String("Cursor")) return names(cursors);
  return {};
}

QString DescriptionString(const QString& text) {
  // The same quoting Write uses for a one-piece string.
  return Quote(text);
}

// Every value of the component, stored or not, with references checked against the root's live
// components; list items are separated by spaces inside the parentheses.
std::vector<TPublishedValue> PublishedValues(TComponent* component, TComponent* root) {
  std::vector<TPublishedValue> out;
  for (const NamedVal& v : ValuesOf(component, LiveComponents(root))) {
    QString text;
    switch (v.value.kind) {
      case Val::Plain:
        text = v.value.plain;
        break;
      case Val::Str:
        text = Quote(v.value.str);
        break;
      case Val::List: {
        QStringList items;
        for (const QString& item : v.value.list) items << Quote(item);
        text = QLatin1Char('(') + items.join(QLatin1Char(' ')) + QLatin1Char(')');
        break;
      }
    }
    out.push_back({v.path, text});
  }
  return out;
}
