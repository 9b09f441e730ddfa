// qx8840-guide check: each kind of problem reported at its line and column with its
// message and the exit status; a clean description; the real one; files that cannot be read;
// and every description that the reader's own tests damage or make hostile.
#include "AssumedScreen.h"
#include "Check.h"
#include "TestSupport.h"
#include "app/DescriptionCases.h"

#include "Application.h"
#include "Controls.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <sys/stat.h>

#include <thread>

#include <algorithm>

#include <gtest/gtest.h>

// A control whose every paint raises the same message box, and asks for the next paint.
class TBoxOnPaint : public TGraphicControl {
  Q_OBJECT
 public:
  using TGraphicControl::TGraphicControl;
  static inline int raised = 0;

 protected:
  void Paint() override {
    ++raised;
    Application->MessageBox(QStringLiteral("the same fault again"), QStringLiteral("Fault"), MB_OK);
    Invalidate();
  }
};

namespace {

// Two items with their panels, on the real photograph.
const char kSmall[] = R"(object MainForm: TMainForm
  Menu = MainMenu1
  object BoardImage1: TBoardImage
    Left = 142
    Top = 2
    Width = 600
    Height = 549
    Menu = MainMenu1
    Picture = TJPEGImage from 'board.jpg'
    object USBHighlight: TBoardHighlight
      Left = 0
      Top = 200
      Width = 109
      Height = 81
      HighlightType = htOptions
      RadioPanel = USBPanel
      Title = '&USB Connector'
    end
    object LedHighlight: TBoardHighlight
      Left = 0
      Top = 109
      Width = 101
      Height = 26
      HighlightType = htOptions
      RadioPanel = LEDPanel
      Title = '&LED Light'
    end
  end
  object USBPanel: TRadioPanel
    Left = -128
    Top = 320
    Width = 242
    Height = 9
    Lines = ('The USB connector on this board is a USB type B socket.')
  end
  object LEDPanel: TRadioPanel
    Left = -72
    Top = 96
    Width = 193
    Height = 9
    Lines = ('The LED indicates power and activity.')
  end
  object MainMenu1: TMainMenu
    object Help1: TMenuItem
      Caption = '&Help'
    end
  end
end
)";

// A pull-up panel with its jumper and radio buttons, inserted after the LED panel.
const char kJumperPanel[] = R"(  object PullPanel: TRadioPanel
    Left = 256
    Top = 248
    Width = 193
    Height = 137
    object PullJumper: TThreeJumper
      Left = 75
      Top = 23
      Width = 43
      Height = 18
      OnClick = PullJumperClick
    end
    object PullUpRadio: TRadioButton
      Left = 56
      Top = 72
      Width = 121
      Height = 17
      OnClick = PullRadioClick
    end
    object PullDownRadio: TRadioButton
      Left = 56
      Top = 88
      Width = 121
      Height = 17
      OnClick = PullRadioClick
    end
    object PullNoRadio: TRadioButton
      Left = 56
      Top = 104
      Width = 121
      Height = 17
      OnClick = PullRadioClick
    end
  end
  object MainMenu1: TMainMenu
)";

// A third highlight on the board, inserted after the LED one.
QString ThirdHighlight(const QString& body) {
  return QStringLiteral("      Title = '&LED Light'\n    end\n    object ThirdHighlight: TBoardHighlight\n") + body +
         QStringLiteral("    end\n  end\n  object USBPanel");
}

struct Problem {
  const char* name;
  std::vector<std::pair<QString, QString>> edits;  // find, replace in the small description
  const char* at;       // text that starts where the problem must be reported
  int occurrence;       // which occurrence of at (0: the first)
  const char* message;  // fragment of the report
  bool error;
  std::function<QByteArray(QByteArray)> photo = {};
};

const QString kLedEnd = QStringLiteral("      Title = '&LED Light'\n    end\n  end\n  object USBPanel");
const QString kMenu = QStringLiteral("  object MainMenu1: TMainMenu\n");

