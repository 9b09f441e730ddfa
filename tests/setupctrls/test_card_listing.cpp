// The installed-cards listing: a fixture form whose description assigns the card-string
// handler, the real stand-in driver libraries, and the window, menu entry and lines they give.
#include "DriverLibrary.h"
#include "Library.h"
#include "Memo.h"
#include "Reader.h"
#include "SetupSupporter.h"
#include "StdCtrls.h"
#include "SupportForms.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Readable failures: strings as text, not as arrays of 16-bit units.
static void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

// A supporter whose listing step the test can run by itself.
class TListingSupporter : public TSetupSupporter {
  Q_OBJECT
 public:
  using TSetupSupporter::BuildCardListing;
  using TSetupSupporter::TSetupSupporter;
};

// Receives the description's OnGetCardString by the name CardString, bound to this slot: it notes
// each index asked, throws at throwAt, and otherwise returns the reply for that index.
class TCardForm : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
  // An index past the end gets an empty string, the same as an empty reply, so a count larger than
  // the list still gives the library's whole range of indices to ask.
  QStringList replies;  // by card index; none beyond
  // No card index is negative, so the default -1 never throws.
  int throwAt = -1;
  // The index is pushed before the throw, so the failing card still appears here.
  std::vector<int> asked;
 public slots:
  QString CardString(TObject*, int CardIndex) {
    asked.push_back(CardIndex);
    if (CardIndex == throwAt) throw EComponentError(QStringLiteral("card handler failed"));
    return CardIndex < replies.size() ? replies.at(CardIndex) : QString();
  }
};

namespace {
// Folders the driver library is loaded from: kComplete gives a working library, while kPartial's
// lacks GetNumCards, as its case states.
const QString kComplete = QStringLiteral(STANDIN_COMPLETE_DIR);
const QString kPartial = QStringLiteral(STANDIN_PARTIAL_DIR);
// The line written after "No Card Found" when the library cannot be loaded or cannot count the
// cards.
const QString kMissingLine = QStringLiteral(
    "The driver library libqvlink.so could not be loaded or cannot count the cards.");

// %1 is the top menu item's caption, so a test can name it other than "&File" and leave no File
// item to find; %2 selects which card name CardName() gives, through UseCardNameB.
QString Description(const QString& fileCaption, bool useCardNameB) {
  return QStringLiteral(
             "object Fixture: TCardForm\n"
             "  Menu = MainMenu1\n"
             "  object MainMenu1: TMainMenu\n"
             "    object File1: TMenuItem\n"
             "      Caption = '%1'\n"
             "      object Exit1: TMenuItem\n"
             "        Caption = '&Exit'\n"
             "      end\n"
             "    end\n"
             "  end\n"
             "  object SetSup: TListingSupporter\n"
             "    CardNameA = 'QX-8840'\n"
             "    CardNameB = 'QX-8841B'\n"
             "    UseCardNameB = %2\n"
             "    OnGetCardString = CardString\n"
             "  end\n"
             "end\n")
      .arg(fileCaption, useCardNameB ? QStringLiteral("True") : QStringLiteral("False"));
}

// Gives 0 to n-1, the indices expected to be asked. For example, Indices(65536) is the capped
// case's list.
std::vector<int> Indices(int n) {
  std::vector<int> all(n);
  for (int i = 0; i < n; ++i) all[i] = i;
  return all;
}

// Each test reads a fresh form from the description and calls the listing or the whole build
// directly.
class CardListing : public AppTest {
 protected:
  // The class is registered so that the reader can create "SetSup: TListingSupporter". The binding
  // is dropped so that the first call loads the library from kComplete.
  void SetUp() override {
    AppTest::SetUp();
    RegisterClass<TListingSupporter>();
    driver::ForgetBindingForTests();
    SetLibraryFolder(kComplete);
  }
  // The form goes first, while the library folder is still set; then the folder, binding and count
  // are cleared so nothing carries over into the next test.
  void TearDown() override {
    form.reset();
    SetLibraryFolder({});
    driver::ForgetBindingForTests();
    qunsetenv("STANDIN_CARD_COUNT");
    AppTest::TearDown();
  }
  // Replacing form destroys the previous form and its supporter. The qobject_cast gives null if
  // SetSup is not a TListingSupporter.
  TListingSupporter* Read(const QString& fileCaption = QStringLiteral("&File"),
                          bool useCardNameB = false) {
    form = std::make_unique<TCardForm>(nullptr);
    ReadComponentDescription(form.get(), Description(fileCaption, useCardNameB),
                             QStringLiteral("fixture.form"), QDir::tempPath());
    return qobject_cast<TListingSupporter*>(form->FindComponent(QStringLiteral("SetSup")));
  }
  // The first top-level item, whatever its caption; the tests change its caption to move or remove
  // the File item.
  TMenuItem* File() const { return form->Menu()->Items()->Items(0); }
  std::unique_ptr<TCardForm> form;
};
}  // namespace

