// The description reader: builds a tree of components from a human-readable text.
//
//   object MainForm: TMainForm          // the root entry names the form being filled
//     Caption = 'Setup'                 // strings in single quotes, '' for a quote,
//     Text = 'a'#13#10'b' + 'c'         //   #n for any character, + joins pieces
//     Color = clWhite                   // identifiers: enumerations, colours, booleans
//     Anchors = [akLeft, akTop]         // sets
//     Font.Height = -11                 // dotted sub-properties
//     Lines = ('one' 'two')             // string lists
//     Menu = MainMenu1                  // references to components, resolved at the end
//     OnCreate = FormCreate             // handlers: published slots of the root
//     Picture = TJPEGImage from 'board.jpg'   // a data record: graphic class and file
//     object Child: TSomeClass ... end  // children follow the properties
//   end
//
// Loading rules: each entry creates one component owned by the root and named by the
// entry; entries are processed depth-first in stored order (created, placed under the
// parent entry, given its properties in order, then its children); properties not stored
// keep their class defaults; references are resolved once the whole text has been read;
// handlers are bound by name to the root's published slots; then every component's
// Loaded runs. The root's own OnCreate is left to its creator.
//
// Any fault throws EReadError naming the source, line and column. A text from elsewhere may be
// hostile: nesting and sizes have limits far above any real description, so that no text can
// exhaust the stack or the memory, and reading takes time in proportion to the text's size.
#pragma once

#include "Component.h"

#include <QHash>
#include <QMetaProperty>
#include <QStringList>

#include <utility>

// Entries nested in each other, the root included.
constexpr int MaxDescriptionDepth = 256;
// Entries in the whole text, the root included: each costs a few KiB once built.
constexpr int MaxDescriptionEntries = 32768;
// The whole text: bytes of a file, characters of a text given as a string.
constexpr qsizetype MaxDescriptionSize = 32 * 1024 * 1024;
// One string value, its joined pieces included; a string list counts one more per line.
constexpr qsizetype MaxDescriptionString = 4 * 1024 * 1024;
// A data file named by a record (a photograph): only a plain file up to this size is read.
constexpr qint64 MaxDataFileSize = 64 * 1024 * 1024;
// A control's place and size as a description sets them (Left, Top, Width, Height,
// ClientWidth, ClientHeight). 16384 pixels is twice the side of an 8K screen, and the X window
// system keeps a window's place in 16 signed bits: a place within +-16384 and a side up to
// 16384 keep a control's last pixel (at most 16384 + 16384 - 1) within the 32767 it holds.
constexpr int MaxControlSide = 16384;
constexpr int MaxControlPlace = 16384;
// The pixels one control may cover. Some controls keep pictures of their own size (a
// highlight keeps three 32-bit images of its box, and draws each pixel of them): 4096 x 4096
// pixels are 64 MiB an image, and more than a 5K screen (5120 x 2880) shows at once. The real
// description's largest control, the main window, is 873 x 653.
constexpr qint64 MaxControlArea = 4096LL * 4096;

// Reads text into root. File records ("from 'name'") are looked up in baseDir.
void ReadComponentDescription(TComponent* root, const QString& text, const QString& sourceName,
                              const QString& baseDir);
// Reads the description file at path (a resource path such as ":/assets/TMAINFORM" works).
// The file is UTF-8 text, with or without a byte-order mark.
void ReadComponentDescriptionFile(TComponent* root, const QString& path);

// A description's text, read once, with the name its faults give it and the folder where
// its data records' files are looked up.
struct TDescriptionSource {
  QString text;
  QString name;
  QString baseDir;
};
// The name a description's faults give it: the path as given; "standard input" for "-"; the
// file name of a built-in resource.
QString DescriptionSourceName(const QString& path);
// The folder of the description's data files: its own, or the current folder for standard
// input ("-") and the shell's descriptor names (/dev/stdin, /dev/fd/N of a process
// substitution, /proc/...), which stand in no folder of the user's.
QString DescriptionBaseDir(const QString& path);
// Reads the bytes at path once, to their end or the size limit and a little; "-" is standard
// input. Pipes and FIFOs are read as they come. Returns false, with the reason alone (no
// path), when the file cannot be opened or read.
bool ReadDescriptionBytes(const QString& path, QByteArray& bytes, QString& reason);
// The text of bytes read from a description: checked to be UTF-8 within the size limit
// (faults name sourceName, line and column), a byte-order mark dropped.
QString DecodeDescription(const QByteArray& bytes, const QString& sourceName);
// Both: reads and decodes the description at path. A file that cannot be read throws
// EReadError "NAME: REASON".
TDescriptionSource ReadDescriptionSource(const QString& path);
// Reads a description read before into root.
void ReadComponentDescription(TComponent* root, const TDescriptionSource& source);

// Where the entries and properties of a description stand, for tools that report on what was
// loaded at the place in the text that made it.
struct TDescriptionPlace {
  int line = 0;
  int column = 0;
};
struct TDescriptionEntryPlaces {
  QString name;        // as written
  QString className;
  TDescriptionPlace place;  // the entry's 'object'
  // By property path as written, lower-cased ("font.height"): the property's name, and the
  // value as written for numbers and identifiers (references, handlers, enumerations).
  QHash<QString, TDescriptionPlace> properties;
  QHash<QString, QString> values;
};
struct TDescriptionPlaces {
  // By component name lower-cased, as the reader finds components.
  QHash<QString, TDescriptionEntryPlaces> entries;
  QString rootName;  // lower-cased
};
// Reads the description file at path as ReadComponentDescriptionFile does, up to its tree of
// entries, and returns their places without building anything. Throws EReadError as the
// reader does for a text it refuses before loading.
TDescriptionPlaces ReadDescriptionPlaces(const QString& path);
TDescriptionPlaces ReadDescriptionPlaces(const TDescriptionSource& source);

// ---- one value at a time, for a designer

// Sets the published property at path ("Caption", "Font.Height") of component, one of root's
// components or root itself, to value as a description writes it ("'it''s'", "clRed", "[akLeft]",
// "('one' 'two')", a component's or a handler's name), by the reader's rules: its conversions,
// bounds and messages, a reference found among root's components, a handler bound to root's
// published slots. An empty value clears a reference or a handler; a data record is refused.
// The component is not loading: its setters act as on an author's edit. Throws EReadError with
// the reader's message, which names no place.
void ReadPropertyValue(TComponent* root, TComponent* component, const QString& path,
                       const QString& value);
// The published property at path of component as the reader finds it (case aside, through
// sub-objects such as Font), and the object that holds it. False when there is none.
bool FindPublishedProperty(QObject* component, const QString& path, QObject*& object,
                           QMetaProperty& property);
// The least and greatest integer the reader takes for the property at path of component: a
// place within MaxControlPlace, a side up to MaxControlSide, any int otherwise.
std::pair<int, int> DescriptionIntegerBounds(const QObject* component, const QString& path);
// The names of root's published slots that the reader binds to an event of eventType, in
// declaration order; empty when eventType is no event.
QStringList FittingHandlers(const QObject* root, QMetaType eventType);
