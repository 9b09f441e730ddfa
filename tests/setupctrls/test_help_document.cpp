// The texts the setup supporter makes from its properties: the help document byte for byte,
// the technical-support text, the header captions; and the help window's scaling to the screen.
#include "SetupSupporter.h"
#include "SupportForms.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The product's help document as its description's values make it.
const QByteArray kProductDocument = QByteArray(
    R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}}{\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0)"
    "\r\n"
    R"({\b Quorvel QX-8840 Series Settings Program}\par\par\fs24)"
    "\r\n"
    R"(This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.\par\par)"
    "\r\n"
    R"({\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par)"
    "\r\n"
    R"({\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.\par\par)"
    "\r\n"
    R"({\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.\par\par)"
    "\r\n"
    R"(Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire.\par\par)"
    "\r\n"
    R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; this program only shows the setup once, but you need to perform this setup for each group of options on your device.\par\par)"
    "\r\n"
    R"(})");

// The note paragraph with its trailing CRLF, byte for byte as it stands in the product document,
// so that deleting it or swapping in the card-list paragraph leaves every surrounding byte where
// it was.
const QByteArray kNote =
    R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; this program only shows the setup once, but you need to perform this setup for each group of options on your device.\par\par)"
    "\r\n";

// Expected paragraph when a card-string event is assigned: the card name appears twice, once in
// the sentence and once inside the quoted menu caption. The RTF paragraph marks need doubled
// backslashes here because this is an ordinary literal, not a raw one.
QByteArray CardListParagraph(const QByteArray& card) {
  return "To see a list of " + card + " cards installed, click \"Display " + card +
         " Cards Installed\" under the File menu.\\par\\par\r\n";
}

// The handler returns the same text for any object and index. The expected documents carry the
// model or B name, never this text, so only the fact that a handler is assigned matters to the
// document.
TPCIEvent SomeCardStrings() {
  return TPCIEvent([](TObject*, int) { return QStringLiteral("card"); });
}

// from must occur exactly once in text, so that a changed document cannot pass unnoticed.
QByteArray ReplaceOnce(QByteArray text, const QByteArray& from, const QByteArray& to) {
  // A count other than one fails the test, but the function still goes on, replacing the first
  // occurrence or nothing. A broken expectation reports itself without stopping the rest of the
  // case table.
  EXPECT_EQ(text.count(from), 1) << "\"" << from.toStdString() << "\" in the expected document";
  const qsizetype at = text.indexOf(from);
  if (at >= 0) text.replace(at, from.size(), to);
  return text;
}

// The first difference of two byte strings, for a readable failure.
std::string FirstDifference(const QByteArray& got, const QByteArray& want) {
  // The index stops at the first mismatching byte or at the shorter length. A document that is
  // merely a prefix of the other is therefore reported where it ends.
  qsizetype i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // Up to 40 bytes from the difference on each side; mid gives fewer bytes, or none, near or past
  // the end.
  return "first difference at byte " + std::to_string(i) + ": got \"" +
         got.mid(i, 40).toStdString() + "\", want \"" + want.mid(i, 40).toStdString() + "\"";
}
}  // namespace

// Each case starts from the product values, applies one change through the setters, and expects
// the product document edited at one or two known spots. Any other byte that moves fails the case.
TEST(HelpDocumentTest, ProductAndVariantsByteForByte) {
  const QByteArray title = R"({\b Quorvel QX-8840 Series Settings Program})";
  // Occurs once in the document, because every other CRLF is followed by text or an opening brace.
  // Replacing it with CRLF, the paragraph and the brace puts the card list last, after the note.
  const QByteArray end = "\r\n}";
  const struct {
    const char* name;
    std::function<void(TSetupSupporter&)> change;
    QByteArray want;
  } cases[] = {
      {"the product", [](TSetupSupporter&) {}, kProductDocument},
      {"UseCardNameB",
       [](TSetupSupporter& s) {
         // The B name alone leaves the document unchanged, as the next case shows. Only together
         // with UseCardNameB does it replace the model name in the title.
         s.SetCardNameB(QStringLiteral("ZB-12"));
         s.SetUseCardNameB(true);
       },
       ReplaceOnce(kProductDocument, title, R"({\b Quorvel ZB-12 Series Settings Program})")},
      {"CardNameB unused without UseCardNameB",
       [](TSetupSupporter& s) { s.SetCardNameB(QStringLiteral("ZB-12")); }, kProductDocument},
      {"bSeries False", [](TSetupSupporter& s) { s.SetbSeries(false); },
       ReplaceOnce(kProductDocument, title, R"({\b Quorvel QX-8840 Settings Program})")},
      {"MultiPort False", [](TSetupSupporter& s) { s.SetMultiPort(false); },
       ReplaceOnce(kProductDocument, kNote, "")},
      {"OnGetCardString assigned",
       [](TSetupSupporter& s) { s.SetOnGetCardString(SomeCardStrings()); },
       ReplaceOnce(kProductDocument, end, "\r\n" + CardListParagraph("QX-8840") + "}")},
      {"UseCardNameB with OnGetCardString",
       [](TSetupSupporter& s) {
         s.SetCardNameB(QStringLiteral("ZB-12"));
         s.SetUseCardNameB(true);
         // The card-list paragraph names the same card as the title, so the B name reaches both
         // places.
         s.SetOnGetCardString(SomeCardStrings());
       },
       ReplaceOnce(
           ReplaceOnce(kProductDocument, title, R"({\b Quorvel ZB-12 Series Settings Program})"),
           end, "\r\n" + CardListParagraph("ZB-12") + "}")},
      {"MultiPort False with OnGetCardString",
       [](TSetupSupporter& s) {
         // With the note gone, the card list takes its exact place and ends up just before the
         // closing brace.
         s.SetMultiPort(false);
         s.SetOnGetCardString(SomeCardStrings());
       },
       ReplaceOnce(kProductDocument, kNote, CardListParagraph("QX-8840"))},
      {"empty CompanyName", [](TSetupSupporter& s) { s.SetCompanyName(QString()); },
       ReplaceOnce(kProductDocument, title, R"({\b  QX-8840 Series Settings Program})")},
      {"values go in unescaped",
       [](TSetupSupporter& s) { s.SetCompanyName(QStringLiteral("A{\\b}\"")); },
       ReplaceOnce(kProductDocument, title, R"({\b A{\b}" QX-8840 Series Settings Program})")},
      {"Latin-1 characters as bytes, others as Unicode escapes",
       [](TSetupSupporter& s) { s.SetCompanyName(QString::fromUtf8("Zo\u00eb \u03a9")); },
       ReplaceOnce(kProductDocument, title,
                   "{\\b Zo\xeb \\u937? QX-8840 Series Settings Program}")},
  };
  for (const auto& c : cases) {
    TSetupSupporter s(nullptr);
    SetProductValues(s);
    c.change(s);
    const QByteArray got = s.HelpDocument();
    // Compares with == rather than EXPECT_EQ, so a failure prints only the first difference
    // instead of two whole documents.
    EXPECT_TRUE(got == c.want) << c.name << ": " << FirstDifference(got, c.want);
  }
}