TEST_F(CardListing, CountsAndHandlerResultsGiveTheLinesAndTheOutcome) {
  QTemporaryDir empty;
  // Each case fixes the library folder and the reported count. It gives the handler's replies and
  // expects the memo's lines, the return value and the indices asked.
  const struct {
    const char* name;
    QString folder;
    const char* count;
    QStringList replies;
    QStringList lines;
    bool found;
    std::vector<int> asked;
  } cases[] = {
      {"no cards",
       kComplete,
       "0",
       {QStringLiteral("unused")},
       {QStringLiteral("No Card Found")},
       false,
       {}},
      {"negative count",
       kComplete,
       "-1",
       {QStringLiteral("unused")},
       {QStringLiteral("No Card Found")},
       false,
       {}},
      {"text, empty, text",
       kComplete,
       "3",
       {QStringLiteral("QX-8840 #0 at 300h"), QString(), QStringLiteral("QX-8840 #2 at 320h")},
       {QStringLiteral("QX-8840 #0 at 300h"), QStringLiteral("QX-8840 #2 at 320h")},
       true,
       {0, 1, 2}},
      {"every result empty",
       kComplete,
       "2",
       {QString(), QString()},
       {QStringLiteral("No Card Found")},
       false,
       {0, 1}},
      {"count beyond any bus: the first 65536 asked",
       kComplete,
       "2147483647",
       {QStringLiteral("QX-8840 #0 at 300h")},
       {QStringLiteral("QX-8840 #0 at 300h"),
        QStringLiteral(
            "The driver library reported 2147483647 cards; only the first 65536 were asked.")},
       true,
       Indices(65536)},
      {"library missing",
       empty.path(),
       "3",
       {QStringLiteral("x")},
       {QStringLiteral("No Card Found"), kMissingLine},
       false,
       {}},
      {"library without GetNumCards",
       kPartial,
       "3",
       {QStringLiteral("x")},
       {QStringLiteral("No Card Found"), kMissingLine},
       false,
       {}},
  };
  // The binding is dropped before the folder changes, so each case loads the library from its own
  // folder. Replies are set only after Read, because Read makes a new form.
  for (const auto& c : cases) {
    driver::ForgetBindingForTests();
    SetLibraryFolder(c.folder);
    qputenv("STANDIN_CARD_COUNT", c.count);
    TListingSupporter* sup = Read();
    form->replies = c.replies;
    // CardName() follows UseCardNameB, false here, so CardNameA is passed.
    const bool found = sup->BuildCardListing(sup->CardName());
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(form->asked, c.asked) << c.name;
    ASSERT_NE(sup->PCIForm, nullptr) << c.name;
    EXPECT_EQ(sup->PCIForm->PCIMemo->Lines(), c.lines) << c.name;
    EXPECT_TRUE(sup->PCIForm->Showing())
        << c.name << ": the window opens at start-up whatever the outcome";
  }
}

// With a count of one and one reply, the listing succeeds, and the window and menu entry can be
// checked as the build leaves them.
TEST_F(CardListing, WindowAndMenuEntryAsBuilt) {
  qputenv("STANDIN_CARD_COUNT", "1");
  TListingSupporter* sup = Read();
  form->replies = QStringList{QStringLiteral("one card")};
  // The owner is shown before the build, as it would be at start-up.
  form->Show();
  ASSERT_TRUE(sup->BuildCardListing(sup->CardName()));
  TPCIForm* pci = sup->PCIForm;
  ASSERT_NE(pci, nullptr);
  EXPECT_EQ(pci->Name(), QStringLiteral("PCIForm"));
  EXPECT_EQ(pci->Owner(), form.get());
  EXPECT_EQ(pci->FormStyle(), fsStayOnTop);
  EXPECT_EQ(pci->Position(), poDefaultPosOnly);
  // 305 by 122 is the client area. The memo takes the top 89 and the button sits below it.
  EXPECT_EQ(pci->ClientWidth(), 305);
  EXPECT_EQ(pci->ClientHeight(), 122);

  TMemo* memo = pci->PCIMemo;
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Name(), QStringLiteral("PCIMemo"));
  EXPECT_EQ(memo->Parent(), pci);
  EXPECT_EQ(memo->BoundsRect(), Bounds(0, 0, 305, 89));
  EXPECT_EQ(memo->Font()->Name(), QStringLiteral("Tahoma"));
  EXPECT_EQ(memo->Font()->Size(), 10);
  EXPECT_EQ(memo->Font()->Style(), TFontStyles(fsBold));
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  EXPECT_EQ(memo->Anchors(), TAnchors(akLeft) | akTop | akRight | akBottom);

  TButton* close = pci->CloseButton;
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Name(), QStringLiteral("CloseButton"));
  EXPECT_EQ(close->Caption(), QStringLiteral("Close"));
  // (320 - 73) div 2 = 123 on the new window, less the fitting's 8: not centred again.
  EXPECT_EQ(close->BoundsRect(), Bounds(115, 97, 73, 25));
  EXPECT_TRUE(close->Cancel());
  EXPECT_EQ(close->TabOrder(), 0);
  EXPECT_EQ(close->Anchors(), TAnchors(akBottom));

  TMenuItem* file = File();
  // The build inserts DisplayPCI at index 0, so the description's Exit moves to index 1 and the
  // count becomes two.
  ASSERT_EQ(file->Count(), 2);
  TMenuItem* entry = file->Items(0);
  EXPECT_EQ(entry->Name(), QStringLiteral("DisplayPCI"));
  EXPECT_EQ(entry->Owner(), file);
  EXPECT_EQ(file->Items(1)->Caption(), QStringLiteral("&Exit"))
      << "the entry goes above the description's";

  // Close and the File entry act on the same PCIForm, which is hidden and shown again without
  // being rebuilt.
  close->Click();
  EXPECT_FALSE(pci->Visible()) << "Close hides the window";
  entry->Click();
  EXPECT_TRUE(pci->Showing()) << "the File entry shows it again";
}

