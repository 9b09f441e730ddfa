/*
 * Reads RTF bytes into a QTextDocument. ReadRtf clears the document and runs one RtfReader, which
 * scans the bytes once. Each brace group saves and restores a State, and control words are routed
 * by the group's destination: the font table, the colour table, skipped text or the body. Body
 * characters gather into a run that shares one character format, and the run goes to the
 * document's end when the format changes, a paragraph ends or reading finishes. The limits on
 * size, depth, paragraphs and runs abort the read with ERtfError, which reports the byte offset.
 */
#include "Rtf.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

// Code page 1252 from 0x80 to 0x9F; the rest of the upper half is Latin-1. Holes read as the
// replacement character.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Byte 0x85 reads entry 5 of the table. Bytes below 0x80 and from 0xA0 up come back as the same
// code unit.
char16_t FromCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return Cp1252High[byte - 0x80];
  return byte;
}

// More entries than any real document has; the rest are ignored rather than stored.
constexpr int MaxTableEntries = 4096;
// Characters past this count are dropped from a font table entry's name, and the rest of the entry
// still reads.
constexpr qsizetype MaxFontName = 255;

// Destinations whose text is never shown, besides those marked with \*.
const QSet<QByteArray>& SkippedDestinations() {
  // Built once on first use. A control word found here sends the rest of its group to Dest::Skip,
  // so nothing in it reaches the body or the tables.
  static const QSet<QByteArray> names = {
      "info",      "stylesheet", "pict",      "object",      "header",     "headerl",
      "headerr",   "headerf",    "footer",    "footerl",     "footerr",    "footerf",
      "footnote",  "fldinst",    "listtable", "listoverridetable",         "rsidtbl",
      "generator", "themedata",  "colorschememapping",       "datastore",  "latentstyles",
      "filetbl",   "revtbl",     "pntext",    "pntxta",      "pntxtb",     "bkmkstart",
      "bkmkend",   "nonshppict", "shp",       "shpinst",     "xmlnstbl",   "annotation",
      "atnid",     "atnauthor",  "comment",   "doccomm",     "keywords",   "title",
      "subject",   "author",     "operator",  "private"};
  return names;
}

// Where the characters of the current group go.
enum class Dest { Body, FontTable, ColorTable, Skip };

// What a group restores when it closes.
struct State {
  Dest dest = Dest::Body;
  int font = -1;  // -1: the default font
  // Half points, as \fs gives them: 24 is 12 pt.
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int color = -1;  // -1: the document's text colour
  int skipAfterUnicode = 1;
  Qt::Alignment align = Qt::AlignLeft;
};

struct FontEntry {
  QString name;
  QFont::StyleHint hint = QFont::AnyStyle;
};

// A one-shot reader: Read is called once and appends everything through FCursor, starting at the
// end of the document ReadRtf has just cleared.
class RtfReader {
 public:
  RtfReader(const QByteArray& rtf, QTextDocument& document)
      : FData(rtf), FCursor(&document) {}

  void Read();

 private:
  // at is the offset in FData of the byte that began the faulty construct.
  [[noreturn]] void Fail(const QString& what, qsizetype at) const {
    throw ERtfError(
        QStringLiteral("The rich text is damaged: %1 (at byte %2).").arg(what).arg(at));
  }

  void PushGroup(qsizetype at);
  bool PopGroup();  // true when the outermost group closed
  void ControlWord(const QByteArray& word, bool hasParam, int param, qsizetype at);
  void ControlSymbol(char symbol);
  void Text(char16_t c);
  void Paragraph(qsizetype at);
  void Flush();
  QTextCharFormat CurrentFormat() const;
  void CommitFont();
  void CommitColor();
  // Bytes of a \bin run are data, never text.
  void SkipBinary(int count, qsizetype at);

  // A reference member: the caller's array must outlive the reader.
  const QByteArray& FData;
  qsizetype FPos = 0;
  QTextCursor FCursor;

  // One saved State per open group, so its size is the nesting depth. It is empty again once the
  // outermost group closes.
  std::vector<State> FStack;
  State FState;
  int FDefaultFont = 0;
  int FSkip = 0;  // characters still to skip after \u
  // Starts at 1 because an empty document already holds one block.
  int FParagraphs = 1;
  int FRuns = 0;

