// The damaged and hostile descriptions that the reader's tests use, shared with every other
// reader of descriptions (the guide author's tool) so that each meets all of them.
#pragma once

#include "Reader.h"
#include "TestSupport.h"
#include "template.h"

#include <QFile>

#include <functional>
#include <string>
#include <vector>

namespace description_cases {
inline QByteArray Nested(int panels) {
  QByteArray text = "object MainForm: TMainForm\n";
  for (int i = 1; i <= panels; ++i) text += "object P" + QByteArray::number(i) + ": TPanel\n";
  for (int i = 0; i <= panels; ++i) text += "end\n";
  return text;
}

inline QByteArray Siblings(int count, const char* className = "TLabel") {
  QByteArray text = "object MainForm: TMainForm\n";
  for (int i = 1; i <= count; ++i) text += "  object L" + QByteArray::number(i) + ": " + className + "\n  end\n";
  return text + "end\n";
}

inline QByteArray WithCaption(const QByteArray& value) {
  return "object MainForm: TMainForm\n  Caption = " + value + "\nend\n";
}

// The quotes are not counted: "string at the limit" expects a caption of exactly characters in
// length.
inline QByteArray Quoted(qsizetype characters) { return '\'' + QByteArray(characters, 'x') + '\''; }

// One control of class on the main window (inside a board image for a highlight), with
// properties one a line.
inline QByteArray OneControl(const char* className, const QByteArray& properties) {
  const bool onBoard = qstrcmp(className, "TBoardHighlight") == 0;
  const QByteArray indent = onBoard ? "    " : "  ";
  QByteArray text = "object MainForm: TMainForm\n";
  if (onBoard) text += "  object BoardImage1: TBoardImage\n";
  text += indent + "object C: " + className + "\n";
  for (const QByteArray& line : properties.split('\n')) text += indent + "  " + line + "\n";
  text += indent + "end\n";
  if (onBoard) text += "  end\n";
  return text + "end\n";
}

inline QByteArray RealDescription() {
  QFile file(TMainForm::DescriptionPath);
  // A file that cannot be opened marks the test failed and yields empty text.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

struct Hostile {
  const char* name;
  std::function<QByteArray()> text;
  const char* error;                         // fragment of the expected error, or nullptr
  std::function<void(TMainForm&)> check = {};  // the sound result, when there is no error
};

inline std::vector<Hostile> Cases() {
  const qsizetype string = MaxDescriptionString;
  // A case gives either an error fragment with its place, or nullptr and a check run on the loaded
  // window.
  return {
      {"nesting at the limit", [] { return Nested(MaxDescriptionDepth - 1); }, nullptr,
       [](TMainForm& form) {
         // With 256 levels, the deepest panel is P255; the walk below counts the main window as
         // level 1 and each panel on the way up as one more.
         const QString deepest = QStringLiteral("P%1").arg(MaxDescriptionDepth - 1);
         auto* c = qobject_cast<TControl*>(form.FindComponent(deepest));
         ASSERT_NE(c, nullptr);
         int depth = 1;
         for (TControl* p = c; p != &form; p = p->Parent()) ++depth;
         EXPECT_EQ(depth, MaxDescriptionDepth);
         // Showing and running the loop makes the whole nesting paint, not only load.
         form.Show();
         ProcessEvents();
       }},
      {"nesting past the limit", [] { return Nested(MaxDescriptionDepth); }, "line 257, column 1: entries nested deeper than the limit of 256 levels"},
      {"20 000 nested panels", [] { return Nested(20000); }, "line 257, column 1: entries nested deeper than the limit"},
      {"20 000 siblings", [] { return Siblings(20000); }, nullptr,
       [](TMainForm& form) {
         // The 20000 labels are owned by the window, which its own count leaves out.
         EXPECT_EQ(form.ComponentCount(), 20000);
         // Looking up "l20000" finds L20000, so names match whatever their case.
         ASSERT_NE(form.FindComponent(QStringLiteral("l20000")), nullptr);
         EXPECT_EQ(qobject_cast<TControl*>(form.FindComponent(QStringLiteral("L20000")))->Parent(), &form);
       }},
      {"entries past the limit", [] { return Siblings(MaxDescriptionEntries); },
       "line 65536, column 3: more entries than the limit of 32768"},
      {"5 000 sibling panels", [] { return Siblings(5000, "TPanel"); }, nullptr,
       [](TMainForm& form) { EXPECT_EQ(form.ControlCount(), 5000); }},
      {"string at the limit", [=] { return WithCaption(Quoted(string)); }, nullptr,
       [=](TMainForm& form) { EXPECT_EQ(form.Caption().size(), string); }},
      {"string past the limit", [=] { return WithCaption(Quoted(string + 1)); },
       "line 2, column 13: a string longer than the limit of 4 MiB"},
      {"joined pieces past the limit", [=] { return WithCaption(Quoted(string / 2) + " + " + Quoted(string / 2 + 1)); },
       "line 2, column 13: a string longer than the limit of 4 MiB"},
      {"character codes past the limit", [=] { return WithCaption(Quoted(string) + "#65"); },
       "line 2, column 13: a string longer than the limit of 4 MiB"},
      {"string list past the limit",
       [=] {
         const QByteArray third = Quoted(string / 3);
         return "object MainForm: TMainForm\n  object R: TRadioPanel\n    Lines = (" + third + ' ' + third + ' ' +
                third + ")\n  end\nend\n";
       },
       "line 3, column 13: a string longer than the limit of 4 MiB"},
      {"text past the size limit",
       [] { return "object MainForm: TMainForm\nend\n// " + QByteArray(MaxDescriptionSize, 'x'); },
       "line 3, column 33554402: the description is larger than the limit of 32 MiB"},
      {"byte-order mark", [] { return "\xEF\xBB\xBF" + RealDescription(); }, nullptr,
       [](TMainForm& form) {
         // The three leading bytes must be skipped: the caption and board image load as they would
         // without them.
         EXPECT_EQ(form.Caption(), QStringLiteral("Setup"));
         EXPECT_NE(form.BoardImage1, nullptr);
       }},
      {"long name", [] { return "object MainForm: TMainForm\n  object P: T" + QByteArray(MaxDescriptionString, 'x') + "\n  end\nend\n"; },
       "line 2, column 13: a name longer than 255 characters"},
      {"error quoting many set members",
       [] {
         // Only the start of the message is given, so the case holds whether the message quotes
         // all 100 001 members or shortens them; with the long-name case at the same column,
         // errors point at where the value begins.
         QByteArray set = "[akLeft";
         for (int i = 0; i < 100000; ++i) set += ", akNone";
         return WithCaption(set + "]");
       },
       "line 2, column 13: invalid value [akLeft, akNone, "},
      {"not UTF-8", [] { return WithCaption("'Caf\xE9'"); }, "line 2, column 17: not valid UTF-8 text (byte $E9)"},
      {"UTF-8 cut short at the end", [] { return WithCaption("'\xC3\xA9'") + "// \xE2\x82"; },
       "line 4, column 4: not valid UTF-8 text (byte $E2)"},
      {"overlong UTF-8", [] { return WithCaption("'\xC0\xAF'"); }, "line 2, column 14: not valid UTF-8 text (byte $C0)"},
      // Sizes no screen shows: refused where they are written, before anything is drawn at
      // them (a highlight keeps three images of its size).
      {"a highlight of 8000 x 8000 pixels", [] { return OneControl("TBoardHighlight", "Width = 8000\nHeight = 8000"); },
       "line 5, column 16: invalid value 8000 for property Height: C would be 8000 x 8000 pixels, more than the 16777216 "
       "(4096 x 4096) that one control may cover"},
      {"a highlight of 40000 x 40000 pixels", [] { return OneControl("TBoardHighlight", "Width = 40000\nHeight = 40000"); },
       "line 4, column 15: invalid value 40000 for property Width: a size of at most 16384 pixels expected"},
      {"a highlight as high as the limit", [] { return OneControl("TBoardHighlight", "Width = 2\nHeight = 16384"); }, nullptr,
       [](TMainForm& form) { EXPECT_EQ(qobject_cast<TControl*>(form.FindComponent(QStringLiteral("C")))->Height(), 16384); }},
      {"a panel of the largest area", [] { return OneControl("TPanel", "Width = 4096\nHeight = 4096"); }, nullptr,
       [](TMainForm& form) { EXPECT_EQ(qobject_cast<TControl*>(form.FindComponent(QStringLiteral("C")))->Width(), 4096); }},
      {"a panel one row past the largest area", [] { return OneControl("TPanel", "Width = 4096\nHeight = 4097"); },
       "line 4, column 14: invalid value 4097 for property Height: C would be 4096 x 4097 pixels"},
      {"a panel wider than the limit", [] { return OneControl("TPanel", "Height = 1\nWidth = 16385"); },
       "line 4, column 13: invalid value 16385 for property Width: a size of at most 16384 pixels expected"},
      {"a panel placed past the limit", [] { return OneControl("TPanel", "Left = -16384\nTop = 16385"); },
       "line 4, column 11: invalid value 16385 for property Top: a place from -16384 to 16384 pixels expected"},
      {"a panel placed past the limit on the left", [] { return OneControl("TPanel", "Top = 16384\nLeft = -16385"); },
       "line 4, column 12: invalid value -16385 for property Left: a place from -16384 to 16384 pixels expected"},
      {"a menu's designer place past the limit", [] { return OneControl("TMainMenu", "Left = -40000"); },
       "line 3, column 12: invalid value -40000 for property Left: a place from -16384 to 16384 pixels expected"},
      {"a window whose inside is past the limit", [] { return QByteArray("object MainForm: TMainForm\n  ClientHeight = 16385\nend\n"); },
       "line 2, column 18: invalid value 16385 for property ClientHeight: a size of at most 16384 pixels expected"},
      {"a window whose inside is wider than the limit", [] { return QByteArray("object MainForm: TMainForm\n  ClientWidth = 16385\nend\n"); },
       "line 2, column 17: invalid value 16385 for property ClientWidth: a size of at most 16384 pixels expected"},
      {"handlers without their components",
       [] { return QByteArray("object MainForm: TMainForm\n  OnCreate = PullRadioClick\n  OnClick = PullJumperClick\nend\n"); },
       nullptr,
       [](TMainForm& form) {
         // AfterConstruction raises OnCreate and Click raises OnClick, both bound to handlers
         // whose controls are absent; the case passes when both calls return.
         form.AfterConstruction();
         form.Click();
       }},
      {"jumper without its radio buttons",
       [] {
         return QByteArray(
             "object MainForm: TMainForm\n  OnCreate = PullRadioClick\n  object PullJumper: TThreeJumper\n"
             "    OnClick = PullJumperClick\n  end\nend\n");
       },
       nullptr,
       [](TMainForm& form) {
         form.AfterConstruction();
         ASSERT_NE(form.PullJumper, nullptr);
         const auto before = form.PullJumper->JumperState();
         // The bound handler alone, as the jumper's click raises it.
         ASSERT_TRUE(form.PullJumper->OnClick().Assigned());
         // Calling the handler directly skips the jumper's own Click, which would move the cap; an
         // unchanged state shows the handler alone does not move it.
         form.PullJumper->OnClick()(form.PullJumper);
         EXPECT_EQ(form.PullJumper->JumperState(), before);
       }},
  };
}

// Line and column (1-based) where needle starts in text.
inline std::string PlaceOf(const QString& text, const QString& needle) {
  const qsizetype at = text.indexOf(needle);
  // A needle that is not found marks the test failed; a place is still returned.
  EXPECT_GE(at, 0) << needle.toStdString();
  const QString before = text.left(at);
  const int line = static_cast<int>(before.count(QLatin1Char('\n'))) + 1;
  const int column = static_cast<int>(at - (before.lastIndexOf(QLatin1Char('\n')) + 1)) + 1;
  return QStringLiteral("line %1, column %2").arg(line).arg(column).toStdString();
}

struct Fault {
  const char* name;
  const char* find;      // text of the real description to change
  const char* replace;   // its replacement
  const char* at;        // where the reader must report the fault
  const char* message;   // what it must say
  std::function<QByteArray(QByteArray)> photo;  // damage to the photograph, if any
};

inline std::vector<Fault> Faults() {
  // The photograph cases leave find and replace empty so the description is unchanged; the
  // truncation keeps the first two thirds of the bytes, and "missing photograph" instead points
  // the description at a file name the copy does not hold.
  return {
      {"unknown component class", "PullJumper: TThreeJumper", "PullJumper: TFourJumper", "TFourJumper",
       "class TFourJumper not found", {}},
      {"unknown graphic class", "TJPEGImage from", "TGIFImage from", "TGIFImage from",
       "Unknown graphic class TGIFImage", {}},
      {"damaged entry", "    Top = 2\n", "    Top == 2\n", "= 2\n", "a value expected but '=' found", {}},
      {"unknown property", "      Title = '&USB", "      Titel = '&USB", "Titel", "TBoardHighlight has no property Titel", {}},
      {"unresolved reference", "RadioPanel = LEDPanel", "RadioPanel = LEDPanel2", "LEDPanel2",
       "component LEDPanel2 not found", {}},
      {"unknown handler", "OnClick = PullJumperClick", "OnClick = PullJumperClack", "PullJumperClack",
       "TMainForm has no handler PullJumperClack", {}},
      {"truncated photograph", "", "", "TJPEGImage from", "Premature end of JPEG file",
       [](QByteArray jpeg) { return jpeg.left(jpeg.size() * 2 / 3); }},
      {"damaged photograph", "", "", "TJPEGImage from", "Not a JPEG file",
       [](QByteArray jpeg) { return jpeg.replace(0, 4, "\x89PNG"); }},
      {"missing photograph", "from 'board.jpg'", "from 'boards.jpg'", "TJPEGImage from",
       "cannot read the data file 'boards.jpg'", {}},
  };
}
}  // namespace description_cases
