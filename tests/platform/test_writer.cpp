/*
 * Tests that the description writer gives back an unchanged description's text exactly, and that
 * each edit to the loaded main window changes only its own lines. Each edited text must also read
 * back to the same component tree and write the same way a second time. Further tests check that
 * saving replaces the file while keeping its mode and byte-order mark, and that a full disk, a
 * read-only mount or a file-size limit leaves the old file alone and gives a reason. Diff turns
 * two texts into comparable line lists, and Loaded and ReadBack take a description through an
 * asset copy. SmallDisk mounts a tiny tmpfs so that write failures can be forced.
 */
#include "Writer.h"

#include "TestSupport.h"
#include "app/DescriptionCases.h"
#include "template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

#include <functional>
#include <memory>

using namespace description_cases;

namespace {

using DescriptionWriter = AppTest;

// The lines that differ between two texts, "-" for a line only in before, "+" for one only in
// after, in text order (removals of a change before its additions).
QStringList Diff(const QString& before, const QString& after) {
  // Splitting is on '\n' alone, so a CRLF text keeps a trailing '\r' on each line, and an empty
  // text counts as one empty line.
  const QStringList a = before.split(QLatin1Char('\n'));
  const QStringList b = after.split(QLatin1Char('\n'));
  const qsizetype n = a.size(), m = b.size();
  // common[i][j] is the length of the longest common subsequence of a[i..] and b[j..]; the extra
  // zero row and column stand for the empty suffixes.
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  // The table is filled from the ends backwards, so each cell reads only cells below or to the
  // right of it, and those are already computed.
  for (qsizetype i = n - 1; i >= 0; --i) {
    for (qsizetype j = m - 1; j >= 0; --j) {
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  QStringList diff;
  qsizetype i = 0, j = 0;
  // Both lists are walked once. Equal lines are passed over; otherwise the walk takes the side
  // whose step keeps the longer common subsequence.
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      ++i, ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      diff << QLatin1Char('-') + a[i++];
    } else {
      diff << QLatin1Char('+') + b[j++];
    }
  }
  return diff;
}

// The descriptions the guide's tests use, as their sources spell them.
QStringList GuideDescriptions() {
  // QT_TESTCASE_SOURCEDIR is a path fixed at compile time, so the folder is found wherever the
  // test runs.
  const QDir guide(QStringLiteral(QT_TESTCASE_SOURCEDIR "/guide"));
  QStringList texts;
  // Only .cpp files are searched, and a file that will not open is skipped without a failure.
  for (const QString& name : guide.entryList({QStringLiteral("*.cpp")})) {
    QFile file(guide.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString source = QString::fromUtf8(file.readAll());
    // The pattern matches each C++ raw string literal whose body starts with "object ". Its
    // non-greedy body stops at the first )" so that literals stay separate, and
    // DotMatchesEverything lets the body span lines. Being static, it is compiled only once.
    static const QRegularExpression raw(QStringLiteral(R"re(R"\((object .*?)\)")re"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // Capture 1 is the literal's body without the R"( and )" delimiters.
    for (auto it = raw.globalMatch(source); it.hasNext();) texts << it.next().captured(1);
  }
  return texts;
}

// The real description's main window, loaded from a copy beside its photograph, with its
// document.
struct Loaded {
  // The source is read first because both the form and the document are built from it.
  explicit Loaded(const AssetCopy& assets)
      : source(ReadDescriptionSource(assets.DescriptionPath())) {
    form = std::make_unique<TMainForm>(nullptr, source);
    // The document is given the form's pointer, so it must not outlive the form.
    document = std::make_unique<TDescriptionDocument>(form.get(), source.text);
  }
  TDescriptionSource source;
  std::unique_ptr<TMainForm> form;
  // Declared after form, the document is destroyed first, while the form it points to still
  // exists.
  std::unique_ptr<TDescriptionDocument> document;
};

// Reads text as the description it is and returns its tree, or the reader's fault.
QString ReadBack(const AssetCopy& assets, const QString& text) {
  // This overwrites the copy's description file, so the reload below reads this text and not the
  // original.
  assets.WriteDescription(text);
  try {
    // Loading from the path takes the text through the same reading as a real start.
    TMainForm again(nullptr, assets.DescriptionPath());
    return DescribeComponentTree(&again);
  } catch (const EReadError& e) {
    // A refusal becomes text, so a caller comparing trees sees it as a difference instead of an
    // exception.
    return QStringLiteral("refused: ") + e.Message();
  }
}

}  // namespace

TEST_F(DescriptionWriter, AnUnchangedTreeWritesTheSameText) {
  AssetCopy assets;
  // Read before any case overwrites the copy's file.
  const QString real = assets.ReadDescription();
  struct Case {
    std::string name;
    QString text;
  };
  std::vector<Case> cases = {
      {"real description", real},
      {"real description, CRLF line ends",
       QString(real).replace(QLatin1String("\n"), QLatin1String("\r\n"))},
      {"several properties on a line, comments after values",
       QStringLiteral("object MainForm: TMainForm  Caption = 'a' + // one\n"
                      "'b'#13#10 Left = 3 // two\n  object L: TLabel Caption = 'x' end end")},
  };
  // Only hostile cases not marked as errors are added, since the others are meant to be refused.
  for (const Hostile& h : Cases()) {
    if (!h.error) cases.push_back({std::string("hostile: ") + h.name, QString::fromUtf8(h.text())});
  }
  int guide = 0;
  for (const QString& text : GuideDescriptions())
    cases.push_back({"guide test text " + std::to_string(++guide), text});
  // Guards against the glob finding nothing, which would let the guide cases pass without testing
  // anything.
  ASSERT_GE(guide, 1);

  // Every case writes into the same asset copy, replacing the text of the case before it.
  for (const Case& c : cases) {
    assets.WriteDescription(c.text);
    TDescriptionSource source;
    std::unique_ptr<TMainForm> form;
    try {
      source = ReadDescriptionSource(assets.DescriptionPath());
      form = std::make_unique<TMainForm>(nullptr, source);
    } catch (const EReadError&) {
      // Skipping only this case lets the rest run.
      continue;  // a fragment or a fault the reader refuses: nothing to write
    }
    // The writer is compared with source.text as it was read, not with c.text.
    const TDescriptionDocument document(form.get(), source.text);
    const QString written = document.Write();
    // On a mismatch the message carries the case name and only the differing lines.
    EXPECT_TRUE(written == source.text)
        << c.name << "\n"
        << Diff(source.text, written).join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(DescriptionWriter, EachEditChangesOnlyItsLinesAndReadsBackEqual) {
  struct Row {
    const char* name;
    std::function<void(TMainForm&)> edit;
    QStringList diff;
  };
  // Each row names an edit made through the form's setters and lists the exact diff lines expected
  // against the loaded text, in Diff's order.
  const std::vector<Row> rows = {
      {"move",
       [](TMainForm& f) {
         // Left and Top are set one after the other, yet the diff shows both old lines and then
         // both new ones, as Diff orders them.
         f.PullHighlight->SetLeft(160);
         f.PullHighlight->SetTop(170);
       },
       {"-      Left = 152", "-      Top = 160", "+      Left = 160", "+      Top = 170"}},
      {"resize",
       [](TMainForm& f) {
         f.USBHighlight->SetWidth(120);
         f.USBHighlight->SetHeight(90);
       },
       {"-      Width = 109", "-      Height = 81", "+      Width = 120", "+      Height = 90"}},
      {"retype",
       [](TMainForm& f) { f.USBHighlight->SetHighlightType(guide::htCalibration); },
       {"-      HighlightType = htOptions", "+      HighlightType = htCalibration"}},
      {"retype to the default",
       [](TMainForm& f) { f.USBHighlight->SetHighlightType(guide::htSettings); },
       {"-      HighlightType = htOptions"}},
      {"retitle with quotes and &",
       [](TMainForm& f) { f.PullHighlight->SetTitle(QStringLiteral("Tom's & \"Jerry's\"")); },
       {"-      Title = '&Pull-Up Configuration'", "+      Title = 'Tom''s & \"Jerry''s\"'"}},
      {"caption on two lines",
       [](TMainForm& f) { f.Label13->SetCaption(QStringLiteral("+5V\r\nup")); },
       {"-      Caption = '+5V'", "+      Caption = '+5V'#13#10'up'"}},
      {"long caption split",
       [](TMainForm& f) {
         f.Label14->SetCaption(
             QStringLiteral("Ground: the pins are pulled down to 0 V through a resistor "
                            "network when the jumper is in this position."));
       },
       {"-      Caption = 'GND'",
        "+      Caption = 'Ground: the pins are pulled down to 0 V through a resistor ' +",
        "+        'network when the jumper is in this position.'"}},
      {"caption of exactly a piece's width, kept whole",
       [](TMainForm& f) { f.Label14->SetCaption(QString(64, QLatin1Char('x'))); },
       {"-      Caption = 'GND'", "+      Caption = '" + QString(64, QLatin1Char('x')) + "'"}},
      {"caption one past a piece's width, split",
       [](TMainForm& f) { f.Label14->SetCaption(QString(65, QLatin1Char('x'))); },
       {"-      Caption = 'GND'", "+      Caption = '" + QString(64, QLatin1Char('x')) + "' +",
        "+        'x'"}},
      {"memo lines",
       [](TMainForm& f) {
         // Two items make the writer open the list with "Lines = (" on a line of its own, and
         // "two's" doubles its quote.
         f.USBPanel->SetLines({QStringLiteral("one"), QStringLiteral("two's")});
       },
       {"-    Lines = ('The USB connector on this board is a USB type B socket.')",
        "+    Lines = (", "+      'one'", "+      'two''s')"}},
      {"long memo lines to one",
       [](TMainForm& f) { f.PullPanel->SetLines({QStringLiteral("Set the pull-up jumper.")}); },
       {"-    Lines = (",
        "-      'Each port''s digital bits can be pulled up or down, or left floating, ' +",
        "-      'when in input mode or tristated. For pull-ups (most common), install ' +",
        "-      'these jumpers in the +5V position. For pull-downs, install these ' +",
        "-      'jumpers in the GND position. For neither, remove these jumpers.')",
        "+    Lines = ('Set the pull-up jumper.')"}},
      {"property back to its default",
       [](TMainForm& f) { f.Label14->SetAlignment(ui::taLeftJustify); },
       {"-      Alignment = taRightJustify"}},
      {"property newly set",
       [](TMainForm& f) { f.Label4->SetVisible(false); },
       {"+      Visible = False"}},
      {"form caption",
       [](TMainForm& f) { f.SetCaption(QStringLiteral("Setup 2")); },
       {"-  Caption = 'Setup'", "+  Caption = 'Setup 2'"}},
      {"add a label",
       [](TMainForm& f) {
         auto* label = new TLabel(&f);
         label->SetName(QStringLiteral("Label15"));
         label->SetParent(f.PullPanel);
         label->SetAutoSize(false);
         // The bounds come out as Left, Top, Width and Height lines, and AutoSize = False follows
         // Caption in the expected text.
         label->SetBounds(8, 120, 60, 17);
         label->SetCaption(QStringLiteral("Note"));
       },
       {"+    object Label15: TLabel", "+      Left = 8", "+      Top = 120", "+      Width = 60",
        "+      Height = 17", "+      Caption = 'Note'", "+      AutoSize = False", "+    end"}},
      {"add a highlight",
       [](TMainForm& f) {
         auto* h = new TBoardHighlight(&f);
         h->SetName(QStringLiteral("NewHighlight"));
         h->SetParent(f.BoardImage1);
         h->SetBounds(10, 300, 40, 30);
         // htOptions is written because it is not the default; compare "retype to the default",
         // where htSettings drops the line.
         h->SetHighlightType(guide::htOptions);
         h->SetTitle(
             QStringLiteral("&LED Light"));  // of the LED's group, which may share its panel
         // The panel is written by its component name.
         h->SetRadioPanel(f.LEDPanel);
       },
       {"+    object NewHighlight: TBoardHighlight", "+      Left = 10", "+      Top = 300",
        "+      Width = 40", "+      Height = 30", "+      HighlightType = htOptions",
        "+      RadioPanel = LEDPanel", "+      Title = '&LED Light'", "+    end"}},
      {"delete a label",
       [](TMainForm& f) { delete f.Label4; },
       {"-    object Label4: TLabel", "-      Left = 72", "-      Top = 5", "-      Width = 49",
        "-      Height = 17", "-      Alignment = taCenter", "-      AutoSize = False",
        "-      Caption = 'X#'", "-    end"}},
      {"delete a menu with its items",
       [](TMainForm& f) { delete f.File1; },
       {"-    object File1: TMenuItem", "-      Caption = '&File'",
        "-      object Exit2: TMenuItem", "-        Caption = '&Exit'",
        "-        OnClick = Exit2Click", "-      end", "-    end"}},
      {"rename, references follow",
       [](TMainForm& f) { f.PullPanel->SetName(QStringLiteral("JumperPanel")); },
       {"-      RadioPanel = PullPanel", "+      RadioPanel = JumperPanel",
        "-  object PullPanel: TRadioPanel", "+  object JumperPanel: TRadioPanel"}},
  };
  // Each row gets a fresh asset copy and form, so edits never add up across rows.
  for (const Row& row : rows) {
    AssetCopy assets;
    Loaded loaded(assets);
    row.edit(*loaded.form);
    const QString written = loaded.document->Write();
    // Joining into strings shows the whole diff when a row fails.
    EXPECT_EQ(Diff(loaded.source.text, written).join(QLatin1Char('\n')).toStdString(),
              row.diff.join(QLatin1Char('\n')).toStdString())
        << row.name;
    // The edited form's tree must equal the tree read back from the written text; a refused read
    // shows up as a differing line.
    const QStringList unequal =
        Diff(DescribeComponentTree(loaded.form.get()), ReadBack(assets, written));
    EXPECT_TRUE(unequal.isEmpty()) << row.name << ": read back, the tree differs:\n"
                                   << unequal.join(QLatin1Char('\n')).toStdString();
    // Writing twice from the same document must give the same text, so Write leaves nothing behind
    // that alters a later write.
    EXPECT_EQ(loaded.document->Write().toStdString(), written.toStdString())
        << row.name << ": a second write differs";
  }
}

namespace {
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  // A fixed marker on failure keeps an unreadable file from matching expected bytes silently.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A folder of a file system of its own, mounted for the test when it can be.
class SmallDisk {
 public:
  // Mounting needs privileges, so the outcome is recorded and callers skip when it fails; options
  // such as "size=64k" cap the file system.
  explicit SmallDisk(const char* options) {
    FMounted =
        ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options) == 0;
  }
  ~SmallDisk() {
    // A detached unmount succeeds even while something still holds the mount. It runs in the
    // destructor body, before FDir's own destructor removes the folder.
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
  }
  bool Mounted() const { return FMounted; }
  QString Path() const { return FDir.path(); }
  // Remounting read-only keeps the files already written, so the old file stays in place for the
  // test.
  bool MakeReadOnly() {
    return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs",
                   MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  // Declared before FMounted and initialised before the constructor body, so its path is ready for
  // the mount call.
  QTemporaryDir FDir;
  bool FMounted = false;
};

QStringList Entries(const QString& folder) {
  // Hidden entries are included, so a leftover temporary or dot-file from a save would show up.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
}  // namespace

TEST(DescriptionSave, ReplacesTheFileKeepingItsModeAndByteOrderMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("MainForm.form"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The UTF-8 byte-order mark followed by "old".
    file.write("\xEF\xBB\xBFold");
  }
  // A mode unlike the usual default, so keeping it is really tested.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  QString reason;
  ASSERT_TRUE(
      SaveDescriptionFile(path, QStringLiteral("object MainForm: TMainForm\nend\n"), reason))
      << reason.toStdString();
  // The new text follows the kept byte-order mark.
  EXPECT_EQ(FileBytes(path), QByteArray("\xEF\xBB\xBFobject MainForm: TMainForm\nend\n"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The 07777 mask keeps the permission and special bits and drops the file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Exactly one entry: no temporary or backup file is left beside the saved one.
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("MainForm.form")});
}

TEST(DescriptionSave, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  // 200 KiB of 'x', more than the 64k tmpfs holds.
  const QString big(200 * 1024, QLatin1Char('x'));
  struct Case {
    const char* name;
    // Returns false when the condition cannot be set up, which fails the case.
    std::function<bool(SmallDisk&)> prepare;  // after the old file is in place
    QString text;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"full disk", [](SmallDisk&) { return true; }, big, "No space left on device"},
      {"read-only folder", [](SmallDisk& disk) { return disk.MakeReadOnly(); },
       QStringLiteral("new"), "Read-only file system"},
  };
  for (const Case& c : cases) {
    SmallDisk disk("size=64k");
    // GTEST_SKIP leaves the whole test body, so the remaining cases are skipped too.
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = disk.Path() + QStringLiteral("/MainForm.form");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
      file.write("old text");
    }
    ASSERT_TRUE(c.prepare(disk)) << c.name;
    QString reason;
    EXPECT_FALSE(SaveDescriptionFile(path, c.text, reason)) << c.name;
    // The reason takes the form "cannot write <path>: <system message>".
    EXPECT_EQ(
        reason.toStdString(),
        QStringLiteral("cannot write %1: %2").arg(path, QLatin1String(c.reason)).toStdString())
        << c.name;
    // The old file's bytes must be untouched, not truncated.
    EXPECT_EQ(FileBytes(path), QByteArray("old text")) << c.name;
    EXPECT_EQ(Entries(disk.Path()), QStringList{QStringLiteral("MainForm.form")}) << c.name;
  }
}

TEST(DescriptionSave, AFileSizeLimitLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("MainForm.form"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old text");
  }
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Past the limit, SIGXFSZ would end the process by default; ignoring it makes the write fail
  // with "File too large" instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, to 4096 bytes, below the 10000 characters written.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  QString reason;
  const bool saved = SaveDescriptionFile(path, QString(10000, QLatin1Char('x')), reason);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(reason.toStdString(),
            QStringLiteral("cannot write %1: File too large").arg(path).toStdString());
  EXPECT_EQ(FileBytes(path), QByteArray("old text"));
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("MainForm.form")});
}