std::vector<Problem> Problems() {
  return {
      {"refused by the reader", {{"Width = 109", "Width == 109"}}, "= 109", 0, "a value expected but '=' found", true},
      {"outside the photograph", {{"      Left = 0\n      Top = 200", "      Left = -4\n      Top = 200"}},
       "object USBHighlight", 0, "USBHighlight reaches outside the photograph (600 x 549 pixels): its ring spans x -3 to 103", true},
      {"outside at the bottom", {{"Top = 200\n      Width = 109\n      Height = 81", "Top = 470\n      Width = 109\n      Height = 81"}},
       "object USBHighlight", 0, "y 471 to 549", true},
      {"outside at the right", {{"      Left = 0\n      Top = 109", "      Left = 501\n      Top = 109"}},
       "object LedHighlight", 0, "LedHighlight reaches outside the photograph (600 x 549 pixels): its ring spans x 502 to 600",
       true},
      {"without a title", {{"Title = '&LED Light'", "Title = '&'"}}, "Title = '&'", 0, "LedHighlight has no title", true},
      {"without a category menu", {{"    Menu = MainMenu1\n    Picture", "    Picture"}}, "object USBHighlight", 0,
       "USBHighlight is in no category menu: its board image BoardImage1 names no main menu", true},
      {"linked but of another kind",
       {{kLedEnd, ThirdHighlight("      Left = 112\n      Top = 491\n      Width = 441\n      Height = 57\n"
                                 "      HighlightType = htSettings\n      RadioPanel = USBPanel\n      Title = '&USB Connector'\n")}},
       "HighlightType = htSettings", 0, "ThirdHighlight has the title 'USB Connector' of USBHighlight but another kind", true},
      {"linked but without the panel",
       {{kLedEnd, ThirdHighlight("      Left = 112\n      Top = 491\n      Width = 441\n      Height = 57\n"
                                 "      HighlightType = htOptions\n      Title = '&USB Connector'\n")}},
       "object ThirdHighlight", 0, "ThirdHighlight is linked with USBHighlight (same title and kind) but shows panel none, not USBPanel",
       true},
      {"another item's panel",
       {{kLedEnd, ThirdHighlight("      Left = 112\n      Top = 491\n      Width = 441\n      Height = 57\n"
                                 "      HighlightType = htOptions\n      RadioPanel = LEDPanel\n      Title = '&Digital'\n")}},
       "RadioPanel = LEDPanel", 1, "panel LEDPanel of highlight ThirdHighlight is refused", true},
      {"rings of two items overlapping", {{"Top = 109", "Top = 190"}}, "object LedHighlight", 0,
       "the ring of LedHighlight ('LED Light') overlaps the ring of USBHighlight ('USB Connector'), another item, at x 0 to 100, "
       "y 200 to 215",
       true},
      {"rings of two items one row into each other", {{"Top = 109", "Top = 175"}}, "object LedHighlight", 0,
       "the ring of LedHighlight ('LED Light') overlaps the ring of USBHighlight ('USB Connector'), another item, at x 0 to 100, "
       "y 200 to 200",
       true},
      {"popup moved onto its ring", {{"    Left = -128\n    Top = 320", "    Left = -400\n    Top = 200"}}, "Left = -400", 0,
       "on a 1024 x 768 screen the popup of USBHighlight", true},
      // Kept on a 768-pixel-high screen, the popup designed below the board comes up over the
      // ring at the board's foot; a taller screen would leave the ring free.
      {"popup kept on a small screen onto its ring",
       {{"      Top = 109\n", "      Top = 520\n"}, {"    Left = -72\n    Top = 96\n", "    Left = 142\n    Top = 900\n"}},
       "Left = 142", 1, "on a 1024 x 768 screen the popup of LedHighlight", true},
      // On a desktop the popup's title bar stands above its inside: kept on the small screen by
      // its outer frame, the popup comes up that much higher, and the title bar covers the
      // bottom right of the ring that the inside alone would leave free.
      {"popup's title bar over its ring's corner",
       {{"      Top = 109\n", "      Top = 464\n"}, {"    Left = -72\n    Top = 96\n", "    Left = 222\n    Top = 900\n"}},
       "Left = 222", 0,
       "on a 1024 x 768 screen the popup of LedHighlight (placed at x 292 to 486, y 625 to 767, its frame included) "
       "covers its own ring at x 292 to 311, y 625 to 635",
       true},
      {"text longer than its box",
       {{"('The USB connector on this board is a USB type B socket.')",
         "('The USB connector on this board is a USB type B socket.' 'two' 'three' 'four' 'five' 'six' 'seven' 'eight' 'nine')"}},
       "Lines = ('The USB", 0, "the text of USBHighlight's popup is longer than its box", false},
      {"a radio button the handlers look for is missing",
       {{kMenu, QString::fromLatin1(kJumperPanel)},
        {"    object PullNoRadio: TRadioButton\n      Left = 56\n      Top = 104\n      Width = 121\n      Height = 17\n"
         "      OnClick = PullRadioClick\n    end\n",
         ""}},
       "object PullJumper", 0, "look for radio button PullNoRadio, which the description lacks", true},
      {"a handler bound with none of its controls", {{"  Menu = MainMenu1\n", "  Menu = MainMenu1\n  OnClick = PullRadioClick\n"}},
       "OnClick = PullRadioClick", 0, "look for jumper PullJumper, which the description lacks (beside PullRadioClick)", true},
      {"a radio button the handlers do not look for",
       {{kMenu, QString::fromLatin1(kJumperPanel)}, {"object PullNoRadio: TRadioButton", "object PullOffRadio: TRadioButton"}},
       "object PullOffRadio", 0, "radio button PullOffRadio is none that the main window's handlers look for", true},
      {"a radio button not bound to its handler",
       {{kMenu, QString::fromLatin1(kJumperPanel)},
        {"      Top = 88\n      Width = 121\n      Height = 17\n      OnClick = PullRadioClick\n",
         "      Top = 88\n      Width = 121\n      Height = 17\n"}},
       "object PullDownRadio", 0, "PullDownRadio is not bound to PullRadioClick (OnClick)", true},
      {"a photograph of another size", {{"    Height = 549\n", "    Height = 500\n"}}, "Picture =", 0,
       "the photograph is 600 x 549 pixels, but board image BoardImage1 is 600 x 500", true},
      {"a photograph that is no JPEG", {}, "TJPEGImage from", 0, "Not a JPEG file", true,
       [](QByteArray jpeg) { return jpeg.replace(0, 4, "\x89PNG"); }},
      // A picture of another kind saved under the JPEG name: the file and its real kind.
      {"a PNG picture named .jpg", {}, "TJPEGImage from", 0,
       "the data file 'board.jpg': a PNG picture, not a JPEG file: save it as JPEG", true, [](QByteArray jpeg) {
         QByteArray png;
         QBuffer buffer(&png);
         buffer.open(QIODevice::WriteOnly);
         QImage::fromData(jpeg, "JPG").save(&buffer, "PNG");
         return png;
       }},
      {"an invalid enumeration value", {{"HighlightType = htOptions\n      RadioPanel = LEDPanel", "HighlightType = htOption\n      RadioPanel = LEDPanel"}},
       "htOption\n", 0,
       "invalid value htOption for property HighlightType: one of THighlightType (htOptions, htSettings, htCalibration) expected",
       true},
      // An entry's 'end' left out: the next one closes it, indented for the board image, and
      // the text ends with the main window open. The entry without its own is named.
      {"an entry without its end", {{"      Title = '&USB Connector'\n    end\n", "      Title = '&USB Connector'\n"}},
       "object USBHighlight", 0,
       "entry USBHighlight has no 'end' of its own: the 'end' at line 27, column 3 closes it, though indented for an "
       "entry further out, and the text ends with entry MainForm left open",
       true},
      {"a photograph cut short", {}, "TJPEGImage from", 0, "Premature end of JPEG file", true,
       [](QByteArray jpeg) { return jpeg.left(jpeg.size() / 2); }},
  };
}

