/*
 * Checks the JPEG graphic and its neighbours in the graphics layer. TJPEGImage must decode the
 * bundled progressive photograph close to Qt's own reader, and it must turn damaged data into
 * EJPEG errors that carry libjpeg's message. A decode can be started ahead, either at once or as a
 * task returned by DecodeJpegLater. TakeDecodedAhead or LoadFromBytes then claim that decode once,
 * and only for identical bytes. The later tests cover the TPicture class registry, the window
 * icon's header fields and how TCanvas keeps rectangles, ellipses and rounded rectangles inside
 * their boxes.
 */
#include "DecodeAhead.h"
#include "Jpeg.h"

#include <QFile>
#include <QImage>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {
QByteArray Photo() {
  QFile file(QStringLiteral(":/assets/board.jpg"));
  // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions returning void; a
  // failed open is recorded and the test goes on with whatever readAll gives.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// Offset of the frame header (SOF0..SOF2) in a JPEG file.
qsizetype FrameHeader(const QByteArray& jpeg) {
  // Scans byte pairs for 0xFF followed by C0, C1 or C2, the baseline, extended and progressive
  // start-of-frame markers; i + 1 < size keeps the second read in range, and input shorter than
  // two bytes gives -1.
  for (qsizetype i = 0; i + 1 < jpeg.size(); ++i) {
    const auto a = static_cast<unsigned char>(jpeg[i]);
    const auto b = static_cast<unsigned char>(jpeg[i + 1]);
    if (a == 0xFF && b >= 0xC0 && b <= 0xC2) return i;
  }
  return -1;
}

// Returns the EJPEG message of a failed decode, or "no error" when Decode succeeds, so callers can
// search the text; exceptions of other types pass through.
std::string DecodeError(const QByteArray& data) {
  try {
    TJPEGImage::Decode(data);
  } catch (const EJPEG& e) {
    return e.Message().toStdString();
  }
  return "no error";
}
}  // namespace

