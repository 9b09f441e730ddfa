// Descriptions made to hurt the reader: deep, wide, long, wrongly encoded, or binding
// handlers to components that are not there. Each is refused with its place or read soundly,
// quickly, and without a crash.
#include "DamagedDescriptions.h"
#include "Reader.h"
#include "TestSupport.h"
#include "template.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {
QByteArray Nested(int panels) {
  QByteArray text = "object MainForm: TMainForm\n";
  for (int i = 1; i <= panels; ++i) text += "object P" + QByteArray::number(i) + ": TPanel\n";
  for (int i = 0; i <= panels; ++i) text += "end\n";
  return text;
}

QByteArray Siblings(int count, const char* className = "TLabel") {
  QByteArray text = "object MainForm: TMainForm\n";
  for (int i = 1; i <= count; ++i) text += "  object L" + QByteArray::number(i) + ": " + className + "\n  end\n";
  return text + "end\n";
}

QByteArray WithCaption(const QByteArray& value) {
  return "object MainForm: TMainForm\n  Caption = " + value + "\nend\n";
}

// The count is of characters between the quotes; the result is two bytes longer.
QByteArray Quoted(qsizetype characters) { return '\'' + QByteArray(characters, 'x') + '\''; }

// EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function that
// returns a value.
QByteArray RealDescription() {
  QFile file(TMainForm::DescriptionPath);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// A case expects either an error fragment, which must follow "MainForm.form, ", or a check run on
// the window that was read.
struct Hostile {
  const char* name;
  std::function<QByteArray()> text;
  const char* error;                         // fragment of the expected error, or nullptr
  std::function<void(TMainForm&)> check = {};  // the sound result, when there is no error
};

std::vector<Hostile> Cases() {
  // Copied into a local so that the lambdas below can capture the limit by value.
  const qsizetype string = MaxDescriptionString;
  return {
      {"nesting at the limit", [] { return Nested(MaxDescriptionDepth - 1); }, nullptr,
       [](TMainForm& form) {
         const QString deepest = QStringLiteral("P%1").arg(MaxDescriptionDepth - 1);
         auto* c = qobject_cast<TControl*>(form.FindComponent(deepest));
         ASSERT_NE(c, nullptr);
         int depth = 1;
         for (TControl* p = c; p != &form; p = p->Parent()) ++depth;
         EXPECT_EQ(depth, MaxDescriptionDepth);
         form.Show();
         ProcessEvents();
       }},
      {"nesting past the limit", [] { return Nested(MaxDescriptionDepth); }, "line 257, column 1: entries nested deeper than the limit of 256 levels"},
      {"20 000 nested panels", [] { return Nested(20000); }, "line 257, column 1: entries nested deeper than the limit"},
      {"20 000 siblings", [] { return Siblings(20000); }, nullptr,
       [](TMainForm& form) {
         EXPECT_EQ(form.ComponentCount(), 20000);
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
         // Each item is only a third of the limit, yet the case expects a refusal at the list's
         // opening parenthesis, so the limit applies to the list as a whole.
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
         EXPECT_EQ(form.Caption(), QStringLiteral("Setup"));
         EXPECT_NE(form.BoardImage1, nullptr);
       }},
      {"long name", [] { return "object MainForm: TMainForm\n  object P: T" + QByteArray(MaxDescriptionString, 'x') + "\n  end\nend\n"; },
       "line 2, column 13: a name longer than 255 characters"},
      {"error quoting many set members",
       [] {
         // A hundred thousand members make a value far too long to quote in full. The error must
         // still name it, and the check below keeps the message under 1000 characters.
         QByteArray set = "[akLeft";
         for (int i = 0; i < 100000; ++i) set += ", akNone";
         return WithCaption(set + "]");
       },
       "line 2, column 13: invalid value [akLeft, akNone, "},
      {"not UTF-8", [] { return WithCaption("'Caf\xE9'"); }, "line 2, column 17: not valid UTF-8 text (byte $E9)"},
      {"UTF-8 cut short at the end", [] { return WithCaption("'\xC3\xA9'") + "// \xE2\x82"; },
       "line 4, column 4: not valid UTF-8 text (byte $E2)"},
      {"overlong UTF-8", [] { return WithCaption("'\xC0\xAF'"); }, "line 2, column 14: not valid UTF-8 text (byte $C0)"},
      {"handlers without their components",
       [] { return QByteArray("object MainForm: TMainForm\n  OnCreate = PullRadioClick\n  OnClick = PullJumperClick\nend\n"); },
       nullptr,
       [](TMainForm& form) {
         // AfterConstruction and Click raise the bound handlers while the components they work on
         // are absent. The case passes if neither call crashes.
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
         // With no radio buttons to follow, the handler must leave the jumper's state as it was.
         form.PullJumper->OnClick()(form.PullJumper);
         EXPECT_EQ(form.PullJumper->JumperState(), before);
       }},
  };
}
}  // namespace

// Shares each case's name and text generator without its expectations. Each call builds the texts
// afresh from Cases().
std::vector<HostileText> HostileDescriptionTexts() {
  std::vector<HostileText> texts;
  for (const Hostile& h : Cases()) texts.push_back({h.name, h.text});
  return texts;
}

using HostileDescriptions = AppTest;

// For every case, the text replaces the copy's description before the form is built.
TEST_F(HostileDescriptions, EachIsRefusedWithItsPlaceOrReadSoundly) {
  for (const Hostile& h : Cases()) {
    AssetCopy assets;
    {
      QFile file(assets.DescriptionPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << h.name;
      file.write(h.text());
    }
    QElapsedTimer timer;
    timer.start();
    std::string error = "no error";
    // The check runs inside the try, while the window still exists. A throw from the check counts
    // as a refusal too.
    try {
      TMainForm form(nullptr, assets.DescriptionPath());
      if (h.check) h.check(form);
    } catch (const EReadError& e) {
      error = e.Message().toStdString();
    }
    // Holds for accepted cases as well, where the text is "no error".
    EXPECT_LT(error.size(), 1000u) << h.name << ": the message must fit a message box";
    if (h.error) {
      EXPECT_NE(error.find(std::string("MainForm.form, ") + h.error), std::string::npos) << h.name << "\n  got: " << error.substr(0, 300);
    } else {
      EXPECT_EQ(error, "no error") << h.name;
    }
    // Only a guard against a hang or a blow-up (a quadratic reading of the 20 000 entries
    // takes minutes): the reader's speed is measured in bench_reader, not here, where shared
    // machines and sanitizer builds make any tight figure flaky.
    EXPECT_LT(timer.elapsed(), 30000) << h.name << " did not finish in 30 s";
  }
}
