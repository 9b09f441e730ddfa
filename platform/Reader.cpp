/*
 * Reads a text description of a component tree and applies it to a root component. A lexer turns
 * the text into tokens, and a parser builds the whole tree of entries before anything is applied.
 * A loader then creates each child through its registered class factory, sets published Qt
 * properties and binds event handlers to the root's slots. It resolves component references only
 * after every entry exists. Each fault is thrown as an EPlacedReadError that names the source,
 * line and column; further entry points read and decode a file, collect the places of entries and
 * properties, or set one value outside a load.
 */
#include "Reader.h"

#include "Events.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// ---- text

enum class Tok { End, Ident, Integer, Float, String, Symbol };

// One token: integer and real are filled only for their own kinds, and line and column mark the
// token's first character, both counted from 1.
struct Token {
  Tok kind = Tok::End;
  QString text;      // identifier, string value or symbol
  qint64 integer = 0;
  double real = 0;
  int line = 1;
  int column = 1;
};

struct Position {
  int line = 1;
  int column = 1;
};

// A fault that already names its place; anything else thrown while an entry is applied
// gets the entry's place added.
class EPlacedReadError : public EReadError {
  using EReadError::EReadError;
};

// Carries the source name into every message; At always throws, so a call to it ends the caller's
// path.
class Fault {
 public:
  // Without a place, the messages are the reader's alone: a value set on its own has no line.
  Fault(QString source, bool placed = true) : FSource(std::move(source)), FPlaced(placed) {}
  // A message longer than 400 characters is cut and ends in "..."; with a place, it reads as
  // "source, line L, column C: message".
  [[noreturn]] void At(Position pos, const QString& message) const {
    // A message quoting a hostile text stays short enough for a message box.
    constexpr qsizetype kLongest = 400;
    const QString text = message.size() > kLongest ? message.left(kLongest) + QStringLiteral("...") : message;
    if (!FPlaced) throw EPlacedReadError(text);
    throw EPlacedReadError(QStringLiteral("%1, line %2, column %3: %4")
                         .arg(FSource)
                         .arg(pos.line)
                         .arg(pos.column)
                         .arg(text));
  }

 private:
  QString FSource;
  bool FPlaced;
};

// The limit is shown in MiB, by shifting MaxDescriptionString right by 20 bits.
[[noreturn]] void StringTooLong(const Fault& fault, Position pos) {
  fault.At(pos, QStringLiteral("a string longer than the limit of %1 MiB").arg(MaxDescriptionString >> 20));
}

// Names of components, classes, properties, values and handlers.
constexpr qsizetype MaxIdentifier = 255;

// Holds references to the text and to the fault, so both must outlive it; each character it takes
// moves the column, and a line break moves to column 1 of the next line.
class Lexer {
 public:
  Lexer(const QString& text, const Fault& fault) : FText(text), FFault(fault) {}

  // Each call skips space and // comments and then reads one token; at the end of the text it
  // returns a Tok::End token at the final place, however often it is called.
  Token Next() {
    SkipSpace();
    Token t;
    t.line = FLine;
    t.column = FColumn;
    if (AtEnd()) return t;
    const QChar c = Peek();
    // A name starts with a letter or an underscore. The length is checked after each character, so
    // the fault comes at the 256th character, placed at the name's start.
    if (c.isLetter() || c == QLatin1Char('_')) {
      t.kind = Tok::Ident;
      while (!AtEnd() && (Peek().isLetterOrNumber() || Peek() == QLatin1Char('_'))) {
        t.text += Take();
        if (t.text.size() > MaxIdentifier) {
          FFault.At({t.line, t.column}, QStringLiteral("a name longer than %1 characters").arg(MaxIdentifier));
        }
      }
      return t;
    }
    // A sign starts a number only when a digit or '$' follows at once; a '+' before a string stays
    // the joining symbol.
    if (c.isDigit() || c == QLatin1Char('$') ||
        ((c == QLatin1Char('-') || c == QLatin1Char('+')) && NextIsNumber())) {
      return Number(t);
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('#')) return String(t);
    // Each of these symbols is a token of one character.
    if (QStringLiteral("=:[](),.+").contains(c)) {
      t.kind = Tok::Symbol;
      t.text = Take();
      return t;
    }
    // At throws, so control never leaves Next without a token.
    FFault.At({t.line, t.column}, QStringLiteral("unexpected character '%1'").arg(c));
  }

 private:
  bool AtEnd() const { return FPos >= FText.size(); }
  // Past the end it gives a null QChar, which matches none of the lexer's tests, so look-ahead
  // near the end needs no bounds check.
  QChar Peek(int ahead = 0) const {
    return FPos + ahead < FText.size() ? FText[FPos + ahead] : QChar();
  }
  QChar Take() {
    const QChar c = FText[FPos++];
    if (c == QLatin1Char('\n')) {
      ++FLine;
      FColumn = 1;
    } else {
      ++FColumn;
    }
    return c;
  }
  bool NextIsNumber() const { return Peek(1).isDigit() || Peek(1) == QLatin1Char('$'); }

  // A comment runs up to the line break; the break itself is taken as space on the next round.
  void SkipSpace() {
    while (!AtEnd()) {
      const QChar c = Peek();
      if (c.isSpace()) {
        Take();
      } else if (c == QLatin1Char('/') && Peek(1) == QLatin1Char('/')) {
        while (!AtEnd() && Peek() != QLatin1Char('\n')) Take();
      } else {
        break;
      }
    }
  }

  // After '$' only hex digits are read, and they always give an Integer. A decimal number becomes
  // a Float once a '.' followed by a digit is seen; only then may 'e' or 'E' be taken. Example:
  // "12" gives Integer 12, "$FF" gives 255 and "1.5" gives Float 1.5.
  Token Number(Token t) {
    QString digits;
    bool negative = false;
    // The sign is taken here but applied only after the range check, so the check sees the
    // magnitude: "-$FFFFFFFF" passes and gives -4294967295.
    if (Peek() == QLatin1Char('-') || Peek() == QLatin1Char('+')) negative = Take() == QLatin1Char('-');
    bool ok = false;
    if (Peek() == QLatin1Char('$')) {
      Take();
      while (!AtEnd() && isxdigit(Peek().toLatin1())) digits += Take();
      t.kind = Tok::Integer;
      t.integer = digits.toLongLong(&ok, 16);
    } else {
      bool real = false;
      while (!AtEnd() && (Peek().isDigit() || (Peek() == QLatin1Char('.') && Peek(1).isDigit()) ||
                          ((Peek() == QLatin1Char('e') || Peek() == QLatin1Char('E')) && real))) {
        if (Peek() == QLatin1Char('.')) real = true;
        digits += Take();
      }
      if (real) {
        t.kind = Tok::Float;
        t.real = digits.toDouble(&ok);
      } else {
        t.kind = Tok::Integer;
        t.integer = digits.toLongLong(&ok);
      }
    }
    // An empty digit string covers a lone '$'. The bound 0xFFFFFFFF lets unsigned 32-bit values
    // through; for a Float the integer stays 0, so the bound never applies to it.
    if (!ok || digits.isEmpty() || t.integer > 0xFFFFFFFFLL) {
      FFault.At({t.line, t.column}, QStringLiteral("invalid number"));
    }
    if (negative) {
      t.integer = -t.integer;
      t.real = -t.real;
    }
    return t;
  }

