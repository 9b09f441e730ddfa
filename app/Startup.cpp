#include "Startup.h"

#include "AccessibleBoard.h"
#include "CommandLine.h"
#include "DecodeAhead.h"
#include "FontsAhead.h"
#include "Forms.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "StartMarks.h"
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
  // The description names its photograph "board.jpg" beside itself; should it name another,
  // the early decode is simply not taken up.
  // A description from the user's own folder may have anything there under that name: only a
  // plain file of a photograph's size is read ahead; the reader reports whatever else it is.
  const QFileInfo photo(DescriptionBaseDir(descriptionPath) + QStringLiteral("/board.jpg"));
  QByteArray photograph;
  if (photo.isFile() && photo.size() <= MaxDataFileSize) {
    QFile file(photo.filePath());
    if (file.open(QIODevice::ReadOnly)) photograph = file.readAll();
  }
  // One worker, the fonts first (they are wanted first) and then the photograph: with a
  // second worker the three threads would contend for the two cores of a small machine,
  // slowing Qt's own start on the main thread, and both are done long before they are wanted.
  LoadFontConfigurationAhead(photograph.isEmpty() ? std::function<void()>()
                                                  : DecodeJpegLater(photograph));
}

TStartDescription ReadStartDescription(const QString& path) {
  TStartDescription description;
  description.path = path;
  try {
    description.source = ReadDescriptionSource(path);
  } catch (...) {
    description.fault = ExceptionMessage(std::current_exception());
  }
  return description;
}

void ReportDescriptionFault(const QString& program, const QString& fault) {
  std::fprintf(stderr, "%s: the board description cannot be read: %s\n", qPrintable(program), qPrintable(fault));
  std::fflush(stderr);
}

int ShowDescriptionFault(const QString& fault, TFaultBox box) {
  if (box == TFaultBox::Show) {
    TApplication application;
    application.SetTitle(QStringLiteral("Setup"));
    application.Initialize();
    application.MessageBox(QStringLiteral("The board description cannot be read.\n\n%1").arg(fault),
                           QStringLiteral("Setup"), MB_OK | MB_ICONSTOP);
  }
  return 1;
}

int RunSettings(const TStartDescription& description, TFaultBox box) {
  if (!description.fault.isEmpty()) {
    ReportDescriptionFault(RunningProgramName(), description.fault);
    return ShowDescriptionFault(description.fault, box);
  }
  START_MARK("run starts");
  WaitForFontConfiguration();
  START_MARK("font configuration waited for");
  TApplication application;
  application.SetTitle(QStringLiteral("Setup"));
  application.Initialize();
  START_MARK("application object made");
  RegisterSetupControls();
  InstallBoardAccessibility();
  START_MARK("classes and accessibility registered");
  LoadWindowIcon();
  START_MARK("window icon loaded");
  try {
    application.CreateForm<TMainForm>(description.source);
    START_MARK("main window built");
  } catch (...) {
    // The reader's fault names the description (by the path the user gave) and the place.
    const QString fault = ExceptionMessage(std::current_exception());
    ReportDescriptionFault(RunningProgramName(), fault);
    if (box == TFaultBox::Show) {
      application.MessageBox(QStringLiteral("The board description cannot be read.\n\n%1").arg(fault),
                             QStringLiteral("Setup"), MB_OK | MB_ICONSTOP);
    }
    return 1;
  }
  START_MARK("message loop starts");
  application.Run();
  return 0;
}

int RunSettings(const QString& descriptionPath) { return RunSettings(ReadStartDescription(descriptionPath)); }
