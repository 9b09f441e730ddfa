// The scratch folder of a fuzz target: each input goes into it as a file, beside a small
// photograph under the real one's name (board.jpg), which keeps each run fast. Made once, in
// LLVMFuzzerInitialize, after the application object; it lives as long as the process.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

class TFuzzFolder {
 public:
  TFuzzFolder() {
    QImage photo(16, 8, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    if (!FDir.isValid() || !photo.save(Path(QStringLiteral("board.jpg")), "JPG")) std::abort();
  }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  }

 private:
  QTemporaryDir FDir;
};