  // 'text' with '' for a quote, #n for the character with code n, pieces side by side.
  Token String(Token t) {
    // Pieces written side by side with no space between join into one string: "'it''s'#65" gives
    // it's followed by A. Any other character, a space included, ends the string.
    t.kind = Tok::String;
    while (!AtEnd()) {
      if (Peek() == QLatin1Char('\'')) {
        const Position start{FLine, FColumn};
        Take();
        for (;;) {
          // A quoted piece cannot run across lines, and the fault points at its opening quote.
          if (AtEnd() || Peek() == QLatin1Char('\n')) FFault.At(start, QStringLiteral("unterminated string"));
          const QChar c = Take();
          if (c == QLatin1Char('\'')) {
            // Two quotes in a row stand for one quote and do not end the piece.
            if (Peek() == QLatin1Char('\'')) {
              t.text += Take();
              CheckStringSize(t);
              continue;
            }
            break;
          }
          t.text += c;
          CheckStringSize(t);
        }
      } else if (Peek() == QLatin1Char('#')) {
        const Position start{FLine, FColumn};
        Take();
        QString digits;
        // "#$41" reads hex digits. The code must be a Unicode scalar value, at most 0x10FFFF and
        // no surrogate, so fromUcs4 always gets one valid character. A '#' with no digits fails
        // toUInt and is refused.
        const bool hex = Peek() == QLatin1Char('$');
        if (hex) Take();
        while (!AtEnd() && (hex ? isxdigit(Peek().toLatin1()) != 0 : Peek().isDigit())) digits += Take();
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
          FFault.At(start, QStringLiteral("invalid character code"));
        }
        const char32_t ch = code;
        t.text += QString::fromUcs4(&ch, 1);
        CheckStringSize(t);
      } else {
        break;
      }
    }
    return t;
  }

  // The check runs after each appended character, so a string is stopped at one character past the
  // limit.
  void CheckStringSize(const Token& t) const {
    if (t.text.size() > MaxDescriptionString) StringTooLong(FFault, {t.line, t.column});
  }

  const QString& FText;
  const Fault& FFault;
  int FPos = 0;
  int FLine = 1;
  int FColumn = 1;
};

// ---- tree

enum class ValueKind { Integer, Float, String, Ident, Set, List, Record };

// One parsed value: kind says which fields hold it, and pos is its first token, where faults about
// the value are placed.
struct Value {
  ValueKind kind = ValueKind::Integer;
  Position pos;
  qint64 integer = 0;
  double real = 0;
  QString text;         // string, identifier, record's class
  QStringList items;    // set members, list strings
  QString file;         // record's file
};

struct Property {
  QStringList path;
  Position pos;
  Value value;
};

// One "object name: class ... end" block: pos is at 'object' and classPos at the class name. The
// parser keeps every property ahead of every child.
struct Entry {
  QString name;
  QString className;
  Position pos;
  Position classPos;
  std::vector<Property> properties;
  std::vector<std::unique_ptr<Entry>> children;
};

// Recursive descent with one token of look-ahead. The constructor reads the first token, so FTok
// is always the next token not yet used.
class Parser {
 public:
  Parser(const QString& text, const Fault& fault) : FLexer(text, fault), FFault(fault) { Advance(); }

  // The whole text must be a single root object; anything after its 'end' is refused.
  std::unique_ptr<Entry> ParseFile() {
    auto root = ParseObject(1);
    if (FTok.kind != Tok::End) FFault.At(Pos(), QStringLiteral("text after the end of the description"));
    return root;
  }

  // A value alone, the whole text.
  Value ParseLoneValue() {
    Value v = ParseValue();
    if (FTok.kind != Tok::End) FFault.At(Pos(), QStringLiteral("text after the value"));
    return v;
  }

 private:
  void Advance() { FTok = FLexer.Next(); }
  Position Pos() const { return {FTok.line, FTok.column}; }
  bool IsSymbol(const char* s) const { return FTok.kind == Tok::Symbol && FTok.text == QLatin1String(s); }
  // Keywords compare without regard to case: "END" and "End" both close an entry.
  bool IsKeyword(const char* s) const {
    return FTok.kind == Tok::Ident && FTok.text.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
  }
  // Names the current token in messages, with literals shown by their kind so a long string is
  // never quoted.
  QString Describe() const {
    switch (FTok.kind) {
      case Tok::End: return QStringLiteral("the end of the text");
      case Tok::String: return QStringLiteral("a string");
      case Tok::Integer:
      case Tok::Float: return QStringLiteral("a number");
      default: return QStringLiteral("'%1'").arg(FTok.text);
    }
  }
  // Advance is reached only when the symbol matched, since At throws.
  void ExpectSymbol(const char* s) {
    if (!IsSymbol(s)) FFault.At(Pos(), QStringLiteral("'%1' expected but %2 found").arg(QLatin1String(s), Describe()));
    Advance();
  }
  QString ExpectIdent(const QString& what) {
    if (FTok.kind != Tok::Ident) FFault.At(Pos(), QStringLiteral("%1 expected but %2 found").arg(what, Describe()));
    QString text = FTok.text;
    Advance();
    return text;
  }