TEST(HelpDocumentTest, TechnicalSupportText) {
  TSetupSupporter s(nullptr);
  SetProductValues(s);
  // Comparing as std::string makes a failure print readable text; the two paragraphs are separated
  // by a blank line made of two CRLFs.
  EXPECT_EQ(s.TechSupportText().toStdString(),
            std::string(
                "There are several ways to get technical support. First and fastest is to skim "
                "the relevant sections of the manual. However, some questions require personal "
                "assistance, and Quorvel stands ready to provide that help. You can call us "
                "between 8 am and 5 pm Pacific Time at 1-800-555-0147 for any of your product "
                "questions.\r\n\r\nIn order to provide the best and fastest support possible, we "
                "ask that you be at your computer when you call, and have the Quorvel product "
                "manual and Software Master CD at hand."));
}

// The cases cover found and not-found captions for bSeries on and off, and with the B name.
// "Series" becomes "Series Card" in the not-found form, and without bSeries the not-found caption
// loses "Card" as well.
TEST(HelpDocumentTest, HeaderCaptions) {
  const struct {
    const char* name;
    bool series;
    bool useB;
    bool found;
    const char* want;
  } cases[] = {
      {"found", true, false, true, "QX-8840 Series Settings Program"},
      {"not found", true, false, false, "No QX-8840 Series Card Found"},
      {"found, bSeries False", false, false, true, "QX-8840 Settings Program"},
      {"not found, bSeries False", false, false, false, "No QX-8840 Found"},
      {"found, UseCardNameB", true, true, true, "ZB-12 Series Settings Program"},
      {"not found, UseCardNameB", true, true, false, "No ZB-12 Series Card Found"},
  };
  for (const auto& c : cases) {
    TSetupSupporter s(nullptr);
    SetProductValues(s);
    // The B name is set in every case, so the cases without UseCardNameB show that it is ignored
    // there.
    s.SetCardNameB(QStringLiteral("ZB-12"));
    s.SetbSeries(c.series);
    s.SetUseCardNameB(c.useB);
    EXPECT_EQ(s.HeaderCaption(c.found).toStdString(), c.want) << c.name;
  }
}

// Every case fits one rule: a factor equal to the smaller of width/800 and height/450, raised to
// at least 1, applied to 305 x 138 and rounded half to even. For 1024 x 768 the factor is 1.28,
// giving 390.4 and 176.64, so 390 x 177. For 2400 x 450 the height ratio 1 is the smaller.
TEST(HelpScalingTest, ClientSizeFollowsTheScreenAndNeverShrinks) {
  const struct {
    int screenW, screenH;
    int wantW, wantH;
  } cases[] = {
      {800, 600, 305, 138},    // factor 1
      {800, 450, 305, 138},    // factor 1
      {640, 480, 305, 138},    // 0.8, raised to 1
      {1024, 768, 390, 177},   // 1.28: 390.4, 176.64
      {1280, 1024, 488, 221},  // 1.6: 488, 220.8
      {1920, 1080, 732, 331},  // 2.4: 732, 331.2
      {1000, 1000, 381, 172},  // 1.25: 381.25, 172.5 -> the even neighbour
      {1200, 675, 458, 207},   // 1.5: 457.5 -> the even neighbour, 207
      {2400, 450, 305, 138},   // the height decides: 1
      {0, 0, 305, 138},        // no screen
  };
  for (const auto& c : cases) {
    // A 0 x 0 screen gives factor 0, which the floor of 1 turns back into the unscaled size.
    const QSize got = ScaleHelpClient(QSize(305, 138), QSize(c.screenW, c.screenH));
    EXPECT_TRUE(got == QSize(c.wantW, c.wantH))
        << c.screenW << " x " << c.screenH << " gave " << got.width() << " x " << got.height();
  }
}
