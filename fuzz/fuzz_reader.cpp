// Feeds arbitrary bytes to the description reader as the main window's description file,
// then runs the window's OnCreate and clicks every control and menu item, so that the
// handlers a description binds run too. A read may fail only with EReadError.
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir* gDir = nullptr;

void Write(const QString& name, const QByteArray& bytes) {
  QFile file(gDir->filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication qt(*argc, *argv);
  RegisterStandardGraphics();
  RegisterSetupControls();
  gDir = new QTemporaryDir;
  // A small photograph under the real one's name keeps each run fast.
  QImage photo(16, 8, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  QByteArray jpeg;
  {
    QFile real(QStringLiteral(":/assets/board.jpg"));
    if (!real.open(QIODevice::ReadOnly)) std::abort();
    jpeg = real.readAll();
  }
  if (QDir(gDir->path()).exists()) {
    const QString small = gDir->filePath(QStringLiteral("small.jpg"));
    if (photo.save(small, "JPG")) {
      QFile file(small);
      if (file.open(QIODevice::ReadOnly)) jpeg = file.readAll();
    }
  }
  Write(QStringLiteral("board.jpg"), jpeg);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write(QStringLiteral("MainForm.form"),
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  try {
    TMainForm form(nullptr, gDir->filePath(QStringLiteral("MainForm.form")));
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