  // Nesting is bounded, so this recursion, the loading's and the tree's destruction are too.
  std::unique_ptr<Entry> ParseObject(int depth) {
    // FEntries counts entries over the whole text, not per level, so a wide tree hits the same
    // limit as a deep one.
    if (!IsKeyword("object")) FFault.At(Pos(), QStringLiteral("'object' expected but %1 found").arg(Describe()));
    if (++FEntries > MaxDescriptionEntries) {
      FFault.At(Pos(), QStringLiteral("more entries than the limit of %1").arg(MaxDescriptionEntries));
    }
    auto entry = std::make_unique<Entry>();
    entry->pos = Pos();
    Advance();
    entry->name = ExpectIdent(QStringLiteral("a component name"));
    ExpectSymbol(":");
    entry->classPos = Pos();
    entry->className = ExpectIdent(QStringLiteral("a class name"));
    for (;;) {
      if (IsKeyword("end")) {
        // An 'end' indented otherwise than its 'object' most likely belongs to an entry
        // further out: the first such one points at an 'end' left out before it.
        if (FTok.column != entry->pos.column && !FMisplacedEnd) {
          // Only the first misplaced 'end' is kept. It is used only if the text later ends inside
          // an open entry, when MissingEnd points at it.
          FMisplacedEnd = OpenEntry{entry->name, entry->pos, {FTok.line, FTok.column}};
        }
        Advance();
        return entry;
      }
      // MissingEnd always throws, so the checks below never see the end of the text.
      if (FTok.kind == Tok::End) MissingEnd(*entry);
      if (IsKeyword("object")) {
        // The root is at depth 1, so MaxDescriptionDepth levels are allowed in all, the root
        // counted.
        if (depth == MaxDescriptionDepth) {
          FFault.At(Pos(), QStringLiteral("entries nested deeper than the limit of %1 levels").arg(MaxDescriptionDepth));
        }
        entry->children.push_back(ParseObject(depth + 1));
        continue;
      }
      if (FTok.kind != Tok::Ident) {
        FFault.At(Pos(), QStringLiteral("a property, 'object' or 'end' expected but %1 found").arg(Describe()));
      }
      // Once a child object has appeared, a later property of this entry is refused.
      if (!entry->children.empty()) {
        FFault.At(Pos(), QStringLiteral("property %1 after a child object: properties come first").arg(FTok.text));
      }
      entry->properties.push_back(ParseProperty());
    }
  }

  // A dotted name gives a path of parts: "Font.Size = 10" gives ["Font", "Size"] with the value
  // 10.
  Property ParseProperty() {
    Property p;
    p.pos = Pos();
    p.path << ExpectIdent(QStringLiteral("a property name"));
    while (IsSymbol(".")) {
      Advance();
      p.path << ExpectIdent(QStringLiteral("a property name"));
    }
    ExpectSymbol("=");
    p.value = ParseValue();
    return p;
  }

  Value ParseValue() {
    Value v;
    v.pos = Pos();
    switch (FTok.kind) {
      case Tok::Integer:
        v.kind = ValueKind::Integer;
        v.integer = FTok.integer;
        Advance();
        return v;
      case Tok::Float:
        v.kind = ValueKind::Float;
        v.real = FTok.real;
        Advance();
        return v;
      case Tok::String:
        v.kind = ValueKind::String;
        v.text = ParseStringExpr();
        return v;
      case Tok::Ident: {
        // 'end' and 'object' are never identifier values, so a value left out before them is
        // reported as a missing value.
        if (IsKeyword("end") || IsKeyword("object")) break;
        v.kind = ValueKind::Ident;
        v.text = FTok.text;
        Advance();
        // "Class from 'file'" makes a Record: text keeps the class name and file the one string
        // token that follows.
        if (IsKeyword("from")) {
          Advance();
          if (FTok.kind != Tok::String) FFault.At(Pos(), QStringLiteral("a file name expected after 'from'"));
          v.kind = ValueKind::Record;
          v.file = FTok.text;
          Advance();
        }
        return v;
      }
      case Tok::Symbol:
        if (IsSymbol("[")) {
          v.kind = ValueKind::Set;
          Advance();
          // Members are names separated by commas: "[]" is empty and a trailing comma, as in
          // "[a,]", is accepted. "[a b]" fails at the expected ']'.
          while (!IsSymbol("]")) {
            v.items << ExpectIdent(QStringLiteral("a set member"));
            if (!IsSymbol(",")) break;
            Advance();
          }
          ExpectSymbol("]");
          return v;
        }
        if (IsSymbol("(")) {
          v.kind = ValueKind::List;
          Advance();
          // A list holds strings side by side with no commas. size adds one per string, as if the
          // strings were joined by line breaks, so the whole list keeps within the string limit:
          // ('ab' 'c') counts 3 + 2 = 5.
          qsizetype size = 0;
          while (!IsSymbol(")")) {
            if (FTok.kind != Tok::String) FFault.At(Pos(), QStringLiteral("a string or ')' expected but %1 found").arg(Describe()));
            v.items << ParseStringExpr();
            size += v.items.last().size() + 1;
            if (size > MaxDescriptionString) StringTooLong(FFault, v.pos);
          }
          // This consumes the closing ')'.
          Advance();
          return v;
        }
        break;
      default: break;
    }
    // This is also reached for 'end', 'object' and symbols that start no value.
    FFault.At(Pos(), QStringLiteral("a value expected but %1 found").arg(Describe()));
  }

  // "'a' + 'b'" joins pieces across spaces and lines, unlike pieces side by side, which the lexer
  // joins. The size is checked before each join, and the fault is placed at the first piece.
  QString ParseStringExpr() {
    const Position start = Pos();
    QString text = FTok.text;
    Advance();
    while (IsSymbol("+")) {
      Advance();
      if (FTok.kind != Tok::String) FFault.At(Pos(), QStringLiteral("a string expected after '+'"));
      if (text.size() + FTok.text.size() > MaxDescriptionString) StringTooLong(FFault, start);
      text += FTok.text;
      Advance();
    }
    return text;
  }

  // The text ended inside entry: the author needs the entry left open, and where its
  // 'end' most likely went missing.
  [[noreturn]] void MissingEnd(const Entry& entry) {
    // The fault is placed at the 'object' of the entry whose 'end' looked misplaced, since the
    // mistake most likely lies there.
    if (FMisplacedEnd) {
      const OpenEntry& e = *FMisplacedEnd;
      FFault.At(e.pos, QStringLiteral("entry %1 has no 'end' of its own: the 'end' at line %2, column %3 closes it, "
                                      "though indented for an entry further out, and the text ends with entry %4 "
                                      "left open")
                           .arg(e.name)
                           .arg(e.end.line)
                           .arg(e.end.column)
                           .arg(entry.name));
    }
    FFault.At(Pos(), QStringLiteral("the text ends inside entry %1 (line %2, column %3): its 'end' is missing")
                         .arg(entry.name)
                         .arg(entry.pos.line)
                         .arg(entry.pos.column));
  }

  // The entry whose 'end' looked misplaced: its name, the place of its 'object' and the place of
  // that 'end'.
  struct OpenEntry {
    QString name;
    Position pos;
    Position end;
  };

  Lexer FLexer;
  const Fault& FFault;
  Token FTok;
  int FEntries = 0;
  std::optional<OpenEntry> FMisplacedEnd;
};

// ---- loading

struct Fixup {
  // A component reference that waits until every component of the load exists: the object and
  // property to write, the name written and the value's place.
  QObject* target;
  QMetaProperty property;
  QString name;
  Position pos;
};

// Names a value in messages; strings, lists and records appear by their kind, so a message stays
// short. An empty identifier comes only from a value set on its own that clears.
QString ValueName(const Value& v) {
  switch (v.kind) {
    case ValueKind::Integer: return QString::number(v.integer);
    case ValueKind::Float: return QString::number(v.real);
    case ValueKind::String: return QStringLiteral("a string");
    case ValueKind::Ident: return v.text.isEmpty() ? QStringLiteral("(empty)") : v.text;
    case ValueKind::Set: return QStringLiteral("[%1]").arg(v.items.join(QStringLiteral(", ")));
    case ValueKind::List: return QStringLiteral("a string list");
    case ValueKind::Record: return QStringLiteral("a data record");
  }
  return {};
}

