#include "Startup.h"

#include "AccessibleBoard.h"
#include "CommandLine.h"
#include "DecodeAhead.h"
#include "FontsAhead.h"
#include "Forms.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

namespace {
void LoadWindowIcon() {
  QFile file(QStringLiteral(":/assets/settings.ico"));
  if (!file.open(QIODevice::ReadOnly)) return;
  TIcon icon;
  try {
    icon.LoadFromBytes(file.readAll());
  } catch (const Exception&) {
    return;  // a window without its icon is still usable
  }
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.Image())));
}

// The name the program was started by, for its messages (the installed one is qx8840-setup).
QString RunningProgramName() { return ProgramName(QCoreApplication::arguments().value(0)); }
}  // namespace

void StartAhead(const QString& descriptionPath) {
  LoadFontConfigurationAhead();
  // The description names its photograph "board.jpg" beside itself; should it name another,
  // the early decode is simply not taken up.
  // A description from the user's own folder may have anything there under that name: only a
  // plain file of a photograph's size is read ahead; the reader reports whatever else it is.
  const QFileInfo photo(QFileInfo(descriptionPath).absolutePath() + QStringLiteral("/board.jpg"));
  if (!photo.isFile() || photo.size() > MaxDataFileSize) return;
  QFile file(photo.filePath());
  if (file.open(QIODevice::ReadOnly)) DecodeJpegAhead(file.readAll());
}

int RunSettings(const QString& descriptionPath) {
  WaitForFontConfiguration();
  TApplication application;
  application.SetTitle(QStringLiteral("Setup"));
  application.Initialize();
  RegisterSetupControls();
  InstallBoardAccessibility();
  LoadWindowIcon();
  try {
    application.CreateForm<TMainForm>(descriptionPath);
  } catch (...) {
    const QString message = ExceptionMessage(std::current_exception());
    // A description the user gave is named as given; the built-in one has no name of use to them.
    const QString named = descriptionPath == TMainForm::DescriptionPath
                              ? QString()
                              : QStringLiteral(" '%1'").arg(descriptionPath);
    std::fprintf(stderr, "%s: the board description%s cannot be read: %s\n", qPrintable(RunningProgramName()),
                 qPrintable(named), qPrintable(message));
    std::fflush(stderr);
    application.MessageBox(QStringLiteral("The board description%1 cannot be read.\n\n%2").arg(named, message),
                           QStringLiteral("Setup"), MB_OK | MB_ICONSTOP);
    return 1;
  }
  application.Run();
  return 0;
}
