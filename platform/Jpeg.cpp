/*
 * Decodes JPEG bytes with libjpeg straight into a 32-bit QImage, and TJPEGImage keeps the bytes,
 * the image and the progressive flag. Decode first rejects empty data and names other common
 * picture kinds. It then runs DecodeInto, which drives libjpeg under setjmp, refuses images over
 * the size limits and asks AllocateImage for the image once the size is known. LoadFromBytes uses
 * a result from TakeDecodedAhead when one is available for the data, otherwise it decodes, and it
 * changes its fields only after success. RegisterStandardGraphics adds the bitmap, icon and JPEG
 * formats to the picture registry.
 */
#include "Jpeg.h"

#include "DecodeAhead.h"

#include <cstdio>
#include <csetjmp>
#include <cstring>

#include <jpeglib.h>

namespace {

// libjpeg reports errors through a callback that must not return; it jumps back to the
// decoder with the message. Warnings about corrupt data are treated as errors too: a
// damaged or truncated photograph must not be shown half grey.
struct ErrorManager {
  // pub must stay the first member: libjpeg holds a pointer to it, and OnError casts that pointer
  // back to the whole ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // Control returns to the setjmp in DecodeInto with a non-zero value, where the decompressor is
  // destroyed.
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes negative levels for warnings and non-negative levels for trace messages, which
  // are ignored.
  if (level < 0) OnError(cinfo);  // a warning: the data is damaged
}

struct DecodeResult {
  bool ok = false;
  char message[JMSG_LENGTH_MAX] = {};
  int width = 0;
  int height = 0;
  bool progressive = false;
  // tooLarge is set together with the header's size while ok stays false, so callers must test it
  // before ok.
  bool tooLarge = false;
};

// Plain C-style decoding: no object with a destructor lives across the setjmp.
// The image is allocated by the caller's callback once the size is known.
using AllocateFn = unsigned char* (*)(void* context, int width, int height, int* stride);

void DecodeInto(const unsigned char* bytes, unsigned long size, AllocateFn allocate, void* context,
                DecodeResult* result) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = '\0';

