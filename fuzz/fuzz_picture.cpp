// Feeds arbitrary bytes to a picture as the data record of a description's photograph: the
// JPEG decoding path. Damage may fail only with an Exception, never crash or leak.
#include "Graphics.h"
#include "Jpeg.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication qt(*argc, *argv);
  RegisterStandardGraphics();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPicture picture;
  try {
    picture.ReadRecord(QStringLiteral("TJPEGImage"), QByteArray(reinterpret_cast<const char*>(data),
                                                                static_cast<qsizetype>(size)));
    if (picture.Width() <= 0 || picture.Height() <= 0) std::abort();  // success means a picture
  } catch (const Exception&) {
  }
  return 0;
}
