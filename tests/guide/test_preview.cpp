// qx8840-guide preview: the pictures and the contact sheet it writes for the real description,
// checked against the program's own windows built the same way; its arguments, its failures,
// and every damaged or hostile description that the reader's tests use.
#include "app/DescriptionCases.h"
#include "AssumedScreen.h"
#include "Commands.h"
#include "PopupForm.h"
#include "Preview.h"
#include "TestSupport.h"
#include "template.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct PreviewRun {
  int status = -1;
  QString out;
  QString err;
};

PreviewRun Preview(const QStringList& args) {
  PreviewRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  run.status = RunPreview(args, out, err);
  out.flush();
  err.flush();
  return run;
}

QString ReadText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// What the running program shows for one linked group: its first highlight's place and the
// popup's inside once the pointer has lit it.
struct ProgramItem {
  QString title;
  QRect ring;  // photograph pixels
  QSize popupInside;
  QPoint popupFrame;  // the inside's offset in the frame
  QSize popupOuter;
  QPoint panelDesigned;
  QRgb idleCrest = 0;
  QRgb focusCrest = 0;  // lit, its popup the active window: as the pointer leaves it on the ring
};

// The crest of the ring on its horizontal axis, right side, in the highlight's own pixels.
QPoint Crest(const QSize& ring) {
  const int mx = ring.width() - 1;
  return {static_cast<int>(0.9375 * mx + 0.5), (ring.height() - 1) / 2};
}

// Built as the program builds its main window, maximised, shown in the window manager's frame,
// and each group lit in turn.
std::vector<ProgramItem> RunProgram(const QString& description, const TAssumedFrame& frame, int& designedBoardLeft,
                                    int& designedBoardTop, int& mainFrameLeft) {
  SetAssumedFrame(frame);
  struct Restore {
    ~Restore() { SetAssumedFrame(std::nullopt); }
  } restore;
  TApplication app;
  MessageBoxRecorder boxes;
  auto* form = app.CreateForm<TMainForm>(description);
  form->Frame()->SetAssumedMaximised(true);
  designedBoardLeft = form->BoardImage1->Left();
  designedBoardTop = form->BoardImage1->Top();
  std::vector<ProgramItem> items;
  std::vector<TBoardHighlight*> firsts;
  std::vector<QPoint> panels;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* h = qobject_cast<TBoardHighlight*>(form->Components(i));
    if (!h) continue;
    bool seen = false;
    for (const TBoardHighlight* f : firsts) seen = seen || (f->Title() == h->Title() && f->HighlightType() == h->HighlightType());
    if (seen) continue;
    firsts.push_back(h);
    panels.emplace_back(h->RadioPanel()->Left(), h->RadioPanel()->Top());
  }
  form->Show();
  ProcessEvents();
  mainFrameLeft = form->Frame()->geometry().x() - form->Frame()->OuterGeometry().x();
  for (size_t i = 0; i < firsts.size(); ++i) {
    TBoardHighlight* h = firsts[i];
    ProgramItem item;
    item.title = h->PlainTitle();
    item.ring = QRect(h->Left(), h->Top(), h->Width(), h->Height());
    item.panelDesigned = panels[i];
    const QPoint c = Crest(item.ring.size());
    item.idleCrest = h->IdleImage()->Image().pixel(c);
    item.focusCrest = h->FocusImage()->Image().pixel(c);
    h->Perform(CM_MOUSEENTER, 0, 0);
    ProcessEvents();
    EXPECT_NE(h->Popup(), nullptr) << item.title.toStdString();
    if (TPopupForm* popup = h->Popup()) {
      item.popupInside = QSize(popup->ClientWidth(), popup->ClientHeight());
      item.popupFrame = popup->Frame()->geometry().topLeft() - popup->Frame()->OuterGeometry().topLeft();
      item.popupOuter = QSize(popup->Width(), popup->Height());
    }
    if (h->Popup()) h->Popup()->Close();
    ProcessEvents();
    items.push_back(item);
  }
  return items;
}

