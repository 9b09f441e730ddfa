// The rich-text reader: the help document renders with its fonts, colours, sizes and
// paragraphs; damaged or hostile input gives a clear error or a sane document, with no Qt
// warning; the rich-text view keeps its document when a damaged one is loaded.
#include "Forms.h"
#include "RichEdit.h"
#include "Rtf.h"
#include "TestSupport.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The help window's document for this product, joined as the supporter joins it.
QByteArray HelpDocument() {
  // Pieces are joined with nothing between them; the "\r\n" pieces are source line breaks, which
  // RTF does not treat as text, so paragraphs come only from \par. \fs32 and \fs24 are
  // half-points, giving 16 and 12 points, and \cf0 to \cf3 pick the colour table's four entries in
  // order.
  const char* pieces[] = {
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
      "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
      "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0",
      "\r\n",
      "{\\b ",
      "Quorvel",
      " ",
      "QX-8840",
      " Series",
      " Settings Program}\\par\\par\\fs24",
      "\r\n",
      "This program will help you configure the option jumpers and settings associated with "
      "this product. You should have the product in-hand when first using this "
      "program.\\par\\par",
      "\r\n",
      "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
      "switches.\\par\\par",
      "\r\n",
      "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
      "standard and optional features of the product family.\\par\\par",
      "\r\n",
      "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
      "actually controlling the hardware device. Run this settings program again once the card "
      "is installed. ",
      "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, "
      "then perform the {\\cf3 calibration circles}.\\par\\par",
      "\r\n",
      "Mouse over the highlight circles to see configuration or information popups for {\\cf1 "
      "setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its "
      "popup remain on-screen. ",
      "You can have all or as many of these popups onscreen at the same time as you "
      "desire.\\par\\par",
      "\r\n",
      "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
      "configuration options for each port are handled identically; ",
      "this program only shows the setup once, but you need to perform this setup for each "
      "group of options on your device.\\par\\par",
      "\r\n",
      "}"};
  QByteArray rtf;
  for (const char* piece : pieces) rtf += piece;
  return rtf;
}

// Collects every Qt message while it lives.
class QtMessages {
 public:
  // qInstallMessageHandler takes a plain function pointer, so the lambda may not capture; it
  // reaches the collector through the function-static Current instead.
  QtMessages() {
    Current() = this;
    FPrevious = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                          const QString& text) { Current()->FTexts << text; });
  }
  // Restores the handler that was installed before, then clears Current.
  ~QtMessages() {
    qInstallMessageHandler(FPrevious);
    Current() = nullptr;
  }
  QString Joined() const { return FTexts.join(QLatin1Char('\n')); }

 private:
  static QtMessages*& Current() {
    static QtMessages* current = nullptr;
    return current;
  }
  QStringList FTexts;
  QtMessageHandler FPrevious = nullptr;
};

// The format of the stretch of text that is `needle` exactly, else of the first that holds
// it whole; a needle cut in two by a format change has none.
std::optional<QTextCharFormat> FormatOf(const QTextDocument& document, const QString& needle) {
  // The first pass looks for a fragment whose text is exactly the needle, the second for one that
  // contains it. The exact pass matters: "features" is also inside the grey text of the
  // blue-circles paragraph, which the containment pass would find first; the exact pass finds the
  // blue run.
  for (const bool exact : {true, false}) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString text = it.fragment().text();
        if (exact ? text == needle : text.contains(needle)) return it.fragment().charFormat();
      }
    }
  }
  return std::nullopt;
}

// Every block is listed, empty ones included.
QStringList Paragraphs(const QTextDocument& document) {
  QStringList paragraphs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    paragraphs << block.text();
  }
  return paragraphs;
}

// Gives r/g/b numbers, so a colour mismatch reads as numbers rather than as raw bytes.
std::string Describe(const QColor& color) {
  return QStringLiteral("%1/%2/%3").arg(color.red()).arg(color.green()).arg(color.blue())
      .toStdString();
}

}  // namespace

using RtfTest = AppTest;