  // Text not yet inserted, all in FRunFormat. FFormatDirty starts true so that the first character
  // computes a format.
  QString FRun;
  QTextCharFormat FRunFormat;
  bool FFormatDirty = true;

  // Keyed by the \f number. FFontId and FFontEntry hold the entry being read until its ';' or its
  // group's end.
  QHash<int, FontEntry> FFonts;
  int FFontId = 0;
  FontEntry FFontEntry;

  // Indexed by \cf number in table order. nullopt marks an entry that gave no components.
  std::vector<std::optional<QColor>> FColors;
  int FRed = 0, FGreen = 0, FBlue = 0;
  bool FColorGiven = false;
};

// The new group goes on with a copy of the enclosing state, which is pushed to be restored at its
// '}'.
void RtfReader::PushGroup(qsizetype at) {
  if (static_cast<int>(FStack.size()) >= MaxRtfDepth) {
    Fail(QStringLiteral("groups nested deeper than %1 levels").arg(MaxRtfDepth), at);
  }
  FStack.push_back(FState);
  FSkip = 0;
}

// Restoring may bring back another font, size or colour, so the format must be computed again.
// Read stops when this returns true.
bool RtfReader::PopGroup() {
  // A font entry without its closing semicolon still counts.
  if (FState.dest == Dest::FontTable && !FFontEntry.name.isEmpty()) CommitFont();
  FState = FStack.back();
  FStack.pop_back();
  FFormatDirty = true;
  FSkip = 0;
  return FStack.empty();
}

