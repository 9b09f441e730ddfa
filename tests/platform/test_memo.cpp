// The multi-line text box: its lines as a copy, read-only against typing, word wrap and the
// vertical scroll bar; its colours, which the rich-text view shares.
#include "Forms.h"
#include "Memo.h"
#include "RichEdit.h"
#include "TestSupport.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using MemoTest = AppTest;

TEST_F(MemoTest, LinesAreACopyAndAnEmptyBoxHasNone) {
  TMemo memo(nullptr);
  EXPECT_TRUE(memo.Lines().isEmpty());
  // The empty QString in the middle must come back as an empty line of its own.
  QStringList source{QStringLiteral("first"), QString(), QStringLiteral("third")};
  memo.SetLines(source);
  // Appending to and editing the source after SetLines must not reach the box, because it holds
  // its own copy.
  source << QStringLiteral("later");
  source[0] = QStringLiteral("changed");
  EXPECT_EQ(memo.Lines(),
            (QStringList{QStringLiteral("first"), QString(), QStringLiteral("third")}));
  memo.Clear();
  EXPECT_TRUE(memo.Lines().isEmpty());
}

TEST_F(MemoTest, AReadOnlyBoxIgnoresTypingAnEditableOneTakesIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  // Each pass builds a fresh memo on the same form and deletes it at the end, so the editable pass
  // has no read-only box left over.
  for (const bool readOnly : {true, false}) {
    auto* memo = new TMemo(&form);  // owned by the form
    memo->SetParent(&form);
    memo->SetLines({QStringLiteral("text")});
    memo->SetReadOnly(readOnly);
    form.Show();
    ProcessEvents();
    // With the cursor at the end, the two key clicks append to "text", giving "textxy" only when
    // the box is editable.
    memo->Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo->Editor(), QStringLiteral("xy"));
    const QStringList expected{readOnly ? QStringLiteral("text") : QStringLiteral("textxy")};
    EXPECT_EQ(memo->Lines(), expected) << "read-only " << readOnly;
    delete memo;
  }
}

TEST_F(MemoTest, LongLinesWrapWithinTheWidthAndTheVerticalBarIsAlwaysThere) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* memo = new TMemo(&form);  // owned by the form
  memo->SetParent(&form);
  memo->SetBounds(6, 6, 181, 58);
  // ssVertical is expected to give an always-on vertical bar and no horizontal bar, so a long line
  // has to wrap rather than scroll.
  memo->SetScrollBars(ssVertical);
  memo->SetLines(
      {QStringLiteral("a line of text far too long to stand on one line of so narrow a box")});
  form.Show();
  ProcessEvents();
  QPlainTextEdit* editor = memo->Editor();
  EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(editor->verticalScrollBar()->isVisible()) << "shown even with nothing to scroll";
  // Counts the laid-out visual lines of the first block, which wrapping raises, while Lines()
  // counts text lines and stays at one.
  const auto lineCount = [&] { return editor->document()->firstBlock().layout()->lineCount(); };
  EXPECT_GT(lineCount(), 1) << "wrapped";
  memo->SetWordWrap(false);
  // Lets the editor lay the text out again without wrapping before the lines are counted.
  ProcessEvents();
  EXPECT_EQ(lineCount(), 1);
  EXPECT_EQ(memo->Lines().size(), 1) << "wrapping adds no lines";
}

// The box is filled with the control's colour and its text is written in the font's colour,
// whichever of the two changes last; the memo and the rich-text view alike.
TEST_F(MemoTest, TheBoxTakesTheControlsColourAndTheFontsColour) {
  // Each kind pairs a maker, owned by the form, with an accessor for its Qt editor, so both kinds
  // run the same palette checks.
  const struct {
    const char* kind;
    std::function<TWinControl*(TComponent*)> make;
    std::function<QWidget*(TWinControl*)> editor;
  } kinds[] = {
      {"memo", [](TComponent* owner) { return new TMemo(owner); },
       [](TWinControl* c) -> QWidget* { return static_cast<TMemo*>(c)->Editor(); }},
      {"rich-text view", [](TComponent* owner) { return new TRichEdit(owner); },
       [](TWinControl* c) -> QWidget* { return static_cast<TRichEdit*>(c)->Editor(); }},
  };
  for (const auto& k : kinds) {
    TForm form(nullptr);
    TWinControl* box = k.make(&form);  // owned by the form
    box->SetParent(&form);
    // Base is the fill and Text is the text colour of the editor's palette.
    const auto colours = [&] {
      const QPalette palette = k.editor(box)->palette();
      return std::make_pair(palette.color(QPalette::Base), palette.color(QPalette::Text));
    };
    // Every channel of 0xDDDDDD is 0xDD, that is 221, so the expected grey is the same whichever
    // byte order TColor uses.
    box->SetColor(0xDDDDDD);
    box->Font()->SetColor(clRed);
    EXPECT_EQ(colours(), std::make_pair(QColor(221, 221, 221), QColor(Qt::red))) << k.kind << ", font last";
    // Now the font is set first and the control colour second, which checks that neither setter
    // overwrites the other's palette role.
    box->Font()->SetColor(clBlue);
    box->SetColor(clYellow);
    EXPECT_EQ(colours(), std::make_pair(QColor(Qt::yellow), QColor(Qt::blue))) << k.kind << ", colour last";
  }
}
