// Baseline probe for bench_launch: the viewer a user would otherwise write or pick, a plain Qt
// main window with the program's four menus showing the same board photograph, read through
// Qt's own image reader (its JPEG plugin), centred on white and shown maximized. Ends the
// process with code 0 once the photograph has been painted, code 2 if that has not happened
// within ten seconds, code 4 if the photograph cannot be read.
#include "FirstPaintProbe.h"

#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPixmap>

#include <cstdio>

namespace {
bool PhotographPainted = false;

class PhotographLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!pixmap().isNull()) PhotographPainted = true;
  }
};
}  // namespace

int main(int argc, char** argv) {
  START_MARK("main");
  FirstPaintProbe qt(argc, argv, "probe_viewer", [] { return PhotographPainted; });
  QApplication::setApplicationName(QStringLiteral("Settings"));
  QImageReader reader(QStringLiteral(":/assets/board.jpg"));
  const QImage photograph = reader.read();
  if (photograph.isNull()) {
    std::fprintf(stderr, "probe_viewer: the photograph cannot be read: %s\n",
                 qPrintable(reader.errorString()));
    return 4;
  }
  START_MARK("photograph read");
  QMainWindow window;
  for (const char* title : {"&File", "&Settings", "&Options", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title));
  auto* label = new PhotographLabel(&window);  // owned by the window
  label->setAlignment(Qt::AlignCenter);
  label->setAutoFillBackground(true);
  label->setPalette(QPalette(Qt::white));
  label->setPixmap(QPixmap::fromImage(photograph));
  window.setCentralWidget(label);
  window.setWindowTitle(QStringLiteral("Setup"));
  START_MARK("main window built");
  window.showMaximized();
  START_MARK("message loop starts");
  QApplication::exec();
  return 3;  // the window closed before the photograph was painted
}