// "LINE:COLUMN" (1-based) where the n-th occurrence of needle starts in text.
QString PlaceOf(const QString& text, const QString& needle, int occurrence) {
  qsizetype at = -1;
  for (int i = 0; i <= occurrence; ++i) at = text.indexOf(needle, at + 1);
  EXPECT_GE(at, 0) << needle.toStdString();
  const QString before = text.left(at);
  const qsizetype line = before.count(QLatin1Char('\n')) + 1;
  const qsizetype column = at - (before.lastIndexOf(QLatin1Char('\n')) + 1) + 1;
  return QStringLiteral("%1:%2").arg(line).arg(column);
}

struct Result {
  int status;
  QString out;
  QString err;
};

Result Check(const QStringList& args) {
  QString out;
  QString err;
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  const int status = RunCheck(args, outStream, errStream);
  outStream.flush();
  errStream.flush();
  return {status, out, err};
}

using GuideCheck = AppTest;

}  // namespace

TEST_F(GuideCheck, EachProblemIsReportedAtItsPlaceWithItsStatus) {
  for (const Problem& p : Problems()) {
    SCOPED_TRACE(p.name);
    AssetCopy assets;
    QString text = QString::fromLatin1(kSmall);
    for (const auto& [find, replace] : p.edits) {
      ASSERT_TRUE(text.contains(find)) << find.toStdString();
      text.replace(find, replace);
    }
    assets.WriteDescription(text);
    if (p.photo) assets.WritePhoto(p.photo(assets.ReadPhoto()));
    const QString path = assets.DescriptionPath();
    const Result r = Check({path});
    const QString prefix = QStringLiteral("%1:%2: %3: ")
                               .arg(path, PlaceOf(text, QLatin1String(p.at), p.occurrence),
                                    QLatin1String(p.error ? "error" : "warning"));
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
      return line.startsWith(prefix) && line.contains(QLatin1String(p.message));
    })) << "expected: " << prefix.toStdString() << "..." << p.message << "\n  got: " << r.out.toStdString();
    EXPECT_EQ(r.status, p.error ? 1 : 0) << r.out.toStdString();
    EXPECT_EQ(Check({QStringLiteral("--strict"), path}).status, 1) << "--strict fails on warnings too";
    if (!p.error) {
      EXPECT_FALSE(r.out.contains(QLatin1String(": error: "))) << r.out.toStdString();
    }
  }
}

