// Feeds arbitrary bytes to `qx8840-guide check` as a description file beside a small
// photograph: the reader, the main window's OnCreate, the lay-out on a small screen with every
// item's popup opened, and each check on what was loaded. Any outcome is a report: only a
// crash, a sanitizer's finding or a hang is a fault.
#include "Check.h"
#include "SetupCtrls.h"

#include "FuzzFolder.h"

#include <QApplication>

#include <cstdlib>

namespace {
TFuzzFolder* gFolder = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Both live as long as the process and are never destroyed: the check shows windows, and the
  // input devices the platform registers for them are gone before static objects are
  // destroyed at exit, where an application object would still refer to them.
  static QApplication* qt = new QApplication(*argc, *argv);
  static TApplication* application = new TApplication;
  (void)qt;
  (void)application;
  RegisterSetupControls();
  gFolder = new TFuzzFolder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFolder->Write(QStringLiteral("MainForm.form"),
                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  QString out;
  QString err;
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  const int status =
      RunCheck({gFolder->Path(QStringLiteral("MainForm.form"))}, outStream, errStream);
  outStream.flush();
  // The file is always there to read, and a report always ends with its summary.
  if (status == 2 || !out.contains(QLatin1String("1 description checked: "))) std::abort();
  return 0;
}