TEST_F(RtfTest, TheHelpDocumentRendersItsTitleColoursSizesAndParagraphs) {
  // Must outlive the read so that any Qt warning it causes is caught; the last line of this test
  // expects none.
  QtMessages messages;
  QTextDocument document;
  ReadRtf(HelpDocument(), document);

  const QString title = QStringLiteral("Quorvel QX-8840 Series Settings Program");
  const QString body1 = QStringLiteral(
      "This program will help you configure the option jumpers and settings associated with "
      "this product. You should have the product in-hand when first using this program.");
  const QString note = QStringLiteral(
      "Note: Make sure to set the jumpers for each option group \u2014 the configuration options "
      "for each port are handled identically; this program only shows the setup once, but you "
      "need to perform this setup for each group of options on your device.");
  // Seven "\par\par" pairs make 14 paragraph breaks and so 15 blocks: text at even indices 0 to
  // 12, empty blocks at the odd indices, and an empty trailing block at 14.
  const QStringList paragraphs = Paragraphs(document);
  ASSERT_EQ(paragraphs.size(), 15) << paragraphs.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(paragraphs[0], title);
  EXPECT_EQ(paragraphs[2], body1);
  EXPECT_TRUE(paragraphs[4].startsWith(QStringLiteral("Yellow circles provide information")));
  EXPECT_TRUE(paragraphs[6].startsWith(QStringLiteral("Blue circles are informational")));
  // The "installed. " and "Repeat" pieces join into one paragraph, because no \par separates them.
  EXPECT_TRUE(paragraphs[8].contains(QStringLiteral("once the card is installed. Repeat the")));
  EXPECT_TRUE(paragraphs[10].contains(QStringLiteral("remain on-screen. You can have")));
  EXPECT_EQ(paragraphs[12], note);
  for (const int empty : {1, 3, 5, 7, 9, 11, 13, 14}) {
    EXPECT_EQ(paragraphs[empty], QString()) << "paragraph " << empty;
  }
  // The tables are read, not shown.
  for (const char* leak : {"Verdana", "fonttbl", "colortbl", "red64", "\\", "{", "}"}) {
    // Neither table contents nor RTF syntax may reach the plain text.
    EXPECT_FALSE(document.toPlainText().contains(QLatin1String(leak))) << leak;
  }

  struct Expect {
    const char* text;
    bool bold;
    double points;
    QColor color;
  };
  // These are the colour table's entries 0 to 3; text outside a \cf group keeps entry 0, the grey.
  const QColor gray(64, 64, 64), yellow(255, 255, 64), blue(64, 64, 255), red(255, 64, 64);
  const Expect expected[] = {
      {"Quorvel QX-8840 Series Settings Program", true, 16, gray},
      {"This program will help you", false, 12, gray},
      {"Yellow circles", true, 12, yellow},
      {" provide information on configuring", false, 12, gray},
      {"Blue circles", true, 12, blue},
      {"Red circles", true, 12, red},
      {"setup circles", false, 12, yellow},
      {"calibration circles", false, 12, red},
      {"features", false, 12, blue},
      {"Note:", true, 16, gray},
      {" Make sure to set the jumpers", false, 12, gray},
  };
  for (const Expect& e : expected) {
    const auto format = FormatOf(document, QString::fromUtf8(e.text));
    ASSERT_TRUE(format) << e.text << ": not one stretch of text";
    EXPECT_EQ(format->fontWeight() == QFont::Bold, e.bold) << e.text;
    EXPECT_EQ(format->fontPointSize(), e.points) << e.text;
    EXPECT_EQ(format->foreground().color(), e.color)
        << e.text << ": " << Describe(format->foreground().color());
    // Checks the family the format records from \f0, independent of which face the machine
    // actually draws.
    EXPECT_EQ(format->fontFamilies().toStringList().value(0), QStringLiteral("Verdana"))
        << e.text;
    // The face the machine draws: Verdana or a sans-serif stand-in, never nothing.
    EXPECT_FALSE(QFontInfo(format->font()).family().isEmpty()) << e.text;
  }
  EXPECT_EQ(messages.Joined(), QString());
}

