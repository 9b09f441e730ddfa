// The settings guide: shows the board photograph and explains how to set its jumpers.
#include "Startup.h"
#include "WindowSystem.h"
#include "template.h"

#include <QApplication>

int main(int argc, char** argv) {
  StartAhead(TMainForm::DescriptionPath);
  PreferX11(argc, argv);
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Settings"));
  // The installed desktop entry: window managers and docks match the windows to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.qx8840.setup"));
  NoteWindowPlacement("Settings");
  return RunSettings(TMainForm::DescriptionPath);
}
