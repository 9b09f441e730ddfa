// Feeds arbitrary bytes to the description reader as the main window's description file,
// then runs the window's OnCreate and clicks every control and menu item, so that the
// handlers a description binds run too. A read may fail only with EReadError.
#include "SetupCtrls.h"
#include "template.h"

#include "FuzzFolder.h"

#include <QApplication>

namespace {
TFuzzFolder* gFolder = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication qt(*argc, *argv);
  RegisterStandardGraphics();
  RegisterSetupControls();
  gFolder = new TFuzzFolder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFolder->Write(QStringLiteral("MainForm.form"),
                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  try {
    TMainForm form(nullptr, gFolder->Path(QStringLiteral("MainForm.form")));
    form.AfterConstruction();
    for (int i = 0; i < form.ComponentCount(); ++i) {
      TComponent* c = form.Components(i);
      if (auto* control = qobject_cast<TControl*>(c)) control->Click();
      if (auto* item = qobject_cast<TMenuItem*>(c)) item->Click();
    }
  } catch (const EReadError&) {
  }
  return 0;
}