TEST(JPEGImage, DecodesTheProgressivePhotographLikeQtsOwnReader) {
  const QByteArray data = Photo();
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(data);
  EXPECT_EQ(jpeg.Width(), 600);
  EXPECT_EQ(jpeg.Height(), 549);
  EXPECT_TRUE(jpeg.Progressive());
  EXPECT_EQ(jpeg.Image().format(), QImage::Format_RGB32);

  // Converted to RGB32, the format TJPEGImage produces, so pixel() returns comparable values from
  // both images.
  const QImage reference = QImage::fromData(data).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(reference.size(), jpeg.Image().size());
  // Every seventh pixel on both axes is compared channel by channel; the largest difference must
  // stay within 2, so slight rounding differences between the decoders pass while a wrong colour
  // conversion would not.
  int worst = 0;
  for (int y = 0; y < 549; y += 7) {
    for (int x = 0; x < 600; x += 7) {
      const QRgb a = jpeg.Image().pixel(x, y);
      const QRgb b = reference.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(worst, 2);
}

TEST(JPEGImage, DamagedDataBecomesAnErrorWithLibjpegsMessage) {
  const QByteArray photo = Photo();
  QByteArray huge = photo;
  const qsizetype sof = FrameHeader(huge);
  // The frame header cannot start the file, because the start-of-image marker comes first, and -1
  // means none was found.
  ASSERT_GT(sof, 0);
  // A start-of-frame segment begins with a 2-byte marker, a 2-byte length and a 1-byte precision,
  // so sof+5..6 hold the height and sof+7..8 the width, each big-endian.
  huge[sof + 5] = static_cast<char>(0xEA);  // height 60000
  huge[sof + 6] = static_cast<char>(0x60);
  huge[sof + 7] = static_cast<char>(0xEA);  // width 60000
  huge[sof + 8] = static_cast<char>(0x60);

  const struct {
    const char* name;
    QByteArray data;
    const char* message;
  } cases[] = {
      {"empty", QByteArray(), "empty"},
      {"a GIF picture", QByteArray("GIF89a this is no photograph"), "a GIF picture, not a JPEG file"},
      {"not a JPEG", QByteArray("GIF this is no photograph"), "Not a JPEG file"},
      {"truncated", photo.left(photo.size() / 2), "Premature end of JPEG file"},
      {"header only", photo.left(sof + 4), "JPEG error"},
      {"too large", huge, "too large (60000 x 60000 pixels)"},
  };
  // Matched by substring, so the expected text need only appear inside libjpeg's fuller message;
  // "header only" keeps the marker and length but cuts the frame's fields. On failure the data is
  // decoded again to show the actual text.
  for (const auto& c : cases) {
    EXPECT_NE(DecodeError(c.data).find(c.message), std::string::npos)
        << c.name << ": " << DecodeError(c.data);
  }
}

// The start-up decodes the photograph on a worker thread; the graphic must take that result
// for exactly its own bytes, raise a damaged file's error where the bytes are used, and
// otherwise decode as always.
TEST(JPEGImage, ADecodeStartedAheadIsTakenOnlyForItsOwnBytes) {
  const QByteArray photo = Photo();
  const QImage reference = TJPEGImage::Decode(photo);
  // Shares the photograph's first half but differs from it as a whole, so it shows that a pending
  // decode is matched on the entire byte content.
  const QByteArray truncated = photo.left(photo.size() / 2);
  TDecodedAhead unused;

  // Other bytes get false and leave this decode pending: LoadFromBytes still finds it, and the
  // later take of the photograph returns false only because the graphic consumed it.
  DecodeJpegAhead(photo);
  EXPECT_FALSE(TakeDecodedAhead(truncated, unused)) << "other bytes took the photograph's decode";
  TJPEGImage taken;
  taken.LoadFromBytes(photo);
  EXPECT_EQ(taken.Image(), reference);
  EXPECT_TRUE(taken.Progressive());
  EXPECT_FALSE(TakeDecodedAhead(photo, unused)) << "the decode was not taken by the graphic";

  // A failed decode ahead is held as well; LoadFromBytes must throw the same message a direct
  // decode gives, and it must leave the graphic empty.
  DecodeJpegAhead(truncated);
  TJPEGImage damaged;
  try {
    damaged.LoadFromBytes(truncated);
    ADD_FAILURE() << "a damaged file decoded ahead loaded without an error";
  } catch (const EJPEG& e) {
    EXPECT_EQ(e.Message().toStdString(), DecodeError(truncated));
  }
  EXPECT_TRUE(damaged.Empty());

  // The second call discards the first, so only the photograph matches, and a successful take
  // fills unused with its image.
  DecodeJpegAhead(truncated);
  DecodeJpegAhead(photo);  // replaces the decode before it
  EXPECT_FALSE(TakeDecodedAhead(truncated, unused));
  EXPECT_TRUE(TakeDecodedAhead(photo, unused));
  EXPECT_EQ(unused.image, reference);
}

// The same decode handed to a worker of the program's own: taken once the worker ran it; when
// the image is wanted before the worker began, decoded by the taker at once, not waited for
// (a worker starved on a loaded machine, or a task dropped unrun, would hold the start up).
TEST(JPEGImage, ADecodeLeftToAWorkerIsTakenOrDoneByTheTaker) {
  const QByteArray photo = Photo();
  const QImage reference = TJPEGImage::Decode(photo);
  TDecodedAhead taken;

  // The task runs to completion before the take, which is the ordinary path; the worker's image
  // and progressive flag are both handed over.
  std::thread worker(DecodeJpegLater(photo));
  worker.join();
  ASSERT_TRUE(TakeDecodedAhead(photo, taken));
  EXPECT_EQ(taken.image, reference);
  EXPECT_TRUE(taken.progressive);

  // For a task kept but never run, and for one dropped, the take runs on its own thread and must
  // return within 20 seconds with an image it decoded itself.
  for (const bool dropped : {false, true}) {
    std::function<void()> task = DecodeJpegLater(photo);
    // Assigning nullptr destroys the only copy of the task, so that task can never run.
    if (dropped) task = nullptr;
    std::future<bool> take =
        std::async(std::launch::async, [&] { return TakeDecodedAhead(photo, taken); });
    const bool done = take.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!done) {
      if (task) task();  // lets the taker end, so that the test can
      take.wait();
    }
    ASSERT_TRUE(done) << (dropped ? "dropped" : "kept")
                      << ": the taker waited for a task not begun";
    EXPECT_TRUE(take.get());
    EXPECT_EQ(taken.image, reference);
    if (task) task();  // claimed by the taker: does nothing
  }
}

TEST(Picture, FindsGraphicClassesByNameAndExtension) {
  // Registration must come before the lookups, and both extensions map to the same description.
  RegisterStandardGraphics();
  EXPECT_EQ(TPicture::FileFormatDescription(QStringLiteral("jpg")), QStringLiteral("JPEG Image File"));
  EXPECT_EQ(TPicture::FileFormatDescription(QStringLiteral("jpeg")), QStringLiteral("JPEG Image File"));

  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  // ReadRecord chooses the graphic class by its name and loads the bytes into it; a successful
  // read fires OnChange exactly once.
  picture.ReadRecord(QStringLiteral("TJPEGImage"), Photo());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.Width(), 600);
  EXPECT_TRUE(qobject_cast<TJPEGImage*>(picture.Graphic()));

  // An unregistered class name throws EReadError, while a known class given bad bytes throws that
  // graphic's own EJPEG; in both cases the loaded photograph stays.
  EXPECT_THROW(picture.ReadRecord(QStringLiteral("TPNGImage"), Photo()), EReadError);
  EXPECT_THROW(picture.ReadRecord(QStringLiteral("TJPEGImage"), QByteArray("xx")), EJPEG);
  EXPECT_EQ(picture.Width(), 600) << "a failed read keeps the picture";

  TPicture copy;
  // Clearing the source afterwards leaves the copy's height intact, which shows that Assign gave
  // the copy a graphic of its own.
  copy.Assign(&picture);
  EXPECT_EQ(copy.Height(), 549);
  picture.Clear();
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(copy.Height(), 549) << "the copy owns its own graphic";
}

