// Baseline probe for bench_launch: an empty Qt main window with the program's menu bar,
// shown maximized; ends the process with code 0 once its first paint has been carried
// out in full, code 2 if none came within ten seconds.
#include "FirstPaintProbe.h"

#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  START_MARK("main");
  FirstPaintProbe qt(argc, argv, "probe_empty", [] { return true; });
  QApplication::setApplicationName(QStringLiteral("Settings"));
  QMainWindow window;
  for (const char* title : {"&File", "&Settings", "&Options", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title));
  window.setCentralWidget(new QWidget(&window));  // owned by the window
  window.setWindowTitle(QStringLiteral("Setup"));
  START_MARK("main window built");
  window.showMaximized();
  START_MARK("message loop starts");
  QApplication::exec();
  return 3;  // the window closed before its first paint
}