// The names an enumeration or a set takes, as a description writes them.
QString KeysOf(const QMetaEnum& e) {
  QStringList keys;
  for (int i = 0; i < e.keyCount(); ++i) keys << QLatin1String(e.key(i));
  return keys.join(QStringLiteral(", "));
}

// Searches from the most derived class's properties downwards, so a property declared again in a
// subclass is found first. Names compare without regard to case. A property that is not designable
// stops the search with false; it does not go on to a base property of the same name.
bool FindProperty(const QObject* object, const QString& name, QMetaProperty& result) {
  const QMetaObject* meta = object->metaObject();
  // QObject's own properties (objectName) are no part of any description.
  for (int i = meta->propertyCount() - 1; i >= QObject::staticMetaObject.propertyCount(); --i) {
    const QMetaProperty p = meta->property(i);
    if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0) {
      if (!p.isDesignable()) return false;  // not published by this class
      result = p;
      return true;
    }
  }
  return false;
}

// Gives nullptr for a property that holds no QObject pointer, or when the pointer it holds is
// null.
QObject* ReadObjectProperty(const QObject* object, const QMetaProperty& p) {
  if (!(p.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
  return p.read(object).value<QObject*>();
}

// Which of a control's own place and size properties name is, if any (a font's Height is none).
enum class Extent { None, Place, Side };
// Only TControl objects have extents, and the name is the meta property's own, compared with case.
Extent ControlExtentOf(const QObject* object, QLatin1String name) {
  if (!object->inherits("TControl")) return Extent::None;
  if (name == QLatin1String("Left") || name == QLatin1String("Top")) return Extent::Place;
  if (name == QLatin1String("Width") || name == QLatin1String("Height") || name == QLatin1String("ClientWidth") ||
      name == QLatin1String("ClientHeight")) {
    return Extent::Side;
  }
  return Extent::None;
}

// The root's slots that handlers are bound to, and whether one fits an event's binding.
bool IsHandlerSlot(const QMetaMethod& m) {
  // Only public slots of the root can take a handler name.
  return m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Public;
}
// Parameter type names must match the binding's list exactly, in order.
bool TakesHandlerArguments(const QMetaMethod& m, const events::Binding& binding) {
  return m.parameterTypes() == binding.parameterTypes;
}
// A handler's result is written into storage of the event's type: it must match exactly.
bool ReturnsHandlerResult(const QMetaMethod& m, const events::Binding& binding) {
  return binding.returnType.isEmpty() || binding.returnType == m.typeName();
}

// FLoaded lists every component made, the root first, in the order made. FFixups holds the
// references put off until later. Load applies properties and then children, depth first, before
// it resolves all fixups and calls Loaded on each component in that order. Each child is created
// with the root as its owner; its parent is set separately.
class Loader {
 public:
  Loader(TComponent* root, const Fault& fault, QString baseDir)
      : FRoot(root), FFault(fault), FBaseDir(std::move(baseDir)) {}

  void Load(const Entry& entry) {
    // The class name must match the root's exactly, case included.
    if (entry.className != FRoot->ClassName()) {
      FFault.At(entry.classPos, QStringLiteral("the description is of a %1, not of a %2")
                                    .arg(entry.className, FRoot->ClassName()));
    }
    Guard(entry.pos, [&] { FRoot->SetName(entry.name); });
    // The root is marked loading before any property is set. Loaded is called only after every
    // property and reference is in place.
    FRoot->SetLoading(true);
    FLoaded.push_back(FRoot);
    ApplyProperties(FRoot, entry);
    for (const auto& child : entry.children) LoadChild(*child, FRoot);
    // References resolve only after every child exists, so a reference may name a component
    // written later in the text.
    for (const Fixup& f : FFixups) Resolve(f);
    for (TComponent* c : FLoaded) c->Loaded();
  }

  // One property set outside a load: a reference is resolved at once.
  void ApplyAlone(TComponent* component, const Property& p) {
    Guard(p.pos, [&] { Apply(component, p); });
    // A fresh loader holds at most the one reference Apply has just queued, so it is written at
    // once.
    for (const Fixup& f : FFixups) Resolve(f);
  }

 private:
  template <typename F>
  void Guard(Position pos, F&& work) {
    try {
      work();
    } catch (const EPlacedReadError&) {
      throw;
    } catch (const Exception& e) {
      FFault.At(pos, e.Message());
    } catch (const std::exception& e) {
      FFault.At(pos, QString::fromLocal8Bit(e.what()));
    }
  }

  void LoadChild(const Entry& entry, TComponent* parent) {
    // The class is looked up by its name in the registry; a class not found is placed at the class
    // name.
    const TRegisteredClass* cls = FindComponentClass(entry.className);
    if (!cls) FFault.At(entry.classPos, QStringLiteral("class %1 not found").arg(entry.className));
    TComponent* component = nullptr;
    Guard(entry.pos, [&] { component = cls->factory(FRoot); });
    // The component is marked loading and recorded before it gets a name or a parent, so every
    // setter it runs during the load runs in loading mode.
    component->SetLoading(true);
    FLoaded.push_back(component);
    Guard(entry.pos, [&] {
      component->SetName(entry.name);
      BindField(component, entry);
      // The parent may refuse the component by throwing; Guard then places that message at the
      // entry's 'object'.
      component->SetParentComponent(parent);
    });
    ApplyProperties(component, entry);
    // Children are loaded after the component's own properties, each under this component as
    // parent.
    for (const auto& child : entry.children) LoadChild(*child, component);
  }

  // The root's published field named like the component points to it.
  void BindField(TComponent* component, const Entry& entry) {
    const QMetaObject* meta = FRoot->metaObject();
    // indexOfProperty matches the exact name, unlike FindProperty. A missing field, or a field
    // that does not hold a QObject pointer, is left alone.
    const int index = meta->indexOfProperty(entry.name.toLatin1().constData());
    if (index < 0) return;
    const QMetaProperty field = meta->property(index);
    const QMetaObject* pointee = field.metaType().metaObject();
    if (!(field.metaType().flags() & QMetaType::PointerToQObject) || !pointee) return;
    // A field that holds a class this component does not inherit is a fault and is never written.
    if (!component->metaObject()->inherits(pointee)) {
      FFault.At(entry.classPos, QStringLiteral("field %1 of %2 holds a %3, not a %4")
                                    .arg(entry.name, FRoot->ClassName(), QLatin1String(pointee->className()),
                                         entry.className));
    }
    QObject* pointer = component;
    // Building the QVariant from the pointer's address stores it as the field's own pointer type.
    field.write(FRoot, QVariant(field.metaType(), &pointer));
  }

  void ApplyProperties(TComponent* component, const Entry& entry) {
    for (const Property& p : entry.properties) Guard(p.pos, [&] { Apply(component, p); });
  }

  // Walks every part of the path but the last through object-valued sub-properties. A component
  // reference cannot be walked through, since its object belongs to another entry. The fault names
  // the path up to the part that failed.
  void Apply(TComponent* component, const Property& p) {
    QObject* object = component;
    for (int i = 0; i + 1 < p.path.size(); ++i) {
      QMetaProperty sub;
      if (!FindProperty(object, p.path[i], sub) || IsComponentReference(sub.metaType()) ||
          !(object = ReadObjectProperty(object, sub))) {
        FFault.At(p.pos, QStringLiteral("%1 has no property %2")
                             .arg(QLatin1String(component->metaObject()->className()),
                                  p.path.mid(0, i + 1).join(QLatin1Char('.'))));
      }
    }
    const QString& name = p.path.last();
    QMetaProperty prop;
    if (!FindProperty(object, name, prop)) {
      // A non-visual component's place in the form designer.
      if (object == component && !component->inherits("TControl") && p.path.size() == 1 &&
          (name == QLatin1String("Left") || name == QLatin1String("Top")) && p.value.kind == ValueKind::Integer) {
        // The same place bounds as a control's Left and Top apply.
        if (p.value.integer < -MaxControlPlace || p.value.integer > MaxControlPlace) Invalid(p, PlaceExpected());
        // Only the coordinate named changes; the other keeps its current value.
        QPoint info = component->DesignInfo();
        (name == QLatin1String("Left") ? info.rx() : info.ry()) = static_cast<int>(p.value.integer);
        component->SetDesignInfo(info);
        return;
      }
      FFault.At(p.pos, QStringLiteral("%1 has no property %2")
                           .arg(QLatin1String(component->metaObject()->className()), p.path.join(QLatin1Char('.'))));
    }
    Write(object, prop, p);
  }

  // The fault is placed at the value, not at the property name.
  [[noreturn]] void Invalid(const Property& p, const QString& expected) {
    FFault.At(p.value.pos, QStringLiteral("invalid value %1 for property %2: %3 expected")
                               .arg(ValueName(p.value), p.path.join(QLatin1Char('.')), expected));
  }

  void Store(QObject* object, const QMetaProperty& prop, const QVariant& value, const Property& p) {
    // Both a read-only property and a setter that refuses the QVariant end here with the same
    // message.
    if (!prop.isWritable() || !prop.write(object, value)) Invalid(p, QStringLiteral("a writable value"));
  }

  // The cases are tried in order: event bindings, data records, component references, sets,
  // enumerations, and then plain types by meta type. An event or a reference is recognised by the
  // property's type before the value's kind is looked at.
  void Write(QObject* object, const QMetaProperty& prop, const Property& p) {
    const Value& v = p.value;
    const QMetaType type = prop.metaType();

    // An empty name, which no text holds, is a value set on its own that clears.
    const bool cleared = v.kind == ValueKind::Ident && v.text.isEmpty();
    // An event property takes only a handler name; cleared stores a default-built value of its
    // type, which holds no handler.
    if (const events::Binding* binding = events::FindBinding(type)) {
      if (v.kind != ValueKind::Ident) Invalid(p, QStringLiteral("a handler name"));
      return Store(object, prop, cleared ? QVariant(type) : BindHandler(*binding, v, p), p);
    }
    // A record needs the property to hold a TPersistent object, not a reference to another
    // component; that object reads the record from the file's bytes itself.
    if (v.kind == ValueKind::Record) {
      QObject* target = ReadObjectProperty(object, prop);
      auto* persistent = qobject_cast<TPersistent*>(target);
      if (!persistent || IsComponentReference(prop.metaType())) Invalid(p, QStringLiteral("no data record"));
      const QByteArray data = ReadFile(v);
      Guard(v.pos, [&] {
        try {
          // An EInvalidGraphic is reworded to name the data file, and Guard then places it at the
          // value.
          persistent->ReadRecord(v.text, data);
        } catch (const EInvalidGraphic& e) {
          // What is wrong with the picture, named by the file that holds it.
          throw EReadError(QStringLiteral("the data file '%1': %2").arg(v.file, e.Message()));
        }
      });
      return;
    }
    // A reference waits in FFixups for Resolve; a cleared one stores a null pointer at once.
    if (IsComponentReference(prop.metaType())) {
      if (v.kind != ValueKind::Ident) Invalid(p, QStringLiteral("a component name"));
      if (cleared) {
        QObject* none = nullptr;
        return Store(object, prop, QVariant(type, &none), p);
      }
      FFixups.push_back(Fixup{object, prop, v.text, v.pos});
      return;
    }
    // The bits of all members are ORed together; with members worth 1 and 4, "[a, b]" gives 5.
    // "[]" gives 0. An unknown member lists every valid key in the message.
    if (prop.isFlagType()) {
      if (v.kind != ValueKind::Set) Invalid(p, QStringLiteral("a set"));
      const QMetaEnum e = prop.enumerator();
      int bits = 0;
      for (const QString& item : v.items) {
        const int bit = e.keyToValue(item.toLatin1().constData());
        if (bit < 0) Invalid(p, QStringLiteral("members of %1 (%2)").arg(QLatin1String(e.enumName()), KeysOf(e)));
        bits |= bit;
      }
      return Store(object, prop, QVariant(type, &bits), p);
    }
    // An enumeration takes exactly one of its key names, and the message lists them all.
    if (prop.isEnumType()) {
      const QMetaEnum e = prop.enumerator();
      const QString expected = QStringLiteral("one of %1 (%2)").arg(QLatin1String(e.enumName()), KeysOf(e));
      if (v.kind != ValueKind::Ident) Invalid(p, expected);
      bool ok = false;
      int value = e.keyToValue(v.text.toLatin1().constData(), &ok);
      if (!ok) Invalid(p, expected);
      return Store(object, prop, QVariant(type, &value), p);
    }
    switch (type.id()) {
      case QMetaType::Bool:
        // True and False compare without regard to case; Invalid never returns, so no case falls
        // into the next.
        if (v.kind == ValueKind::Ident && v.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
          return Store(object, prop, true, p);
        }
        if (v.kind == ValueKind::Ident && v.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
          return Store(object, prop, false, p);
        }
        Invalid(p, QStringLiteral("True or False"));
      case QMetaType::Int: {
        int value = 0;
        // Unsigned 32-bit values such as $80000000 + n (system colours) wrap as stored.
        if (v.kind == ValueKind::Integer && v.integer >= -0x80000000LL && v.integer <= 0xFFFFFFFFLL) {
          value = static_cast<int>(static_cast<std::uint32_t>(v.integer));
        } else if (v.kind != ValueKind::Ident || !IdentToInt(v.text, value)) {
          Invalid(p, QStringLiteral("an integer"));
        }
        // Bounds apply only when the path has a single part and the object is a control.
        const Extent extent = ExtentOf(object, prop, p);
        if (extent == Extent::Place && (value < -MaxControlPlace || value > MaxControlPlace)) Invalid(p, PlaceExpected());
        // A side is bounded only from above here.
        if (extent == Extent::Side && value > MaxControlSide) {
          Invalid(p, QStringLiteral("a size of at most %1 pixels").arg(MaxControlSide));
        }
        Store(object, prop, value, p);
        // The area is checked after the store, from Width and Height as they now read, so a
        // ClientWidth counts through the Width it produced.
        if (extent == Extent::Side) CheckArea(object, p);
        return;
      }
      case QMetaType::Double:
        // An integer is taken as a double for a floating-point property.
        if (v.kind == ValueKind::Integer) return Store(object, prop, static_cast<double>(v.integer), p);
        if (v.kind == ValueKind::Float) return Store(object, prop, v.real, p);
        Invalid(p, QStringLiteral("a number"));
      case QMetaType::QString:
        if (v.kind != ValueKind::String) Invalid(p, QStringLiteral("a string"));
        return Store(object, prop, v.text, p);
      case QMetaType::QStringList:
        if (v.kind != ValueKind::List) Invalid(p, QStringLiteral("a string list"));
        return Store(object, prop, v.items, p);
      default: break;
    }
    // Types that no case handles end here; such a property can only be set through its
    // sub-properties.
    Invalid(p, QStringLiteral("a sub-property (%1 cannot be set as a whole)").arg(QLatin1String(prop.name())));
  }

  static Extent ExtentOf(const QObject* object, const QMetaProperty& prop, const Property& p) {
    return p.path.size() == 1 ? ControlExtentOf(object, QLatin1String(prop.name())) : Extent::None;
  }
  static QString PlaceExpected() {
    return QStringLiteral("a place from %1 to %2 pixels").arg(-MaxControlPlace).arg(MaxControlPlace);
  }

  // The control's area as the size just set makes it: refused before anything is drawn at it.
  void CheckArea(const QObject* object, const Property& p) {
    static_assert(MaxControlArea == 4096LL * 4096, "the message names the bound as 4096 x 4096");
    const qint64 width = object->property("Width").toInt();
    const qint64 height = object->property("Height").toInt();
    // The product is taken in qint64 so large sides cannot overflow. Example: 5000 x 4000 =
    // 20,000,000 is more than 16,777,216 and is refused.
    if (width * height <= MaxControlArea) return;
    FFault.At(p.value.pos, QStringLiteral("invalid value %1 for property %2: %3 would be %4 x %5 pixels, more than the "
                                          "%6 (4096 x 4096) that one control may cover")
                               .arg(ValueName(p.value), p.path.join(QLatin1Char('.')), object->objectName())
                               .arg(width)
                               .arg(height)
                               .arg(MaxControlArea));
  }

  // Scans the root's methods from the last declared, so of slots whose names differ only by case
  // the last one wins. The first name that matches decides: a signature that does not fit is a
  // fault, not a reason to look further. binding.make gets the method's index and its name as
  // declared.
  QVariant BindHandler(const events::Binding& binding, const Value& v, const Property& p) {
    const QMetaObject* meta = FRoot->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
      const QMetaMethod m = meta->method(i);
      if (!IsHandlerSlot(m)) continue;
      if (QString::fromLatin1(m.name()).compare(v.text, Qt::CaseInsensitive) != 0) continue;
      if (!TakesHandlerArguments(m, binding)) {
        FFault.At(v.pos, QStringLiteral("handler %1 of %2 does not fit %3: it must take (%4)")
                             .arg(v.text, FRoot->ClassName(), p.path.join(QLatin1Char('.')),
                                  QString::fromLatin1(binding.parameterTypes.join(", "))));
      }
      if (!ReturnsHandlerResult(m, binding)) {
        FFault.At(v.pos, QStringLiteral("handler %1 of %2 does not fit %3: it must return %4")
                             .arg(v.text, FRoot->ClassName(), p.path.join(QLatin1Char('.')),
                                  QString::fromLatin1(binding.returnType)));
      }
      return binding.make(FRoot, i, QString::fromLatin1(m.name()));
    }
    FFault.At(v.pos, QStringLiteral("%1 has no handler %2").arg(FRoot->ClassName(), v.text));
  }

  QByteArray ReadFile(const Value& v) {
    // Only plain file names beside the description: never a path that leaves its folder.
    const QString& name = v.file;
    // "pic.bmp" is accepted, while "sub/pic.bmp", "..\pic.bmp", "." and ".." are refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String("..")) {
      FFault.At(v.pos, name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
                           ? QStringLiteral("'%1' names no data file: name the file beside the description").arg(name)
                                      : QStringLiteral("the data file '%1' is named with a folder: name it by its file "
                                                       "name alone, beside the description")
                                            .arg(name));
    }
    // The folder may be anyone's: a pipe there would wait for a writer for ever, a device or
    // a huge file would fill the memory. Only a plain file of bounded size is read.
    const QFileInfo info(FBaseDir + QLatin1Char('/') + name);
    // A missing file is left to open below, whose error string tells why.
    if (info.exists() && !info.isFile()) FFault.At(v.pos, QStringLiteral("the data file '%1' is not a regular file (a folder, a device or a pipe)").arg(name));
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
      FFault.At(v.pos, QStringLiteral("cannot read the data file '%1': %2").arg(name, file.errorString()));
    }
    const QString tooLarge = QStringLiteral("the data file '%1' is larger than the limit of %2 MiB").arg(name).arg(MaxDataFileSize >> 20);
    // The size is checked before reading, and the loop reads 64 KiB pieces only while the total is
    // within the limit, so at most the limit plus one piece is ever held. The check after the loop
    // catches a file that grew meanwhile.
    if (info.size() > MaxDataFileSize) FFault.At(v.pos, tooLarge);
    QByteArray data;  // a piece at a time, should the file grow meanwhile
    while (data.size() <= MaxDataFileSize) {
      const QByteArray piece = file.read(64 * 1024);
      if (piece.isEmpty()) break;
      data += piece;
    }
    if (data.size() > MaxDataFileSize) FFault.At(v.pos, tooLarge);
    return data;
  }

  void Resolve(const Fixup& f) {
    // The root's own name is checked first, without regard to case; any other name goes to the
    // root's FindComponent.
    TComponent* found = f.name.compare(FRoot->Name(), Qt::CaseInsensitive) == 0 ? FRoot : FRoot->FindComponent(f.name);
    if (!found) FFault.At(f.pos, QStringLiteral("component %1 not found").arg(f.name));
    const QMetaObject* pointee = f.property.metaType().metaObject();
    // The component found must inherit the class the property points to, or the reference is
    // refused.
    if (!found->metaObject()->inherits(pointee)) {
      FFault.At(f.pos, QStringLiteral("%1 is a %2, but property %3 needs a %4")
                           .arg(f.name, found->ClassName(), QLatin1String(f.property.name()),
                                QLatin1String(pointee->className())));
    }
    QObject* pointer = found;
    Guard(f.pos, [&] {
      // A setter that refuses the pointer is a fault placed at the reference's value.
      if (!f.property.write(f.target, QVariant(f.property.metaType(), &pointer))) {
        FFault.At(f.pos, QStringLiteral("property %1 cannot be set").arg(QLatin1String(f.property.name())));
      }
    });
  }

  TComponent* FRoot;
  const Fault& FFault;
  QString FBaseDir;
  std::vector<TComponent*> FLoaded;
  std::vector<Fixup> FFixups;
};

}  // namespace