int Attribute(const QString& html, const char* name) {
  const QRegularExpression re(QStringLiteral("%1=\"(-?[0-9]+)\"").arg(QLatin1String(name)));
  const QRegularExpressionMatch m = re.match(html);
  EXPECT_TRUE(m.hasMatch()) << name;
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

// The real description on two screens and in three window managers' frames: every file, each
// picture's size, the rings at their crests as the program blends them, each popup's inside as
// the program sizes it in that frame, and each popup placed by the program's rule against the
// chosen screen (on 1024 x 768 the digital connectors' popup runs past the right edge and is
// moved back), its outer frame, title bar and borders included, kept on the screen.
TEST(Preview, TheRealDescriptionOnTwoScreens) {
  AssetCopy assets;
  struct Case {
    QSize screen;
    const char* frameArgument;  // nullptr: the default
    TAssumedFrame frame;
  };
  TAssumedFrame mutter;
  ASSERT_TRUE(ParseFrame(QStringLiteral("mutter"), mutter).isEmpty());
  const std::vector<Case> cases = {
      {QSize(1280, 1024), nullptr, DefaultFrame()},
      {QSize(1024, 768), nullptr, DefaultFrame()},
      {QSize(1024, 768), "mutter", mutter},
      {QSize(1024, 768), "none", TAssumedFrame{}},
      {QSize(1280, 1024), "3,24,3,3", TAssumedFrame{{3, 24, 3, 3}, {0, 24, 0, 0}}},
  };
  for (const Case& c : cases) {
    const QSize screen = c.screen;
    SCOPED_TRACE(QStringLiteral("%1x%2, frame %3")
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(QLatin1String(c.frameArgument ? c.frameArgument : "default"))
                     .toStdString());
    int designLeft = 0;
    int designTop = 0;
    int frameLeft = 0;
    const std::vector<ProgramItem> program = RunProgram(assets.DescriptionPath(), c.frame, designLeft, designTop, frameLeft);
    ASSERT_EQ(program.size(), 4u);
    EXPECT_EQ(frameLeft, c.frame.maximised.left());
    QTemporaryDir out;
    QStringList args = {assets.DescriptionPath(), QStringLiteral("-o"), out.path()};
    if (screen != QSize(1280, 1024)) args << QStringLiteral("--screen") << QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    if (c.frameArgument) args << QStringLiteral("--frame=%1").arg(QLatin1String(c.frameArgument));
    const PreviewRun run = Preview(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QDir dir(out.path());

    QStringList expected = {QStringLiteral("index.html"), QStringLiteral("main.png")};
    for (size_t i = 1; i <= program.size(); ++i) {
      expected << QStringLiteral("item-%1-lit.png").arg(i) << QStringLiteral("item-%1-popup.png").arg(i);
    }
    expected.sort();
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());

    const QString html = ReadText(dir.filePath(QStringLiteral("index.html")));
    const QPoint photo(Attribute(html, "data-photo-x"), Attribute(html, "data-photo-y"));
    // Maximized, the main window is the whole screen; the board image centres itself on it.
    const QImage main(dir.filePath(QStringLiteral("main.png")));
    ASSERT_EQ(main.size(), screen);
    const int boardLeft = (screen.width() - 600) / 2;
    const int boardTop = (screen.height() - 549) / 2;
    EXPECT_EQ(photo.x(), frameLeft + boardLeft);

    for (size_t i = 0; i < program.size(); ++i) {
      const ProgramItem& p = program[i];
      SCOPED_TRACE(p.title.toStdString());
      EXPECT_TRUE(run.err.contains(QStringLiteral("preview: %1/4 %2\n").arg(i + 1).arg(p.title))) << run.err.toStdString();
      const QPoint crest = photo + p.ring.topLeft() + Crest(p.ring.size());
      EXPECT_EQ(main.pixel(crest), p.idleCrest) << "idle ring at its crest";

      const QImage lit(dir.filePath(QStringLiteral("item-%1-lit.png").arg(i + 1)));
      const QImage popup(dir.filePath(QStringLiteral("item-%1-popup.png").arg(i + 1)));
      ASSERT_EQ(lit.size(), screen);
      EXPECT_EQ(lit.pixel(crest), p.focusCrest) << "lit ring, its popup active, at its crest";
      EXPECT_EQ(popup.size(), p.popupInside) << "the popup's inside in the running program";
      EXPECT_EQ(p.popupFrame, QPoint(c.frame.normal.left(), c.frame.normal.top())) << "the popup's frame";

      // Where the program puts the popup: its panel's designed place, moved as far as the board
      // image moved, its outer frame kept on the screen.
      int x = boardLeft + p.panelDesigned.x() - designLeft;
      int y = boardTop + p.panelDesigned.y() - designTop;
      x = x < 0 ? 0 : std::min(x, screen.width() - p.popupOuter.width());
      y = y < 0 ? 0 : std::min(y, screen.height() - p.popupOuter.height());
      EXPECT_EQ(lit.copy(QRect(QPoint(x, y) + p.popupFrame, popup.size())), popup.convertToFormat(lit.format()))
          << "expected the popup's frame at " << x << "," << y;
      EXPECT_TRUE(html.contains(QStringLiteral("placed at %1, %2<").arg(x).arg(y))) << "expected at " << x << "," << y;
    }
  }
}

// Everything the description says reaches the page as text, never as markup; so does the
// path of the description, here in a folder named like markup.
TEST(Preview, TheContactSheetEscapesTheDescriptionsText) {
  AssetCopy assets;
  QString text = assets.ReadDescription();
  text.replace(QStringLiteral("'&USB Connector'"), QStringLiteral("'<b>USB</b> & \"Co\"'"));
  text.replace(QStringLiteral("('The LED indicates power and activity.')"),
               QStringLiteral("('<script>alert(1)</script>' '&amp; <img src=x>')"));
  QTemporaryDir scratch;
  const QString folder = scratch.filePath(QStringLiteral("R&D <x>"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString description = folder + QStringLiteral("/MainForm.form");
  {
    QFile file(description);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  ASSERT_TRUE(QFile::copy(assets.PhotoPath(), folder + QStringLiteral("/board.jpg")));
  QTemporaryDir out;
  const PreviewRun run = Preview({description, QStringLiteral("-o"), out.path()});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QString html = ReadText(QDir(out.path()).filePath(QStringLiteral("index.html")));
  for (const char* raw : {"<b>USB", "<script>", "<img src=x>", "\"Co\"", "R&D <x>"}) {
    EXPECT_FALSE(html.contains(QLatin1String(raw))) << raw;
  }
  for (const char* escaped : {"&lt;b&gt;USB&lt;/b&gt; &amp; &quot;Co&quot;", "&lt;script&gt;alert(1)&lt;/script&gt;",
                              "&amp;amp; &lt;img src=x&gt;", "R&amp;D &lt;x&gt;/MainForm.form</h1>"}) {
    EXPECT_TRUE(html.contains(QLatin1String(escaped))) << escaped;
  }
}

namespace {
// Replaces every from in a description's text by to; from must be there.
void ReplaceInDescription(QString& text, const char* from, const char* to) {
  ASSERT_TRUE(text.contains(QLatin1String(from))) << "not in the description: " << from;
  text.replace(QLatin1String(from), QLatin1String(to));
}
}  // namespace

// Rings are one item when they share parent, title and kind: the same title in another kind,
// or on another parent, is an item of its own.
TEST(Preview, AnItemIsTheRingsOfOneParentTitleAndKind) {
  AssetCopy assets;
  QString text = assets.ReadDescription();
  const auto change = [&text](const char* from, const char* to) { ReplaceInDescription(text, from, to); };
  change("      Top = 491\n      Width = 441\n      Height = 57\n      HighlightType = htOptions\n      RadioPanel = DataPanel\n",
         "      Top = 491\n      Width = 441\n      Height = 57\n      HighlightType = htSettings\n");
  change("  object PullPanel: TRadioPanel\n",
         "  object Loose: TBoardHighlight\n    Left = 5\n    Top = 5\n    HighlightType = htOptions\n"
         "    Title = '&USB Connector'\n  end\n  object PullPanel: TRadioPanel\n");
  assets.WriteDescription(text);
  QTemporaryDir out;
  const PreviewRun run = Preview({assets.DescriptionPath(), QStringLiteral("-o"), out.path()});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("preview: 6/6 USB Connector\n"))) << run.err.toStdString();
  const QString html = ReadText(QDir(out.path()).filePath(QStringLiteral("index.html")));
  for (const char* item : {"<h2>2. USB Connector</h2>\n<p>Kind: information (blue ring); rings: 1;",
                           "<h2>3. Digital Connector</h2>\n<p>Kind: information (blue ring); rings: 2;",
                           "<h2>4. Digital Connector</h2>\n<p>Kind: setting (yellow ring); rings: 1;",
                           "<h2>6. USB Connector</h2>\n<p>Kind: information (blue ring); rings: 1;"}) {
    EXPECT_TRUE(html.contains(QLatin1String(item))) << item;
  }
}

// Items the real description does not have: one that opens no popup, one whose first ring
// opens none but a linked ring does, one without a panel, and an untitled one beside the board.
TEST(Preview, ItemsWithoutPopupPanelOrTitle) {
  AssetCopy assets;
  QString text = assets.ReadDescription();
  const auto change = [&text](const char* from, const char* to) { ReplaceInDescription(text, from, to); };
  change("      RadioPanel = USBPanel\n", "      CreatePopup = False\n      RadioPanel = USBPanel\n");
  change("      Left = 112\n      Top = 0\n", "      Left = 112\n      Top = 0\n      CreatePopup = False\n");
  change("      RadioPanel = LEDPanel\n", "");
  change("  object PullPanel: TRadioPanel\n",
         "  object Loose: TBoardHighlight\n    Left = 5\n    Top = 5\n    Title = ''\n  end\n"
         "  object PullPanel: TRadioPanel\n");
  assets.WriteDescription(text);
  QTemporaryDir out;
  const PreviewRun run = Preview({assets.DescriptionPath(), QStringLiteral("-o"), out.path()});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QDir dir(out.path());
  const QStringList popups = dir.entryList({QStringLiteral("item-*-popup.png")}, QDir::Files, QDir::Name);
  EXPECT_EQ(popups.join(QLatin1Char(' ')).toStdString(),
            "item-1-popup.png item-3-popup.png item-4-popup.png item-5-popup.png");
  EXPECT_EQ(dir.entryList({QStringLiteral("item-*-lit.png")}, QDir::Files).size(), 5);
  EXPECT_TRUE(run.err.contains(QStringLiteral("preview: 5/5 (no title)\n"))) << run.err.toStdString();
  const QString html = ReadText(dir.filePath(QStringLiteral("index.html")));
  EXPECT_TRUE(html.contains(QStringLiteral("<h2>2. USB Connector</h2>")));
  EXPECT_EQ(html.count(QStringLiteral("it opens no popup")), 1);
}

// Run where an application object already exists (as inside a test): it uses that one and
// leaves it as it found it, without a main window of the preview's.
using PreviewBesideAnApplication = AppTest;
TEST_F(PreviewBesideAnApplication, LeavesTheApplicationAsItFoundIt) {
  AssetCopy assets;
  QTemporaryDir out;
  const int forms = Screen->FormCount();
  const PreviewRun run = Preview({assets.DescriptionPath(), QStringLiteral("-o"), out.path()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("item-4-popup.png"))));
  EXPECT_EQ(Application, app.get());
  EXPECT_EQ(app->MainForm(), nullptr);
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_TRUE(AssumedScreenSize().isEmpty());
  EXPECT_FALSE(AssumedFrame().has_value());
}

// Wrong arguments end with status 2 and the usage; a description or a file that cannot be
// read or written with status 1 and a message naming it. Nothing of the pictures is left
// half-made as a success.
TEST(Preview, ArgumentsAndFailuresEachEndWithTheirStatusAndMessage) {
  AssetCopy assets;
  QTemporaryDir scratch;
  const QString dir = scratch.filePath(QStringLiteral("out"));
  const QString desc = assets.DescriptionPath();
  // A file where a folder must be, and a folder where a picture must be written.
  const QString plainFile = scratch.filePath(QStringLiteral("plain"));
  {
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString blocked = scratch.filePath(QStringLiteral("blocked"));
  ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/item-2-popup.png")));
  const QString missing = scratch.filePath(QStringLiteral("missing.form"));
  // A contact sheet that cannot be written: its writes fail only when flushed.
  const QString full = scratch.filePath(QStringLiteral("full"));
  ASSERT_TRUE(QDir().mkpath(full));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full + QStringLiteral("/index.html")));

  struct Case {
    const char* name;
    QStringList args;
    int status;
    QString message;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 2, QStringLiteral("no description given")},
      {"no output folder", {desc}, 2, QStringLiteral("no output folder given")},
      {"-o without a value", {desc, QStringLiteral("-o")}, 2, QStringLiteral("-o needs a value")},
      {"two descriptions", {desc, desc, QStringLiteral("-o"), dir}, 2, QStringLiteral("more than one description")},
      {"unknown option", {desc, QStringLiteral("-o"), dir, QStringLiteral("--fast")}, 2, QStringLiteral("unknown option '--fast'")},
      {"screen not a size", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("big")}, 2,
       QStringLiteral("not 'big'")},
      {"screen of no width", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen=0x768")}, 2,
       QStringLiteral("--screen 0x768 is smaller than 640x480")},
      {"screen too small for the windows", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("10x10")}, 2,
       QStringLiteral("--screen 10x10 is smaller than 640x480, the smallest screen the program's windows fit on")},
      // The limits themselves: accepted (the run goes on to the missing description), one
      // pixel beyond refused.
      {"the smallest screen", {missing, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("640x480")}, 1,
       QStringLiteral("the board description cannot be read")},
      {"one column short of the smallest", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("639x480")}, 2,
       QStringLiteral("--screen 639x480 is smaller than 640x480")},
      {"one row short of the smallest", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("640x479")}, 2,
       QStringLiteral("--screen 640x479 is smaller than 640x480")},
      {"the largest screen", {missing, QStringLiteral("-o"), dir, QStringLiteral("--screen=8192x8192")}, 1,
       QStringLiteral("the board description cannot be read")},
      {"one column beyond the largest", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen=8193x8192")}, 2,
       QStringLiteral("--screen 8193x8192 is larger than 8192x8192")},
      {"screen too large", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("99999x768")}, 2,
       QStringLiteral("--screen 99999x768 is larger than 8192x8192")},
      {"screen too tall", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("1024x99999")}, 2,
       QStringLiteral("--screen 1024x99999 is larger than 8192x8192")},
      {"screen negative", {desc, QStringLiteral("-o"), dir, QStringLiteral("--screen"), QStringLiteral("-1024x768")}, 2,
       QStringLiteral("not '-1024x768'")},
      {"frame not a frame", {desc, QStringLiteral("-o"), dir, QStringLiteral("--frame"), QStringLiteral("thick")}, 2,
       QStringLiteral("--frame wants openbox, mutter, none or LEFT,TOP,RIGHT,BOTTOM in pixels (such as 1,20,1,5, or "
                      "1,20,1,5:0,19,0,0 with the maximised window's), not 'thick'")},
      {"frame of three sides", {desc, QStringLiteral("-o"), dir, QStringLiteral("--frame=1,20,1")}, 2,
       QStringLiteral("not '1,20,1'")},
      {"frame wider than any", {desc, QStringLiteral("-o"), dir, QStringLiteral("--frame"), QStringLiteral("1,20,1,5:0,200,0,0")}, 2,
       QStringLiteral("--frame 1,20,1,5:0,200,0,0: no window manager draws a frame that wide (a title bar of at most 160 "
                      "pixels, other sides at most 100)")},
      {"frame without its value", {desc, QStringLiteral("-o"), dir, QStringLiteral("--frame")}, 2,
       QStringLiteral("--frame needs a value")},
      {"no such description", {missing, QStringLiteral("-o"), dir}, 1,
       QStringLiteral("qx8840-guide preview: the board description cannot be read: ") + missing + QStringLiteral(": no such file\n")},
      {"output folder is a file", {desc, QStringLiteral("-o"), plainFile}, 1,
       QStringLiteral("cannot create the folder ") + plainFile},
      {"a picture cannot be written", {desc, QStringLiteral("-o"), blocked}, 1,
       QStringLiteral("cannot write ") + blocked + QStringLiteral("/item-2-popup.png")},
      {"the contact sheet cannot be written", {desc, QStringLiteral("-o"), full}, 1,
       QStringLiteral("cannot write ") + full + QStringLiteral("/index.html: ")},
  };
  for (const Case& c : cases) {
    const PreviewRun run = Preview(c.args);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << c.name << "\n  got: " << run.err.toStdString();
    if (c.status == 2) {
      EXPECT_TRUE(run.err.contains(QStringLiteral("Try 'qx8840-guide preview --help' for more information."))) << c.name;
    }
    EXPECT_TRUE(run.out.isEmpty()) << c.name << ": a failed run says it wrote\n  " << run.out.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral("/index.html"))) << "a failed run wrote its contact sheet";
  EXPECT_FALSE(QFileInfo::exists(dir)) << "a refused run made the output folder";
}