TEST_F(RtfTest, DamagedOrHostileInputGivesAClearErrorOrASaneDocument) {
  struct Case {
    const char* name;
    QByteArray rtf;
    const char* error;  // part of the message; nullptr: the document reads as `text`
    QString text;
  };
  // deep300 opens 301 groups and never closes them, yet it must fail on depth, not on unclosed
  // groups. deep256 reaches exactly 256 levels (the outer group plus 255) and reads as "x";
  // deep257 goes one level deeper.
  const QByteArray deep300 = "{\\rtf1 " + QByteArray(300, '{');
  const QByteArray deep256 = "{\\rtf1 " + QByteArray(255, '{') + "x" + QByteArray(256, '}');
  const QByteArray deep257 = "{\\rtf1 " + QByteArray(256, '{') + "x" + QByteArray(257, '}');
  // Holds MaxRtfSize bytes of text plus the wrapper, so the whole input is over the size limit.
  const QByteArray oversized = "{\\rtf1 " + QByteArray(MaxRtfSize, 'a') + "}";
  QByteArray manyParagraphs = "{\\rtf1 ";
  // n \par make n + 1 paragraphs: MaxRtfParagraphs breaks give one block too many, while
  // MaxRtfParagraphs - 1 breaks give exactly MaxRtfParagraphs blocks, whose raw text is that many
  // minus one separators.
  for (int i = 0; i < MaxRtfParagraphs; ++i) manyParagraphs += "\\par ";
  manyParagraphs += "}";
  QByteArray paragraphsAtLimit = "{\\rtf1 ";
  for (int i = 0; i < MaxRtfParagraphs - 1; ++i) paragraphsAtLimit += "\\par ";
  paragraphsAtLimit += "}";
  QByteArray manyRuns = "{\\rtf1 ";
  // Each "{\b x}y" adds two runs, the bold x and the plain y, so MaxRtfRuns / 2 + 1 repeats go
  // over the limit and MaxRtfRuns / 2 repeats stay at it.
  for (int i = 0; i < MaxRtfRuns / 2 + 1; ++i) manyRuns += "{\\b x}y";
  manyRuns += "}";
  QByteArray runsAtLimit = "{\\rtf1 ";
  for (int i = 0; i < MaxRtfRuns / 2; ++i) runsAtLimit += "{\\b x}y";
  runsAtLimit += "}";
  QString xyAtLimit;
  for (int i = 0; i < MaxRtfRuns / 2; ++i) xyAtLimit += QStringLiteral("xy");
  const Case cases[] = {
      {"empty input", "", "does not begin with {\\rtf", {}},
      {"plain text", "hello", "does not begin with {\\rtf", {}},
      {"leading space", " {\\rtf1 a}", "does not begin with {\\rtf", {}},
      {"outer group never closed", "{\\rtf1 abc", "1 group(s) not closed", {}},
      {"inner group never closed", "{\\rtf1 {\\b abc}", "1 group(s) not closed", {}},
      {"nesting too deep", deep300, "deeper than 256 levels", {}},
      {"nesting at the limit", deep256, nullptr, QStringLiteral("x")},
      {"nesting one level past the limit", deep257, "deeper than 256 levels", {}},
      {"oversized input", oversized, "larger than the limit of 16 MiB", {}},
      {"too many paragraphs", manyParagraphs, "more paragraphs than the limit of 100000", {}},
      {"paragraphs at the limit", paragraphsAtLimit, nullptr,
       QString(MaxRtfParagraphs - 1, QChar::ParagraphSeparator)},
      {"too many changes of format", manyRuns, "more changes of format than the limit of 100000",
       {}},
      {"changes of format at the limit", runsAtLimit, nullptr, xyAtLimit},
      {"bad hex escape", "{\\rtf1 a\\'zzb}", "two hex digits", {}},
      {"cut hex escape", "{\\rtf1 a\\'4", "two hex digits", {}},
      {"backslash at the end", "{\\rtf1 a\\", "a backslash at the end", {}},
      {"binary data past the end", "{\\rtf1 \\bin100 ab}", "binary data runs past the end", {}},
      {"binary data skipped", "{\\rtf1 a\\bin3 {}\\b}", nullptr, QStringLiteral("ab")},
      {"text after the document is ignored", "{\\rtf1 a}b}{", nullptr, QStringLiteral("a")},
      {"escapes", "{\\rtf1 \\\\\\{\\}\\~\\-\\_}", nullptr,
       QStringLiteral("\\{}\u00A0\u00AD\u2011")},
      {"code page 1252 bytes and hex", "{\\rtf1\\ansi\\ansicpg1252 caf\xe9 \x80\\'96\\'81}",
       nullptr, QStringLiteral("caf\u00E9 \u20AC\u2013\uFFFD")},
      {"unicode with its fallback skipped", "{\\rtf1\\uc1\\u8364?x\\uc2\\u8212\\'3f?y}", nullptr,
       QStringLiteral("\u20ACx\u2014y")},
      {"fallback cut short by a group", "{\\rtf1\\uc3\\u8364{}ab}", nullptr,
       QStringLiteral("\u20ACab")},
      {"surrogate pair and lone halves", "{\\rtf1\\uc0\\u-10179\\u-8704 \\u-10179 a\\u-8704 b}",
       nullptr, QString::fromUtf8("\xF0\x9F\x98\x80\uFFFDa\uFFFDb")},
      {"characters that would break the document", "{\\rtf1\\uc0\\u-560 \\u8233 \\u0 \\u65532 x}",
       nullptr, QStringLiteral("\uFFFD\uFFFD\uFFFDx")},
      {"unknown words are skipped, their text kept", "{\\rtf1\\foo12 a{\\bar b}\\baz-3 c}",
       nullptr, QStringLiteral("abc")},
      {"ignorable and known destinations hidden",
       "{\\rtf1{\\*\\foo x}{\\info{\\title t}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator g;}a}",
       nullptr, QStringLiteral("a")},
      {"absurd numbers", "{\\rtf1\\fs99999999999999999999 \\cf-99999999999 \\f77 \\uc999999 a}",
       nullptr, QStringLiteral("a")},
      {"line and tab", "{\\rtf1 a\\line b\\tab c}", nullptr, QStringLiteral("a\u2028b\tc")},
      {"a closing brace first after the keyword", "{\\rtf}", nullptr, QString()},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh collector and document, so messages and text from one case never
    // count against the next.
    QtMessages messages;
    QTextDocument document;
    std::string error = "no error";
    try {
      ReadRtf(c.rtf, document);
    } catch (const ERtfError& e) {
      error = e.Message().toStdString();
    }
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << "\n  got: " << error;
    } else {
      // toRawText keeps U+2029, U+2028 and the no-break space, which toPlainText would turn into
      // newlines and a plain space, so the expected strings can name them.
      EXPECT_EQ(error, "no error") << c.name;
      // Compared as a whole, shown in part: some documents hold 100000 paragraphs.
      EXPECT_TRUE(document.toRawText() == c.text)
          << c.name << "\n  got: " << document.toRawText().left(80).toStdString()
          << "\n  expected: " << c.text.left(80).toStdString();
    }
    EXPECT_EQ(messages.Joined(), QString()) << c.name;
  }
}