namespace {
// Line and column of the character at index in text.
Position PositionAt(QStringView text, qsizetype index) {
  const QStringView before = text.left(index);
  const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
  return {static_cast<int>(before.count(QLatin1Char('\n'))) + 1, static_cast<int>(index - lineStart) + 1};
}

[[noreturn]] void TooLarge(const Fault& fault, Position pos) {
  fault.At(pos, QStringLiteral("the description is larger than the limit of %1 MiB").arg(MaxDescriptionSize >> 20));
}

// Offset of the first byte that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or -1.
qsizetype FirstInvalidUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char c = p[i];
    int length = 0;
    // low and high narrow the second byte. For E0 it must be A0 to BF (no overlong form) and for
    // ED 80 to 9F (no surrogate). F0 needs 90 to BF, and F4 needs 80 to 8F, which keeps the code
    // within U+10FFFF. C0, C1, F5 to FF and stray continuation bytes never start a sequence.
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // A sequence cut short by the end of the data gives its first byte's offset.
    if (i + 1 >= n || p[i + 1] < low || p[i + 1] > high) return i;
    for (int k = 2; k < length; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return -1;
}

// Line and column (in characters, as the reader counts them) of the byte at offset, all
// of whose preceding bytes are valid UTF-8.
Position PositionAtByte(QByteArrayView bytes, qsizetype offset) {
  const QByteArrayView before = bytes.first(offset);
  const qsizetype lineStart = before.lastIndexOf('\n') + 1;
  const int line = static_cast<int>(before.count('\n')) + 1;
  // The column counts the UTF-16 units of the decoded start of the line, so a character outside
  // the BMP counts as two, just as in the lexer.
  return {line, static_cast<int>(QString::fromUtf8(before.sliced(lineStart)).size()) + 1};
}
}  // namespace

