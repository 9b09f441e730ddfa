// Feeds arbitrary bytes to the rich-text reader and lays the result out, as the help window
// shows it. Damage may fail only with ERtfError: never a crash, a hang or a Qt warning.
#include "Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

namespace {
void AbortOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The machine's fonts lack some scripts; Qt says so once and draws what it can.
  if (message.contains(QLatin1String("OpenType support missing for"))) return;
  std::fprintf(stderr, "Qt message: %s\n", qPrintable(message));
  std::abort();
}
}  // namespace

// Font configuration keeps its caches until the process ends; that is not the reader's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication qt(*argc, *argv);
  qInstallMessageHandler(AbortOnWarning);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTextDocument document;
  try {
    ReadRtf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
            document);
    document.setTextWidth(305);
    (void)document.documentLayout()->documentSize();
  } catch (const ERtfError&) {
  }
  return 0;
}