// Every description the reader's tests damage or make hostile: refused with the reader's
// message naming the file (status 1), or previewed soundly (status 0); never a crash.
TEST(Preview, EveryDamagedOrHostileDescriptionEndsWithAClearMessage) {
  using namespace description_cases;
  QTemporaryDir out;
  for (const Hostile& h : Cases()) {
    AssetCopy assets;
    {
      QFile file(assets.DescriptionPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << h.name;
      file.write(h.text());
    }
    const PreviewRun run = Preview({assets.DescriptionPath(), QStringLiteral("-o"), out.path()});
    if (h.error) {
      EXPECT_EQ(run.status, 1) << h.name;
      // Said once, naming the file by its path as given.
      EXPECT_TRUE(run.err.contains(QStringLiteral("the board description cannot be read: ") + assets.DescriptionPath() +
                                   QStringLiteral(", ") + QLatin1String(h.error)))
          << h.name << "\n  got: " << run.err.left(300).toStdString();
      EXPECT_EQ(run.err.count(assets.DescriptionPath()), 1) << h.name << "\n  got: " << run.err.left(300).toStdString();
    } else {
      EXPECT_EQ(run.status, 0) << h.name << "\n  got: " << run.err.left(300).toStdString();
    }
  }
  for (const Fault& f : Faults()) {
    AssetCopy assets;
    QString text = assets.ReadDescription();
    if (*f.find) assets.WriteDescription(text.replace(QLatin1String(f.find), QLatin1String(f.replace)));
    if (f.photo) assets.WritePhoto(f.photo(assets.ReadPhoto()));
    const PreviewRun run = Preview({assets.DescriptionPath(), QStringLiteral("-o"), out.path()});
    EXPECT_EQ(run.status, 1) << f.name;
    EXPECT_TRUE(run.err.contains(QStringLiteral("the board description cannot be read: ") + assets.DescriptionPath() +
                                 QStringLiteral(", line ")))
        << f.name << "\n  got: " << run.err.toStdString();
    EXPECT_EQ(run.err.count(assets.DescriptionPath()), 1) << f.name << "\n  got: " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(f.message))) << f.name << "\n  got: " << run.err.toStdString();
  }
}