// Strips one leading byte-order mark and refuses a text longer than MaxDescriptionSize, naming the
// place of the first character past the limit. It parses the whole text before loading, so a
// syntax fault leaves the root untouched.
void ReadComponentDescription(TComponent* root, const QString& text, const QString& sourceName,
                              const QString& baseDir) {
  const Fault fault(sourceName);
  QStringView view(text);
  if (view.startsWith(QChar(0xFEFF))) view = view.sliced(1);  // a byte-order mark
  if (view.size() > MaxDescriptionSize) TooLarge(fault, PositionAt(view, MaxDescriptionSize));
  // The text is copied only when a mark was cut off; otherwise the parser works on the caller's
  // string.
  const QString body = view.size() == text.size() ? text : view.toString();
  Parser parser(body, fault);
  const std::unique_ptr<Entry> tree = parser.ParseFile();
  Loader(root, fault, baseDir).Load(*tree);
}

namespace {
// Standard input, or a descriptor handed on by the shell (process substitution, /dev/stdin):
// such a text stands in no folder of the user's.
bool IsStreamName(const QString& path) {
  // "-" is standard input; paths under /dev/ and /proc/ count as streams too.
  return path == QLatin1String("-") || path.startsWith(QLatin1String("/dev/")) ||
         path.startsWith(QLatin1String("/proc/"));
}
}  // namespace