// The card name fills both captions: the entry reads "Display <name> Cards Installed" and the
// window reads "<name> Cards installed".
TEST_F(CardListing, CaptionsFollowTheCardName) {
  const struct {
    bool useCardNameB;
    const char* entry;
    const char* window;
  } cases[] = {{false, "Display QX-8840 Cards Installed", "QX-8840 Cards installed"},
               {true, "Display QX-8841B Cards Installed", "QX-8841B Cards installed"}};
  for (const auto& c : cases) {
    TListingSupporter* sup = Read(QStringLiteral("&File"), c.useCardNameB);
    sup->BuildCardListing(sup->CardName());
    EXPECT_EQ(File()->Items(0)->Caption().toStdString(), c.entry)
        << "UseCardNameB " << c.useCardNameB;
    EXPECT_EQ(sup->PCIForm->Caption().toStdString(), c.window) << "UseCardNameB " << c.useCardNameB;
  }
}

// "File" without the ampersand, the lowercase "&file" and "&Help" all fail to match. The menu
// keeps only Exit, and the window is still built and shown.
TEST_F(CardListing, WithoutAFileItemTheWindowIsStillBuilt) {
  for (const char* caption : {"File", "&file", "&Help"}) {
    TListingSupporter* sup = Read(QString::fromLatin1(caption));
    sup->BuildCardListing(sup->CardName());
    EXPECT_EQ(File()->Count(), 1) << caption << ": no entry is made";
    EXPECT_EQ(File()->FindComponent(QStringLiteral("DisplayPCI")), nullptr) << caption;
    ASSERT_NE(sup->PCIForm, nullptr) << caption;
    EXPECT_TRUE(sup->PCIForm->Showing()) << caption;
  }
}

// With the handler throwing at index 1, the exception leaves BuildCardListing. The memo keeps
// "first", and card 2 is never asked.
TEST_F(CardListing, ExceptionFromTheHandlerLeavesTheBuildWithTheLinesSoFar) {
  qputenv("STANDIN_CARD_COUNT", "3");
  TListingSupporter* sup = Read();
  form->replies =
      QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
  form->throwAt = 1;
  EXPECT_THROW(sup->BuildCardListing(sup->CardName()), EComponentError);
  EXPECT_EQ(form->asked, std::vector<int>({0, 1})) << "no card is asked after the failure";
  EXPECT_EQ(sup->PCIForm->PCIMemo->Lines(), QStringList{QStringLiteral("first")});
}

#include "test_card_listing.moc"

// The whole one-time build: the listing's outcome decides the header, and the help document
// gains the paragraph that points at the File entry.
TEST_F(CardListing, TheBuildsHeaderFollowsTheListingsOutcome) {
  // A count of 0 gives the "No … Found" header and a count of 1 gives the settings header. Either
  // way, the help document points at the File entry.
  const struct {
    const char* count;
    const char* header;
  } cases[] = {
      {"0", "No QX-8840 Series Card Found"},
      {"1", "QX-8840 Series Settings Program"},
  };
  for (const auto& c : cases) {
    // The binding is dropped so that each case's STANDIN_CARD_COUNT is read by a freshly loaded
    // library.
    driver::ForgetBindingForTests();
    qputenv("STANDIN_CARD_COUNT", c.count);
    TListingSupporter* sup = Read();
    form->replies = QStringList{QStringLiteral("one card")};
    // BuildWindows runs the listing itself, and its outcome sets HeaderLabel's caption.
    sup->BuildWindows();
    ASSERT_NE(sup->HeaderLabel(), nullptr) << c.count;
    EXPECT_EQ(sup->HeaderLabel()->Caption(), QString::fromLatin1(c.header)) << "count " << c.count;
    ASSERT_NE(sup->PCIForm, nullptr) << c.count;
    EXPECT_TRUE(sup->HelpDocument().contains(
        QByteArrayLiteral("click \"Display QX-8840 Cards Installed\" under the File menu")))
        << c.count;
  }
}
