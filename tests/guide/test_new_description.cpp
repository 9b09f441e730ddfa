// New from a photograph: the description made for the real photograph opens in the designer with
// a board image of the photograph's size and no rings, passes the guide tool's check, and opens
// the guide's own window; a photograph that cannot be used is said and nothing is written; a
// file already there is never replaced.
#include "BoardHighlight.h"
#include "Document.h"
#include "Jpeg.h"
#include "NewDescription.h"
#include "Startup.h"
#include "TestSupport.h"
#include "template.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using NewDescription = AppTest;

// Reads the photograph embedded as a resource; if the resource cannot be opened the result is
// empty, and every later comparison against Photograph() is then made with an empty array.
QByteArray Photograph() {
  QFile file(QStringLiteral(":/assets/board.jpg"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT_TRUE here returns only from this helper on failure, so the calling test goes on, with
// the missing file showing up in a later check. The QFile closes and flushes when it goes out of
// scope.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// Lists every entry but . and .., folders, hidden and system entries included, sorted by name.
// QDir::System also lists broken symbolic links, so a dangling link counts as a file taken.
QStringList Files(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Encodes the image into memory in the given format; if saving fails the result is empty.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}
// A JPEG photograph of one colour.
QByteArray Plain(int width, int height) {
  // Only the size matters for the size cases. For example, 16384 x 1025 is 16,793,600 pixels, just
  // over 4096 x 4096 = 16,777,216, while 4096 x 4000 is 16,384,000, under that limit yet expected
  // to fail on the window's size.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::gray);
  return Encoded(image, "JPG");
}
}  // namespace

// For "it's a board.jpeg", completeBaseName drops only the last suffix, so the description is
// expected at "it's a board.form" beside the photograph.
TEST_F(NewDescription, OpensInTheDesignerWithThePhotographAndNoRingsAndPassesTheCheck) {
  // The real photograph, and one whose name needs quoting in a description.
  for (const QString& name : {QStringLiteral("board.jpg"), QStringLiteral("it's a board.jpeg")}) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(name);
    Write(photo, Photograph());
    QString reason;
    const QString path = SaveNewDescription(photo, reason);
    ASSERT_FALSE(path.isEmpty()) << reason.toStdString();
    EXPECT_EQ(path, dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".form")));

    TDesignDocument doc(path);
    TMainForm* form = doc.Form();
    ASSERT_NE(form->BoardImage1, nullptr) << name.toStdString();
    EXPECT_TRUE(form->IsDesigning());
    TBoardImage* board = form->BoardImage1;
    // The board is expected at 600 x 549, the same size NewDescriptionInTheGuide expects for the
    // picture the guide loads.
    EXPECT_EQ(board->Width(), 600);
    EXPECT_EQ(board->Height(), 549);
    auto* jpeg = qobject_cast<TJPEGImage*>(board->Picture()->Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Data(), Photograph());
    EXPECT_EQ(board->Menu(), form->MainMenu1);
    EXPECT_EQ(board->ControlCount(), 0);
    // Each component is checked, so a single TBoardHighlight anywhere on the form fails the test
    // and names that component.
    for (int i = 0; i < form->ComponentCount(); ++i) {
      EXPECT_EQ(qobject_cast<TBoardHighlight*>(form->Components(i)), nullptr)
          << form->Components(i)->Name().toStdString();
    }
    // The window's client area holds the photograph where it stands, with room to spare.
    EXPECT_GT(form->ClientWidth(), board->Left() + board->Width());
    // Right and bottom edges must fall strictly inside the client area, and left and top must be
    // past zero, so there is a margin on all four sides.
    EXPECT_GT(form->ClientHeight(), board->Top() + board->Height());
    EXPECT_GT(board->Left(), 0);
    EXPECT_GT(board->Top(), 0);
    ASSERT_NE(form->SetSup, nullptr);
    EXPECT_EQ(form->SetSup->CardNameA(), QFileInfo(name).completeBaseName());

    // Channels are merged so that anything the tool writes to stderr also lands in out and is
    // shown when a check fails.
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(GUIDE_TOOL), {QStringLiteral("check"), path});
    ASSERT_TRUE(check.waitForFinished(60000));
    const QString out = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.endsWith(QLatin1String("1 description checked: 0 errors, 0 warnings\n")))
        << out.toStdString();
  }
}

// The program's own start on the new description, as main runs it: the window shown and the
// supporter's windows built (its header names the card), no fault said; then ended.
TEST(NewDescriptionInTheGuide, TheGuideOpensItsWindowOnIt) {
  // A plain TEST rather than the fixture, since RunSettings runs the program's own start and event
  // loop.
  QTemporaryDir dir;
  const QString photo = dir.filePath(QStringLiteral("QX-9000.jpg"));
  Write(photo, Photograph());
  QString reason;
  const QString path = SaveNewDescription(photo, reason);
  ASSERT_FALSE(path.isEmpty()) << reason.toStdString();

  MessageBoxRecorder boxes;
  QString header;
  QSize photograph;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(20);
  // Every 20 ms the timer looks for the program's main form shown with its HeaderLabel. Once it is
  // up, the header and picture size are recorded; after 30 s it gives up. Either way Terminate
  // lets RunSettings return, and a window that never came up leaves header empty.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = Application ? qobject_cast<TMainForm*>(Application->MainForm()) : nullptr;
    auto* label =
        form ? qobject_cast<TLabel*>(form->FindComponent(QStringLiteral("HeaderLabel"))) : nullptr;
    const bool up = form && form->Visible() && label;
    if (!up && clock.elapsed() < 30000) return;
    if (up) {
      header = label->Caption();
      photograph = {form->BoardImage1->Picture()->Width(), form->BoardImage1->Picture()->Height()};
    }
    Application->Terminate();
  });
  poll.start();
  // Stderr is captured only around RunSettings, so only the program's own start is judged.
  testing::internal::CaptureStderr();
  const int code = RunSettings(path);
  QStringList err = QString::fromStdString(testing::internal::GetCapturedStderr())
                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The offscreen plugin's notes on what it cannot do are no fault of the description.
  err.removeIf([](const QString& line) {
    return line.startsWith(QLatin1String("This plugin does not support"));
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err.join(QLatin1Char('\n')).toStdString(), "");
  // gtest evaluates the streamed message only on failure, so front() is reached only when at least
  // one box was recorded.
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text.toStdString();
  EXPECT_EQ(header.toStdString(), "QX-9000 Series Settings Program")
      << "the window did not come up";
  EXPECT_EQ(photograph, QSize(600, 549));
}

