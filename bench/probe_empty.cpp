// Baseline probe for bench_launch: an empty Qt main window with the program's menu bar,
// shown maximized; ends the process with code 0 once its first paint has been handled,
// code 2 if none came within ten seconds.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
class PaintWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !FPending) {
      FPending = true;
      QTimer::singleShot(0, this, [] {
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool FPending = false;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Settings"));
  PaintWatch watch;
  qt.installEventFilter(&watch);
  QTimer::singleShot(10000, [] {
    std::fprintf(stderr, "probe_empty: no paint within ten seconds\n");
    std::fflush(nullptr);
    std::_Exit(2);
  });
  QMainWindow window;
  for (const char* title : {"&File", "&Settings", "&Options", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title));
  window.setCentralWidget(new QWidget(&window));  // owned by the window
  window.setWindowTitle(QStringLiteral("Setup"));
  window.showMaximized();
  QApplication::exec();
  return 3;  // the window closed before its first paint
}