TEST(Icon, TheWindowIconIsOne32By32SixteenColourImage) {
  QFile file(QStringLiteral(":/assets/settings.ico"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray ico = file.readAll();
  // The floor is the 6-byte ICO header, one 16-byte directory entry and a 40-byte bitmap header.
  // The checks read the image count at 4, the entry's width, height and colour count at 6, 7 and
  // 8, and the bit count 14 bytes into the bitmap header, which this file places straight after
  // the entry.
  ASSERT_GE(ico.size(), 6 + 16 + 40);
  EXPECT_EQ(ico[4], 1) << "one image";
  EXPECT_EQ(static_cast<unsigned char>(ico[6]), 32);
  EXPECT_EQ(static_cast<unsigned char>(ico[7]), 32);
  EXPECT_EQ(ico[8], 16) << "sixteen colours";
  EXPECT_EQ(ico[6 + 16 + 14], 4) << "four bits per pixel";
  TIcon icon;
  icon.LoadFromBytes(ico);
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  EXPECT_THROW(icon.LoadFromBytes(QByteArray("not an icon")), EInvalidGraphic);
}

TEST(Canvas, FiguresFollowTheBoxRule) {
  TBitmap bitmap;
  bitmap.SetSize(8, 6);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush.Color = clWhite;
  // A clear pen paints the background with the brush alone, so the whole 8x6 becomes white with no
  // outline.
  canvas.Pen.Style = psClear;
  canvas.Rectangle(0, 0, 8, 6);
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = clRed;
  canvas.Brush.Color = clBlue;
  canvas.Rectangle(1, 1, 5, 4);  // right and bottom edges lie outside

  // Rectangle(1, 1, 5, 4) covers x 1..4 and y 1..3: the pen marks the edge pixels (1,1) and (4,3),
  // the brush fills (2,2), and x 5 and y 4 stay white.
  EXPECT_EQ(canvas.Pixel(1, 1), clRed);
  EXPECT_EQ(canvas.Pixel(4, 3), clRed);
  EXPECT_EQ(canvas.Pixel(2, 2), clBlue);
  EXPECT_EQ(canvas.Pixel(5, 2), clWhite);
  EXPECT_EQ(canvas.Pixel(2, 4), clWhite);

  // The image's bytes are blue, green, red and a fourth byte.
  const uchar* row = bitmap.ScanLine(2);
  // Pixel (2,2) is blue; at 4 bytes per pixel its bytes start at offset 8, giving blue 255, green
  // 0 and red 0.
  EXPECT_EQ(row[2 * 4 + 0], 255);
  EXPECT_EQ(row[2 * 4 + 1], 0);
  EXPECT_EQ(row[2 * 4 + 2], 0);
}

TEST(Canvas, CurvedFiguresKeepToTheirBox) {
  // Each figure on white, then the runs of its pixels along its middle row and column.
  const struct {
    const char* name;
    int right, bottom;  // the box is (2, 2, right, bottom)
    bool pen;
    bool round;
  } cases[] = {
      {"ellipse 6x6, clear pen", 8, 8, false, false}, {"ellipse 4x4, clear pen", 6, 6, false, false},
      {"ellipse 2x2, clear pen", 4, 4, false, false}, {"ellipse 9x5, pen", 11, 7, true, false},
      {"round rectangle 41x16, pen", 43, 18, true, true}, {"round rectangle 7x7, clear pen", 9, 9, false, true},
  };
  for (const auto& c : cases) {
    TBitmap bitmap;
    bitmap.SetSize(48, 24);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Style = psClear;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(0, 0, 48, 24);
    canvas.Pen.Style = c.pen ? psSolid : psClear;
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clBlue;
    if (c.round) {
      canvas.RoundRect(2, 2, c.right, c.bottom, 8, 8);
    } else {
      canvas.Ellipse(2, 2, c.right, c.bottom);
    }
    // For the 6x6 ellipse right is 8, so midX is 5; along the middle row the figure must cover x 2
    // through 7, while x 1 and x 8 stay white.
    const int midX = (2 + c.right) / 2;
    const int midY = (2 + c.bottom) / 2;
    const TColor edge = c.pen ? clRed : clBlue;
    EXPECT_EQ(canvas.Pixel(1, midY), clWhite) << c.name;
    EXPECT_EQ(canvas.Pixel(2, midY), edge) << c.name;
    EXPECT_EQ(canvas.Pixel(c.right - 1, midY), edge) << c.name;
    EXPECT_EQ(canvas.Pixel(c.right, midY), clWhite) << c.name;
    EXPECT_EQ(canvas.Pixel(midX, 1), clWhite) << c.name;
    EXPECT_EQ(canvas.Pixel(midX, 2), edge) << c.name;
    EXPECT_EQ(canvas.Pixel(midX, c.bottom - 1), edge) << c.name;
    EXPECT_EQ(canvas.Pixel(midX, c.bottom), clWhite) << c.name;
    // With a pen the edge pixel is red and the next one inward is blue, which shows the outline is
    // one pixel wide.
    if (c.pen) {
      EXPECT_EQ(canvas.Pixel(3, midY), clBlue) << c.name << ": a one-pixel outline";
      EXPECT_EQ(canvas.Pixel(midX, 3), clBlue) << c.name << ": a one-pixel outline";
    }
    if (c.round) {
      // The rounded corner leaves the box's top-left pixel (2,2) unpainted.
      EXPECT_EQ(canvas.Pixel(2, 2), clWhite) << c.name << ": the corner is rounded";
    }
  }
}