// The small description, and variants of it just inside each rule's edge.
TEST_F(GuideCheck, CleanDescriptionsPassWithOnlyTheSummary) {
  const struct {
    const char* name;
    std::vector<std::pair<QString, QString>> edits;
  } cases[] = {
      {"as it is", {}},
      {"a ring on the photograph's last row", {{"Top = 109", "Top = 524"}}},
      {"a ring on the photograph's last column", {{"      Left = 0\n      Top = 109", "      Left = 500\n      Top = 109"}}},
      {"rings of two items sharing an edge", {{"Top = 109", "Top = 174"}}},
      {"the jumper's controls, a handler written in lower case",
       {{kMenu, QString::fromLatin1(kJumperPanel)},
        {"      Top = 88\n      Width = 121\n      Height = 17\n      OnClick = PullRadioClick\n",
         "      Top = 88\n      Width = 121\n      Height = 17\n      OnClick = pullradioclick\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCopy small;
    QString text = QString::fromLatin1(kSmall);
    for (const auto& [find, replace] : c.edits) {
      ASSERT_TRUE(text.contains(find)) << find.toStdString();
      text.replace(find, replace);
    }
    small.WriteDescription(text);
    const Result r = Check({QStringLiteral("--strict"), small.DescriptionPath()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.toStdString(), "1 description checked: 0 errors, 0 warnings\n");
    EXPECT_TRUE(r.err.isEmpty());
    // The check leaves the screen as it found it, with no frame assumed.
    EXPECT_TRUE(AssumedScreenSize().isEmpty());
    EXPECT_FALSE(AssumedFrame().has_value());
  }
}

// A box raised while the main window is built or painted is answered and reported, each text
// once however often it comes.
TEST_F(GuideCheck, AMessageBoxIsReportedOncePerText) {
  RegisterClass<TBoxOnPaint>();
  AssetCopy small;
  QString text = QString::fromLatin1(kSmall);
  text.replace(kMenu, QStringLiteral("  object Boxer: TBoxOnPaint\n    Left = 8\n    Top = 8\n    Width = 20\n    Height = 20\n  end\n") + kMenu);
  small.WriteDescription(text);
  TBoxOnPaint::raised = 0;
  const Result r = Check({small.DescriptionPath()});
  ASSERT_GT(TBoxOnPaint::raised, 1) << "the control was painted more than once";
  const QString report = QStringLiteral("%1:%2: error: the main window reports: the same fault again\n")
                             .arg(small.DescriptionPath(), PlaceOf(text, QStringLiteral("object MainForm"), 0));
  EXPECT_EQ(r.out.count(QLatin1String("the main window reports")), 1) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(report)) << r.out.toStdString();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(boxes->Boxes().empty()) << "the check answers its own message boxes";
}

// The real description has no error. Its pull-up text runs to about nine lines in a box that
// shows four: the program's own popup needs its scroll bar there, and the check says so.
TEST_F(GuideCheck, TheRealDescriptionHasNoErrorAndOneRightWarning) {
  AssetCopy assets;
  const QString path = assets.DescriptionPath();
  const Result r = Check({path, path});
  const std::string warning = QStringLiteral("%1:%2: warning: the text of PullHighlight's popup is longer than its box")
                                  .arg(path, PlaceOf(assets.ReadDescription(), QStringLiteral("Lines = (\n      'Each port"), 0))
                                  .toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_EQ(lines[0].toStdString().substr(0, warning.size()), warning);
  EXPECT_EQ(lines[1], lines[0]) << "each file is checked afresh";
  EXPECT_EQ(lines[2].toStdString(), "2 descriptions checked: 0 errors, 2 warnings");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Check({QStringLiteral("--strict"), path}).status, 1);
}

TEST_F(GuideCheck, FilesThatCannotBeReadAndWrongArgumentsEndWithStatusTwo) {
  AssetCopy assets;
  const QString missing = assets.DescriptionPath() + QStringLiteral(".missing");
  const QString folder = QFileInfo(assets.DescriptionPath()).absolutePath();
  const Result r = Check({missing, assets.DescriptionPath(), folder});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.contains(missing + QStringLiteral(": error: cannot be read: no such file"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(folder + QStringLiteral(": error: cannot be read: a folder"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith(QLatin1String("3 descriptions checked: 0 errors, 1 warning, 2 unreadable\n")))
      << r.out.toStdString();

  // A file that cannot be read decides the status over one with errors, in either order.
  AssetCopy damaged;
  damaged.WriteDescription(QString::fromLatin1(kSmall).replace(QStringLiteral("Width = 109"), QStringLiteral("Width == 109")));
  for (const QStringList& files : {QStringList{missing, damaged.DescriptionPath()}, QStringList{damaged.DescriptionPath(), missing}}) {
    const Result both = Check(files);
    EXPECT_EQ(both.status, 2) << both.out.toStdString();
    EXPECT_TRUE(both.out.endsWith(QLatin1String("2 descriptions checked: 1 error, 0 warnings, 1 unreadable\n")))
        << both.out.toStdString();
  }

  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--strict")},
                                  QStringList{QStringLiteral("--fix"), assets.DescriptionPath()}}) {
    const Result bad = Check(args);
    EXPECT_EQ(bad.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains(QLatin1String("qx8840-guide check: "))) << bad.err.toStdString();
  }
}

// Every text that the reader's tests damage or make hostile ends in a report and a summary:
// no crash, no hang, no message box left waiting.
TEST_F(GuideCheck, DamagedAndHostileDescriptionsEndWithAClearReport) {
  auto expectReport = [](const std::string& name, const QString& path, bool mustFail) {
    Result r = Check({path});
    EXPECT_NE(r.status, 2) << name;
    if (mustFail) {
      EXPECT_EQ(r.status, 1) << name << "\n" << r.out.left(500).toStdString();
    }
    EXPECT_TRUE(r.out.contains(QLatin1String("1 description checked: "))) << name;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      EXPECT_TRUE(line.startsWith(path + QLatin1Char(':')) || line.startsWith(QLatin1String("1 description checked")))
          << name << ": " << line.left(300).toStdString();
      EXPECT_LT(line.size(), 1000) << name;
    }
    return r;
  };
  for (const description_cases::Fault& d : description_cases::Faults()) {
    AssetCopy assets;
    if (*d.find) {
      assets.WriteDescription(
          assets.ReadDescription().replace(QString::fromUtf8(d.find), QString::fromUtf8(d.replace)));
    }
    if (d.photo) assets.WritePhoto(d.photo(assets.ReadPhoto()));
    expectReport(d.name, assets.DescriptionPath(), true);
  }
  for (const description_cases::Hostile& h : description_cases::Cases()) {
    AssetCopy assets;
    {
      QFile file(assets.DescriptionPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << h.name;
      file.write(h.text());
    }
    const Result r = expectReport(h.name, assets.DescriptionPath(), false);
    // The reader's refusal at its place: "line L, column C: MESSAGE" as PATH:L:C: error: MESSAGE.
    if (h.error) {
      static const QRegularExpression placed(QStringLiteral("^line (\\d+), column (\\d+): (.*)$"));
      const QRegularExpressionMatch m = placed.match(QString::fromUtf8(h.error));
      ASSERT_TRUE(m.hasMatch()) << h.name;
      const QString report = QStringLiteral("%1:%2:%3: error: %4")
                                 .arg(assets.DescriptionPath(), m.captured(1), m.captured(2), m.captured(3));
      EXPECT_TRUE(r.out.startsWith(report)) << h.name << "\n  expected: " << report.toStdString()
                                             << "\n  got: " << r.out.left(500).toStdString();
    }
  }
  EXPECT_TRUE(boxes->Boxes().empty()) << "the check answers its own message boxes";
}

// A photograph of another size than the board image declares is one fault, said once: the
// rings are placed in the board image's pixels and are measured against them, not against
// the photograph.
TEST_F(GuideCheck, APhotographOfAnotherSizeIsOneError) {
  AssetCopy assets;
  const QImage photo = QImage::fromData(assets.ReadPhoto(), "JPG");
  ASSERT_FALSE(photo.isNull());
  QByteArray smaller;
  QBuffer buffer(&smaller);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(photo.scaled(photo.width() / 2, photo.height() / 2).save(&buffer, "JPG"));
  assets.WritePhoto(smaller);
  const Result r = Check({assets.DescriptionPath()});
  EXPECT_EQ(r.out.count(QLatin1String(": error: ")), 1) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("error: the photograph is %1 x %2 pixels, but board image BoardImage1 is 600 x 549")
                                 .arg(photo.width() / 2)
                                 .arg(photo.height() / 2)))
      << r.out.toStdString();
  EXPECT_EQ(r.status, 1);
}

// The scrolling warning names the property to raise and the value that shows the whole text,
// and that value does: the check of the mended description is clean, one pixel less is not.
TEST_F(GuideCheck, TheScrollingWarningGivesTheMemoHeightThatShowsTheWholeText) {
  const QString longText = QStringLiteral(
      "('The USB connector on this board is a USB type B socket.' 'two' 'three' 'four' 'five' 'six' 'seven' 'eight' 'nine')");
  QString text = QString::fromLatin1(kSmall).replace(
      QStringLiteral("('The USB connector on this board is a USB type B socket.')"), longText);
  AssetCopy assets;
  assets.WriteDescription(text);
  const Result r = Check({assets.DescriptionPath()});
  static const QRegularExpression mend(QStringLiteral("; MemoHeight = (\\d+) on USBPanel shows it whole \\(now 58\\)$"),
                                       QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = mend.match(r.out);
  ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
  const int height = m.captured(1).toInt();
  EXPECT_GT(height, 58);
  const auto withMemoHeight = [&](int value) {
    assets.WriteDescription(QString(text).replace(QStringLiteral("    Height = 9\n    Lines = ") + longText,
                                                  QStringLiteral("    Height = 9\n    MemoHeight = %1\n    Lines = ").arg(value) + longText));
    return Check({QStringLiteral("--strict"), assets.DescriptionPath()});
  };
  const Result mended = withMemoHeight(height);
  EXPECT_EQ(mended.status, 0) << mended.out.toStdString();
  EXPECT_EQ(mended.out.toStdString(), "1 description checked: 0 errors, 0 warnings\n");
  const Result short1 = withMemoHeight(height - 1);
  EXPECT_TRUE(short1.out.contains(QStringLiteral("MemoHeight = %1 on USBPanel shows it whole (now %2)").arg(height).arg(height - 1)))
      << short1.out.toStdString();
}

// The text is read once, so a description that can be read only once (a FIFO, a pipe) is
// checked as the same file would be; its photograph is looked for beside the FIFO.
TEST_F(GuideCheck, ADescriptionFromAFifoIsCheckedAsTheFileIs) {
  AssetCopy assets;
  const QString broken = QString::fromLatin1(kSmall).replace(QStringLiteral("Width = 109"), QStringLiteral("Width == 109"));
  for (const QString& text : {QString::fromLatin1(kSmall), broken}) {
    assets.WriteDescription(text);
    const Result fromFile = Check({assets.DescriptionPath()});
    const QString fifo = QFileInfo(assets.DescriptionPath()).absolutePath() + QStringLiteral("/pipe.form");
    QFile::remove(fifo);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::thread writer([&] {
      QFile file(fifo);
      if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    });
    const Result fromFifo = Check({fifo});
    writer.join();
    EXPECT_EQ(fromFifo.status, fromFile.status) << fromFifo.out.toStdString();
    EXPECT_EQ(QString(fromFifo.out).replace(fifo, QStringLiteral("F")).toStdString(),
              QString(fromFile.out).replace(assets.DescriptionPath(), QStringLiteral("F")).toStdString());
  }
}

#include "test_check.moc"
