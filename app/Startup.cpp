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
#include <future>

namespace {
// The window icon, read on a thread of its own while the main window is built: Qt's icon reader,
// masking a 16-colour icon, first builds a colour table that costs a couple of milliseconds of a
// small machine's start. Qt must exist first (the reader loads its plugin), and the icon must be
// set before the first window is shown, so that the window manager finds it at the map. Should
// no thread be had, the icon is read when it is taken.
std::future<QImage> ReadWindowIconAhead() {
  return std::async(std::launch::async | std::launch::deferred, []() -> QImage {
    QFile file(QStringLiteral(":/assets/settings.ico"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    TIcon icon;
    try {
      icon.LoadFromBytes(file.readAll());
    } catch (...) {
      return {};  // a window without its icon is still usable
    }
    return icon.Image();
  });
}

// Waits for the icon read ahead, if not taken yet, and makes it every window's icon.
void SetWindowIcon(std::future<QImage>& ahead) {
  if (!ahead.valid()) return;
  const QImage image = ahead.get();
  if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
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
  std::future<QImage> icon = ReadWindowIconAhead();
  try {
    application.CreateForm<TMainForm>(description.source);
    START_MARK("main window built");
  } catch (...) {
    SetWindowIcon(icon);
    // The reader's fault names the description (by the path the user gave) and the place.
    const QString fault = ExceptionMessage(std::current_exception());
    ReportDescriptionFault(RunningProgramName(), fault);
    if (box == TFaultBox::Show) {
      application.MessageBox(QStringLiteral("The board description cannot be read.\n\n%1").arg(fault),
                             QStringLiteral("Setup"), MB_OK | MB_ICONSTOP);
    }
    return 1;
  }
  SetWindowIcon(icon);
  START_MARK("window icon set");
  START_MARK("message loop starts");
  application.Run();
  return 0;
}

int RunSettings(const QString& descriptionPath) { return RunSettings(ReadStartDescription(descriptionPath)); }