QString DescriptionSourceName(const QString& path) {
  if (path == QLatin1String("-")) return QStringLiteral("standard input");
  // A built-in resource has no path of use to anyone: its file name.
  if (path.startsWith(QLatin1Char(':'))) return QFileInfo(path).fileName();
  return path;
}

// A stream takes its data files from the current directory, and a file takes them from its own
// absolute folder.
QString DescriptionBaseDir(const QString& path) {
  if (IsStreamName(path)) return QDir::currentPath();
  return QFileInfo(path).absolutePath();
}

// Reports failure as false with a reason for the caller's message and does not decode. Standard
// input is opened on stdin without closing it afterwards.
bool ReadDescriptionBytes(const QString& path, QByteArray& bytes, QString& reason) {
  QFile file;
  if (path == QLatin1String("-")) {
    if (!file.open(stdin, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
      reason = file.errorString();
      return false;
    }
  } else {
    const QFileInfo info(path);
    if (!info.exists()) {
      reason = QStringLiteral("no such file");
      return false;
    }
    if (info.isDir()) {
      reason = QStringLiteral("a folder, not a file");
      return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
      reason = file.errorString();
      return false;
    }
  }
  // Never more than the limit and a little, a piece at a time: a file may be endless, and
  // asking for the whole limit at once would take that much memory for every file. A pipe
  // is read to its end: the text is read once, and everything works on that.
  bytes.clear();
  // The 3 extra bytes leave room for a UTF-8 byte-order mark, which DecodeDescription cuts before
  // applying the limit. Reading stops once past this, and DecodeDescription reports the size.
  while (bytes.size() <= MaxDescriptionSize + 3) {
    const QByteArray piece = file.read(64 * 1024);
    if (piece.isEmpty()) break;
    bytes += piece;
  }
  // A read error anywhere fails the whole read, even after some bytes arrived.
  if (file.error() != QFileDevice::NoError) {
    reason = file.errorString();
    return false;
  }
  return true;
}

// Cuts a UTF-8 byte-order mark, refuses a text that is too large and then requires well-formed
// UTF-8. A bad byte is named in hex with its line and column: a lone 0xFF byte gives "byte $FF".
QString DecodeDescription(const QByteArray& data, const QString& sourceName) {
  const Fault fault(sourceName);
  QByteArrayView bytes(data);
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  if (bytes.size() > MaxDescriptionSize) {
    // The place where the limit is crossed, counted on the valid part before it.
    QByteArrayView head = bytes.first(MaxDescriptionSize);
    // The place is counted only up to the first invalid byte, since PositionAtByte needs valid
    // UTF-8 before its offset; a sequence split by the cut at the limit is handled the same way.
    const qsizetype bad = FirstInvalidUtf8(head);
    if (bad >= 0) head = head.first(bad);
    TooLarge(fault, PositionAtByte(head, head.size()));
  }
  if (const qsizetype bad = FirstInvalidUtf8(bytes); bad >= 0) {
    const QString byte = QString::number(static_cast<unsigned char>(bytes[bad]), 16).toUpper();
    fault.At(PositionAtByte(bytes, bad), QStringLiteral("not valid UTF-8 text (byte $%1)").arg(byte));
  }
  // With ConvertInitialBom, a mark still at the start after the cut above is decoded as U+FEFF
  // rather than dropped.
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decode(bytes);
}

// A failed read gives an EReadError "name: reason" with no line or column.
TDescriptionSource ReadDescriptionSource(const QString& path) {
  TDescriptionSource source;
  source.name = DescriptionSourceName(path);
  source.baseDir = DescriptionBaseDir(path);
  QByteArray bytes;
  QString reason;
  if (!ReadDescriptionBytes(path, bytes, reason)) throw EReadError(QStringLiteral("%1: %2").arg(source.name, reason));
  source.text = DecodeDescription(bytes, source.name);
  return source;
}

namespace {
void CollectPlaces(const Entry& entry, TDescriptionPlaces& places) {
  // Entries are keyed by their lower-cased name so that lookups ignore case; the walk is depth
  // first.
  TDescriptionEntryPlaces& e = places.entries[entry.name.toLower()];
  e.name = entry.name;
  e.className = entry.className;
  e.place = {entry.pos.line, entry.pos.column};
  for (const Property& p : entry.properties) {
    const QString key = p.path.join(QLatin1Char('.')).toLower();
    e.properties.insert(key, {p.pos.line, p.pos.column});
    // Values are kept only for integers and names, as ValueName writes them.
    if (p.value.kind == ValueKind::Integer || p.value.kind == ValueKind::Ident) {
      e.values.insert(key, ValueName(p.value));
    }
  }
  for (const auto& child : entry.children) CollectPlaces(*child, places);
}
}  // namespace

void ReadComponentDescriptionFile(TComponent* root, const QString& path) {
  ReadComponentDescription(root, ReadDescriptionSource(path));
}

void ReadComponentDescription(TComponent* root, const TDescriptionSource& source) {
  ReadComponentDescription(root, source.text, source.name, source.baseDir);
}

// Only parses and creates no component, so the places can be had even for a text that would not
// load.
TDescriptionPlaces ReadDescriptionPlaces(const TDescriptionSource& source) {
  const Fault fault(source.name);
  QStringView text(source.text);
  if (text.startsWith(QChar(0xFEFF))) text = text.sliced(1);
  if (text.size() > MaxDescriptionSize) TooLarge(fault, PositionAt(text, MaxDescriptionSize));
  const QString body = text.toString();
  Parser parser(body, fault);
  const std::unique_ptr<Entry> tree = parser.ParseFile();
  TDescriptionPlaces places;
  places.rootName = tree->name.toLower();
  CollectPlaces(*tree, places);
  return places;
}

TDescriptionPlaces ReadDescriptionPlaces(const QString& path) { return ReadDescriptionPlaces(ReadDescriptionSource(path)); }

// ---- one value at a time

void ReadPropertyValue(TComponent* root, TComponent* component, const QString& path, const QString& value) {
  // A value set on its own uses the same parser and loader as a description, but its faults carry
  // no source, line or column.
  const Fault fault(QString(), false);
  Property p;
  // The path is split at dots like a description's property name: "Font.Size" gives two parts.
  p.path = path.split(QLatin1Char('.'));
  if (value.trimmed().isEmpty()) {
    p.value.kind = ValueKind::Ident;  // empty: a reference or handler cleared
  } else {
    Parser parser(value, fault);
    // The value must make up the whole text; anything after it is refused.
    p.value = parser.ParseLoneValue();
  }
  // Its file would be looked up beside no description.
  if (p.value.kind == ValueKind::Record) {
    fault.At(p.value.pos, QStringLiteral("a data record is kept as the description writes it: it cannot be set on its own"));
  }
  // The root serves for handler lookup and for references, and no base folder is given, since
  // records are refused above.
  Loader(root, fault, QString()).ApplyAlone(component, p);
}

// Walks the path as Apply does, but returns false where Apply would throw; it has no fallback for
// a non-visual component's Left and Top.
bool FindPublishedProperty(QObject* component, const QString& path, QObject*& object, QMetaProperty& property) {
  const QStringList parts = path.split(QLatin1Char('.'));
  QObject* at = component;
  for (int i = 0; i + 1 < parts.size(); ++i) {
    QMetaProperty sub;
    if (!FindProperty(at, parts[i], sub) || IsComponentReference(sub.metaType()) || !(at = ReadObjectProperty(at, sub))) return false;
  }
  if (!FindProperty(at, parts.last(), property)) return false;
  object = at;
  return true;
}

// Gives the integer range Write enforces for path. A dotted path is bounded only by int, a place
// lies within plus or minus MaxControlPlace, and a side is capped only from above. The Left and
// Top of a non-visual component count as a place, as in Apply's fallback.
std::pair<int, int> DescriptionIntegerBounds(const QObject* component, const QString& path) {
  Extent extent = Extent::None;
  QMetaProperty prop;
  if (path.contains(QLatin1Char('.'))) {
    extent = Extent::None;
  } else if (FindProperty(component, path, prop)) {
    extent = ControlExtentOf(component, QLatin1String(prop.name()));
  } else if (!component->inherits("TControl") && (path == QLatin1String("Left") || path == QLatin1String("Top"))) {
    extent = Extent::Place;  // a non-visual component's place in the form designer
  }
  switch (extent) {
    case Extent::Place: return {-MaxControlPlace, MaxControlPlace};
    case Extent::Side: return {std::numeric_limits<int>::min(), MaxControlSide};
    case Extent::None: break;
  }
  return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

QStringList FittingHandlers(const QObject* root, QMetaType eventType) {
  const events::Binding* binding = events::FindBinding(eventType);
  if (!binding) return {};
  // A name binds to the slot declared last with it, case aside: only that one counts.
  QStringList names;
  QSet<QString> seen;
  const QMetaObject* meta = root->metaObject();
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    const QMetaMethod m = meta->method(i);
    if (!IsHandlerSlot(m)) continue;
    const QString name = QString::fromLatin1(m.name());
    // seen holds lower-cased names, so a name that a later slot shadows is skipped even when it
    // alone would fit.
    if (seen.contains(name.toLower())) continue;
    seen.insert(name.toLower());
    // The scan runs backwards, so prepending gives the names in declaration order.
    if (TakesHandlerArguments(m, *binding) && ReturnsHandlerResult(m, *binding)) names.prepend(name);
  }
  return names;
}