// Uses the group's font, or the \deff font when the group names none. \fs21 gives 10.5 pt. An auto
// or out-of-range colour index leaves the foreground unset, so the document's colour shows.
QTextCharFormat RtfReader::CurrentFormat() const {
  QTextCharFormat format;
  const auto font = FFonts.constFind(FState.font >= 0 ? FState.font : FDefaultFont);
  if (font != FFonts.constEnd() && !font->name.isEmpty()) {
    format.setFontFamilies(QStringList{font->name});
    // A face the machine lacks falls back to one of the same kind.
    format.setFontStyleHint(font->hint);
  }
  format.setFontPointSize(FState.halfPoints / 2.0);
  format.setFontWeight(FState.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(FState.italic);
  format.setFontUnderline(FState.underline);
  format.setFontStrikeOut(FState.strike);
  if (FState.color >= 0 && FState.color < static_cast<int>(FColors.size()) &&
      FColors[FState.color]) {
    format.setForeground(*FColors[FState.color]);
  }
  return format;
}

void RtfReader::Flush() {
  if (FRun.isEmpty()) return;
  if (++FRuns > MaxRtfRuns) {
    Fail(QStringLiteral("more changes of format than the limit of %1").arg(MaxRtfRuns), FPos);
  }
  // Lone surrogates from \u would make the text invalid.
  for (qsizetype i = 0; i < FRun.size(); ++i) {
    const QChar c = FRun[i];
    if (c.isHighSurrogate() && i + 1 < FRun.size() && FRun[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      FRun[i] = QChar::ReplacementCharacter;
    }
  }
  FCursor.insertText(FRun, FRunFormat);
  FRun.clear();
}

// In the font table, characters build the font's name and ';' ends the entry. In the colour table,
// only ';' matters.
void RtfReader::Text(char16_t c) {
  switch (FState.dest) {
    case Dest::Skip: return;
    case Dest::FontTable:
      if (c == u';') {
        CommitFont();
      } else if (FFontEntry.name.size() < MaxFontName) {
        FFontEntry.name.append(QChar(c));
      }
      return;
    case Dest::ColorTable:
      if (c == u';') CommitColor();
      return;
    case Dest::Body: break;
  }
  // Characters that would change the document's structure, and controls, are not text.
  if (c == 0xFDD0 || c == 0xFDD1 || c == QChar::ParagraphSeparator ||
      c == QChar::ObjectReplacementCharacter || c == 0xFFFE || c == 0xFFFF) {
    c = QChar::ReplacementCharacter;
  } else if (c < 0x20 && c != u'\t') {
    return;
  }
  // Computed only when a character arrives. If nothing changed, for example \b\b0, the run goes on
  // and no new run is counted.
  if (FFormatDirty) {
    const QTextCharFormat format = CurrentFormat();
    if (format != FRunFormat) {
      Flush();
      FRunFormat = format;
    }
    FFormatDirty = false;
  }
  FRun.append(QChar(c));
}

// The block format is set before the new block is inserted, so the paragraph that \par ends takes
// the alignment in force at \par.
void RtfReader::Paragraph(qsizetype at) {
  if (FState.dest != Dest::Body) return;
  if (++FParagraphs > MaxRtfParagraphs) {
    Fail(QStringLiteral("more paragraphs than the limit of %1").arg(MaxRtfParagraphs), at);
  }
  Flush();
  QTextBlockFormat block;
  block.setAlignment(FState.align);
  FCursor.setBlockFormat(block);
  // The new paragraph's own format gives an empty line its height.
  FCursor.insertBlock(block, CurrentFormat());
}

// Once the table holds 4096 ids, new ids are ignored but existing ids may still be replaced. An
// empty name is stored, and CurrentFormat ignores it.
void RtfReader::CommitFont() {
  QString name = FFontEntry.name.trimmed();
  if (FFonts.size() < MaxTableEntries || FFonts.contains(FFontId)) {
    FFonts.insert(FFontId, {name, FFontEntry.hint});
  }
  FFontEntry = {};
  FFormatDirty = true;
}

// "\colortbl;\red255\green0\blue0;" gives entry 0 as auto and entry 1 as red, so \cf1 shows red.
// The components reset for the next entry.
void RtfReader::CommitColor() {
  if (static_cast<int>(FColors.size()) < MaxTableEntries) {
    if (FColorGiven) {
      FColors.emplace_back(QColor(FRed, FGreen, FBlue));
    } else {
      FColors.emplace_back(std::nullopt);  // "auto": the document's text colour
    }
  }
  FRed = FGreen = FBlue = 0;
  FColorGiven = false;
  FFormatDirty = true;
}

// A count beyond the remaining bytes fails instead of moving past the end of the data.
void RtfReader::SkipBinary(int count, qsizetype at) {
  if (count <= 0) return;
  if (count > FData.size() - FPos) Fail(QStringLiteral("binary data runs past the end"), at);
  FPos += count;
}

// Escaped braces and backslashes become literal text.
void RtfReader::ControlSymbol(char symbol) {
  switch (symbol) {
    case '\\':
    case '{':
    case '}': Text(static_cast<char16_t>(symbol)); break;
    case '~': Text(0x00A0); break;  // non-breaking space
    case '-': Text(0x00AD); break;  // optional hyphen
    case '_': Text(0x2011); break;  // non-breaking hyphen
    case '*': break;                // handled by the caller
    default: break;                 // \: \| and the like carry nothing to show
  }
}

void RtfReader::ControlWord(const QByteArray& word, bool hasParam, int param, qsizetype at) {
  // Checked before the Skip test: its data must be stepped over in every destination, or its bytes
  // would be parsed as RTF.
  if (word == "bin") {
    SkipBinary(hasParam ? param : 0, at);
    return;
  }
  if (FState.dest == Dest::Skip) return;
  if (word == "fonttbl") {
    FState.dest = Dest::FontTable;
    return;
  }
  if (word == "colortbl") {
    FState.dest = Dest::ColorTable;
    return;
  }
  if (SkippedDestinations().contains(word)) {
    FState.dest = Dest::Skip;
    return;
  }
  if (FState.dest == Dest::FontTable) {
    if (word == "f") {
      FFontId = param;
      FFontEntry = {};
    } else if (word == "fswiss") {
      FFontEntry.hint = QFont::SansSerif;
    } else if (word == "froman") {
      FFontEntry.hint = QFont::Serif;
    } else if (word == "fmodern") {
      FFontEntry.hint = QFont::Monospace;
    } else if (word == "fscript") {
      FFontEntry.hint = QFont::Cursive;
    } else if (word == "fdecor") {
      FFontEntry.hint = QFont::Decorative;
    }
    return;
  }
  if (FState.dest == Dest::ColorTable) {
    // \red300 gives 255, and a bare \red gives 0.
    const int value = std::clamp(param, 0, 255);
    if (word == "red") {
      FRed = value;
      FColorGiven = true;
    } else if (word == "green") {
      FGreen = value;
      FColorGiven = true;
    } else if (word == "blue") {
      FBlue = value;
      FColorGiven = true;
    }
    return;
  }

  // Body text. A toggle without a parameter (or any but 0) switches it on.
  const bool on = !hasParam || param != 0;
  // Each of these ends the current paragraph.
  if (word == "par" || word == "page" || word == "sect" || word == "row") {
    Paragraph(at);
  } else if (word == "line") {
    Text(QChar::LineSeparator);
  } else if (word == "tab" || word == "cell") {
    Text(u'\t');
  } else if (word == "u") {
    // A signed 16-bit unit; the characters after it are the fallback for older readers.
    int unit = param < 0 ? param + 65536 : param;
    Text(unit >= 0 && unit <= 0xFFFF ? static_cast<char16_t>(unit) : char16_t(0xFFFD));
    // Set after the character, so the next N characters, escapes or control words are dropped as
    // the fallback.
    FSkip = FState.skipAfterUnicode;
  } else if (word == "uc") {
    FState.skipAfterUnicode = std::clamp(param, 0, 255);
  } else if (word == "deff") {
    FDefaultFont = param;
    FFormatDirty = true;
  } else if (word == "f") {
    FState.font = param;
    FFormatDirty = true;
  } else if (word == "fs") {
    // Half points; nothing smaller than a point or larger than the window system draws.
    FState.halfPoints = hasParam && param > 0 ? std::clamp(param, 2, 3276) : 24;
    FFormatDirty = true;
  } else if (word == "b") {
    FState.bold = on;
    FFormatDirty = true;
  } else if (word == "i") {
    FState.italic = on;
    FFormatDirty = true;
  } else if (word == "ul") {
    FState.underline = on;
    FFormatDirty = true;
  } else if (word == "ulnone") {
    FState.underline = false;
    FFormatDirty = true;
  } else if (word == "strike") {
    FState.strike = on;
    FFormatDirty = true;
  } else if (word == "cf") {
    FState.color = param;
    FFormatDirty = true;
  } else if (word == "plain") {
    const State kept = FState;
    FState = State{};
    FState.dest = kept.dest;
    FState.skipAfterUnicode = kept.skipAfterUnicode;
    FState.align = kept.align;
    FFormatDirty = true;
  } else if (word == "pard") {
    FState.align = Qt::AlignLeft;
  } else if (word == "ql") {
    FState.align = Qt::AlignLeft;
  } else if (word == "qc") {
    FState.align = Qt::AlignHCenter;
  } else if (word == "qr") {
    FState.align = Qt::AlignRight;
  } else if (word == "qj") {
    FState.align = Qt::AlignJustify;
  } else if (word == "emdash") {
    Text(0x2014);
  } else if (word == "endash") {
    Text(0x2013);
  } else if (word == "bullet") {
    Text(0x2022);
  } else if (word == "lquote") {
    Text(0x2018);
  } else if (word == "rquote") {
    Text(0x2019);
  } else if (word == "ldblquote") {
    Text(0x201C);
  } else if (word == "rdblquote") {
    Text(0x201D);
  } else if (word == "emspace") {
    Text(0x2003);
  } else if (word == "enspace") {
    Text(0x2002);
  } else if (word == "qmspace") {
    Text(0x2005);
  } else if (word == "zwj") {
    Text(0x200D);
  } else if (word == "zwnj") {
    Text(0x200C);
  }
  // Anything else (\rtf, \ansi, \ansicpg, \deflang, \viewkind, ...) changes nothing shown.
}

// Returns -1 for anything but a hexadecimal digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Fails before scanning on oversize input or a missing "{\rtf" start. The loop then ends at the
// data's end or when the outermost group closes, and bytes after that are ignored.
void RtfReader::Read() {
  if (FData.size() > MaxRtfSize) {
    throw ERtfError(QStringLiteral("The rich text is larger than the limit of %1 MiB.")
                        .arg(MaxRtfSize >> 20));
  }
  if (!FData.startsWith("{\\rtf")) {
    throw ERtfError(QStringLiteral("The text is not rich text: it does not begin with {\\rtf."));
  }
  const qsizetype size = FData.size();
  const char* data = FData.constData();
  bool closed = false;
  while (FPos < size && !closed) {
    const qsizetype at = FPos;
    const char c = data[FPos++];
    if (c == '{') {
      PushGroup(at);
      continue;
    }
    if (c == '}') {
      if (FStack.empty()) Fail(QStringLiteral("a group closes that was never opened"), at);
      closed = PopGroup();
      continue;
    }
    // Raw line breaks are layout only. A backslash before a line break ends a paragraph, as
    // handled below.
    if (c == '\r' || c == '\n') continue;  // line breaks in the file are not text
    if (c != '\\') {
      // A pending fallback consumes one byte of plain text.
      if (FSkip > 0) {
        --FSkip;
      } else {
        Text(FromCp1252(static_cast<unsigned char>(c)));
      }
      continue;
    }
    if (FPos >= size) Fail(QStringLiteral("a backslash at the end"), at);
    const char next = data[FPos];
    if (next == '\'') {
      // Each digit is checked against the size first. \'e9 gives byte 0xE9.
      const int high = FPos + 1 < size ? HexDigit(data[FPos + 1]) : -1;
      const int low = FPos + 2 < size ? HexDigit(data[FPos + 2]) : -1;
      if (high < 0 || low < 0) Fail(QStringLiteral("\\' not followed by two hex digits"), at);
      FPos += 3;
      if (FSkip > 0) {
        --FSkip;
      } else {
        Text(FromCp1252(static_cast<unsigned char>(high * 16 + low)));
      }
      continue;
    }
    if (!IsLetter(next)) {
      ++FPos;
      // A backslash and a line break act as \par.
      if (next == '\r' || next == '\n') {
        if (FSkip > 0) {
          --FSkip;
        } else {
          Paragraph(at);
        }
      } else if (next == '*') {
        // An ignorable destination: none of those this reader knows is worth showing.
        FState.dest = Dest::Skip;
      } else if (FSkip > 0) {
        --FSkip;
      } else {
        ControlSymbol(next);
      }
      continue;
    }
    qsizetype wordEnd = FPos;
    while (wordEnd < size && IsLetter(data[wordEnd])) ++wordEnd;
    // All letters are consumed, but at most 32 bytes are kept for comparison.
    const QByteArray word = FData.mid(FPos, std::min<qsizetype>(wordEnd - FPos, 32));
    FPos = wordEnd;
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    // A minus sign counts only when a digit follows it.
    if (FPos + 1 < size && data[FPos] == '-' && IsDigit(data[FPos + 1])) {
      negative = true;
      ++FPos;
    }
    while (FPos < size && IsDigit(data[FPos])) {
      hasParam = true;
      // Saturates: an absurd number is as good as the largest.
      param = std::min<long long>(param * 10 + (data[FPos] - '0'), 1LL << 31);
      ++FPos;
    }
    // A single space ends the word and is not text.
    if (FPos < size && data[FPos] == ' ') ++FPos;  // the delimiter belongs to the word
    const int value = static_cast<int>(std::clamp<long long>(negative ? -param : param,
                                                             INT32_MIN + 1, INT32_MAX));
    // A skipped control word counts as one fallback character. \bin still runs so that its data is
    // skipped.
    if (FSkip > 0 && word != "bin") {
      --FSkip;
      continue;
    }
    ControlWord(word, hasParam, value, at);
  }
  // Reaching the end with groups still open fails and reports how many.
  if (!closed) {
    Fail(QStringLiteral("%1 group(s) not closed at the end").arg(FStack.size()), size);
  }
  // Writes the last run and gives the last paragraph the alignment in force at the end.
  Flush();
  QTextBlockFormat block;
  block.setAlignment(FState.align);
  FCursor.setBlockFormat(block);
}

}  // namespace

// Undo is switched off while reading, and the previous setting returns in EndEdit's destructor,
// which also ends the edit block even when Read throws.
void ReadRtf(const QByteArray& rtf, QTextDocument& document) {
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  document.clear();
  RtfReader reader(rtf, document);
  struct EndEdit {
    QTextDocument& document;
    bool undo;
    QTextCursor cursor;
    ~EndEdit() {
      cursor.endEditBlock();
      document.setUndoRedoEnabled(undo);
    }
  } edit{document, undo, QTextCursor(&document)};
  // Groups every insertion of the read into one edit block.
  edit.cursor.beginEditBlock();
  reader.Read();
}