TEST_F(RtfTest, TheViewShowsTheDocumentReadOnlyAndKeepsItWhenADamagedOneIsLoaded) {
  QtMessages messages;
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* rich = new TRichEdit(&form);  // owned by the form
  rich->SetParent(&form);
  rich->SetBounds(0, 24, 305, 73);
  rich->SetReadOnly(true);
  rich->SetScrollBars(ssVertical);
  // 0xDDDDDD is 221 in each channel, which is the Base colour checked at the end.
  rich->SetColor(0xDDDDDD);
  rich->LoadRichText(HelpDocument());
  form.Show();
  ProcessEvents();

  // The pointer is kept so that the failed load below can be shown to leave the very same document
  // in place.
  QTextDocument* shown = rich->Document();
  const QString text = shown->toPlainText();
  // toPlainText joins paragraphs with "\n", so the title is followed by one.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Quorvel QX-8840 Series Settings Program\n")));
  // The input ends inside two open groups, so LoadRichText throws ERtfError; the pointer and the
  // text are then checked to be unchanged.
  EXPECT_THROW(rich->LoadRichText("{\\rtf1 {\\b cut short"), ERtfError);
  EXPECT_EQ(rich->Document(), shown);
  EXPECT_EQ(rich->Document()->toPlainText(), text);

  // A second good one replaces it (the view's own document goes with it).
  rich->LoadRichText("{\\rtf1 second}");
  EXPECT_EQ(rich->Document()->toPlainText(), QStringLiteral("second"));
  rich->LoadRichText(HelpDocument());
  EXPECT_EQ(rich->Document()->toPlainText(), text);

  QTextEdit* editor = rich->Editor();
  EXPECT_TRUE(editor->isReadOnly());
  // ssVertical means the vertical bar is always shown and the horizontal one never.
  EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(221, 221, 221));
  EXPECT_EQ(messages.Joined(), QString());
}