TEST_F(NewDescription, APhotographThatCannotBeUsedIsSaidAndNothingIsWritten) {
  QTemporaryDir dir;
  const QByteArray jpeg = Photograph();
  const struct {
    const char* name;
    QString file;
    std::function<void(const QString&)> make;
    QString said;
  } cases[] = {
      {"missing", QStringLiteral("board.jpg"), [](const QString&) {},
       QStringLiteral(": no such file")},
      {"damaged", QStringLiteral("board.jpg"), [&](const QString& p) { Write(p, jpeg.left(5000)); },
       QStringLiteral(" cannot be read as a JPEG picture: JPEG error: ")},
      {"empty", QStringLiteral("board.jpg"), [&](const QString& p) { Write(p, {}); },
       QStringLiteral(" cannot be read as a JPEG picture: JPEG data is empty")},
      {"another kind of picture", QStringLiteral("board.jpg"),
       [](const QString& p) { Write(p, Encoded(QImage(8, 8, QImage::Format_RGB32), "PNG")); },
       QStringLiteral("not a JPEG file")},
      {"a folder", QStringLiteral("board.jpg"), [](const QString& p) { QDir().mkdir(p); },
       QStringLiteral(" is not a regular file")},
      {"a name the reader refuses", QStringLiteral("a\\b.jpg"),
       [&](const QString& p) { Write(p, jpeg); }, QStringLiteral(" has a backslash in its name")},
      {"more than a board image may cover", QStringLiteral("board.jpg"),
       [](const QString& p) { Write(p, Plain(16384, 1025)); },
       QStringLiteral(" is 16384 x 1025 pixels, more than the 16777216 (4096 x 4096) that a board "
                      "image may cover")},
      {"too large for the window round it", QStringLiteral("board.jpg"),
       [](const QString& p) { Write(p, Plain(4096, 4000)); },
       QStringLiteral(" is 4096 x 4000 pixels, too large for the guide's window")},
  };
  // Each case gets a fresh folder, so one case's files cannot affect another's listing.
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(c.file);
    // The "missing" case creates nothing, leaving the path absent.
    c.make(photo);
    // The listing taken before both calls must match the one after, so any file written, even a
    // partial one, fails the case.
    const QStringList before = Files(dir.path());
    QString reason;
    EXPECT_TRUE(NewDescriptionText(photo, reason).isEmpty()) << c.name;
    // The reason must begin with one of the two prefixes followed by the full path of the
    // photograph.
    EXPECT_TRUE(reason.startsWith(QStringLiteral("the photograph ") + photo) ||
                reason.startsWith(QStringLiteral("cannot read the photograph ") + photo))
        << c.name << ": " << reason.toStdString();
    EXPECT_TRUE(reason.contains(c.said)) << c.name << ": " << reason.toStdString();
    reason.clear();
    // Saving must fail with the same cause and, as checked next, leave the folder exactly as it
    // was.
    EXPECT_TRUE(SaveNewDescription(photo, reason).isEmpty()) << c.name;
    EXPECT_TRUE(reason.contains(c.said)) << c.name << ": " << reason.toStdString();
    EXPECT_EQ(Files(dir.path()), before) << c.name;
  }
}

TEST_F(NewDescription, AFileAlreadyThereIsNeverReplaced) {
  QTemporaryDir dir;
  const QString photo = dir.filePath(QStringLiteral("board.jpg"));
  Write(photo, Photograph());
  // The author's file holds text that is read back below to prove it was not overwritten.
  Write(dir.filePath(QStringLiteral("board.form")), "the author's own");
  // A link to nowhere is a name taken too: writing through it would make a file elsewhere.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.form")),
                          dir.filePath(QStringLiteral("board-2.form"))));
  QString reason;
  const QString path = SaveNewDescription(photo, reason);
  // board.form is a file and board-2.form a dangling link, so the first free name is board-3.form,
  // and no elsewhere.form may appear.
  EXPECT_EQ(path, dir.filePath(QStringLiteral("board-3.form"))) << reason.toStdString();
  EXPECT_EQ(Files(dir.path()),
            QStringList({"board-2.form", "board-3.form", "board.form", "board.jpg"}));
  QFile own(dir.filePath(QStringLiteral("board.form")));
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll(), "the author's own");
  QFile made(path);
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  // The file written must be exactly the text NewDescriptionText builds for the same photograph.
  EXPECT_EQ(QString::fromUtf8(made.readAll()), NewDescriptionText(photo, reason));
  // Again: the next free name.
  EXPECT_EQ(SaveNewDescription(photo, reason), dir.filePath(QStringLiteral("board-4.form")));
}