  // setjmp returns zero on the first call and non-zero when OnError jumps back. Nothing after it
  // may hold an object with a destructor, because the longjmp would skip that destructor.
  if (setjmp(err.jump)) {
    std::snprintf(result->message, sizeof result->message, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return;
  }

  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes, size);
  jpeg_read_header(&cinfo, TRUE);
  result->progressive = jpeg_has_multiple_scans(&cinfo);
  // The size is checked from the header before any pixel memory is allocated. The product is
  // computed in 64 bits so that two dimensions, each within the limit, cannot overflow when
  // multiplied.
  if (cinfo.image_width > static_cast<unsigned>(TJPEGImage::MaxDimension) ||
      cinfo.image_height > static_cast<unsigned>(TJPEGImage::MaxDimension) ||
      static_cast<qint64>(cinfo.image_width) * cinfo.image_height > TJPEGImage::MaxPixels) {
    result->tooLarge = true;
    result->width = static_cast<int>(cinfo.image_width);
    result->height = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  // Decoded straight into the image's rows as blue, green, red, unused (libjpeg-turbo).
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  int stride = 0;
  // The stride comes from the allocated image, so each row is written where the QImage expects it
  // even if rows are padded.
  unsigned char* pixels = allocate(context, width, height, &stride);
  if (!pixels) {
    std::snprintf(result->message, sizeof result->message, "%s", "Out of memory for the decoded picture");
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels + static_cast<size_t>(cinfo.output_scanline) * stride;
    // One row is read per call; output_scanline advances with each row read, which moves the row
    // pointer on.
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  result->width = width;
  result->height = height;
  result->ok = true;
}

// context is the QImage passed to DecodeInto. A failed allocation leaves a null image and returns
// nullptr, which DecodeInto reports as out of memory.
unsigned char* AllocateImage(void* context, int width, int height, int* stride) {
  auto* image = static_cast<QImage*>(context);
  *image = QImage(width, height, QImage::Format_RGB32);
  if (image->isNull()) return nullptr;
  *stride = static_cast<int>(image->bytesPerLine());
  return image->bits();
}

}  // namespace

namespace {
// What a picture that is no JPEG file is, by its first bytes, for the author who saved it
// under a JPEG name ("a PNG picture"): empty when it is none of the usual kinds.
QString OtherPictureKind(const QByteArray& data) {
  // Compares the leading bytes with each kind's signature; data shorter than a signature fails
  // that comparison.
  if (data.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("a PNG picture");
  if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return QStringLiteral("a GIF picture");
  if (data.startsWith("BM")) return QStringLiteral("a BMP picture");
  if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return QStringLiteral("a WebP picture");
  if (data.startsWith(QByteArrayView("II*\0", 4)) || data.startsWith(QByteArrayView("MM\0*", 4))) return QStringLiteral("a TIFF picture");
  if (data.mid(4, 8) == "ftypavif" || data.mid(4, 8) == "ftypheic" || data.mid(4, 8) == "ftypmif1") {
    return QStringLiteral("a HEIF or AVIF picture");
  }
  if (data.startsWith(QByteArrayView("\0\0\1\0", 4))) return QStringLiteral("an ICO icon");
  return {};
}
}  // namespace

QImage TJPEGImage::Decode(const QByteArray& data, bool* progressive) {
  if (data.isEmpty()) throw EJPEG(QStringLiteral("JPEG data is empty"));
  // Only data that does not begin with the two bytes this decoder expects of a JPEG is checked for
  // another kind. Unrecognised data still goes to libjpeg, which then gives its own error.
  if (!data.startsWith("\xFF\xD8")) {
    if (const QString kind = OtherPictureKind(data); !kind.isEmpty()) {
      throw EJPEG(QStringLiteral("%1, not a JPEG file: save it as JPEG").arg(kind));
    }
  }
  QImage image;
  DecodeResult result;
  DecodeInto(reinterpret_cast<const unsigned char*>(data.constData()),
             static_cast<unsigned long>(data.size()), AllocateImage, &image, &result);
  // Checked before ok, since an oversized image also leaves ok false.
  if (result.tooLarge) {
    throw EJPEG(QStringLiteral("JPEG image is too large (%1 x %2 pixels)")
                    .arg(result.width)
                    .arg(result.height));
  }
  if (!result.ok) throw EJPEG(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(result.message)));
  // progressive may be nullptr when the caller does not want the flag.
  if (progressive) *progressive = result.progressive;
  return image;
}

void TJPEGImage::LoadFromBytes(const QByteArray& data) {
  bool progressive = false;
  QImage image;
  TDecodedAhead ahead;
  // When TakeDecodedAhead yields a result for these bytes, its stored exception is rethrown or its
  // image is used instead of decoding again.
  if (TakeDecodedAhead(data, ahead)) {
    if (ahead.error) std::rethrow_exception(ahead.error);
    image = std::move(ahead.image);
    progressive = ahead.progressive;
  } else {
    image = Decode(data, &progressive);
  }
  // Fields are set only after a successful decode, so a throw leaves the previous bytes, image and
  // flag in place. The original bytes are kept alongside the decoded image.
  FData = data;
  FImage = image;
  FProgressive = progressive;
  Changed();
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) { canvas.DrawImage(rect, FImage); }

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->FData = FData;
  copy->FImage = FImage;
  copy->FProgressive = FProgressive;
  copy->SetTransparent(Transparent());
  return copy;
}

void RegisterStandardGraphics() {
  TPicture::RegisterFileFormat(QStringLiteral("bmp"), QStringLiteral("Bitmaps"),
                               QStringLiteral("TBitmap"), [] { return std::make_unique<TBitmap>(); });
  TPicture::RegisterFileFormat(QStringLiteral("ico"), QStringLiteral("Icons"), QStringLiteral("TIcon"),
                               [] { return std::make_unique<TIcon>(); });
  // jpeg and jpg share one factory and one class name, so a lookup by class finds the jpeg entry
  // first. Calling this again replaces entries by extension rather than adding duplicates.
  auto jpeg = [] { return std::make_unique<TJPEGImage>(); };
  TPicture::RegisterFileFormat(QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"),
                               QStringLiteral("TJPEGImage"), jpeg);
  TPicture::RegisterFileFormat(QStringLiteral("jpg"), QStringLiteral("JPEG Image File"),
                               QStringLiteral("TJPEGImage"), jpeg);
}
