#include "GuideRun.h"

#include "Document.h"
#include "Reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>
#include <utility>

namespace {
// The guide's installed name (packaging/Packaging.cmake), which cannot clash with other
// programs on the PATH; the build's executable keeps its own name, Settings.
const QString kInstalledName = QStringLiteral("qx8840-setup");

bool IsExecutableFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

// The state ("S", "Z") and start time of process pid, as /proc/PID/stat gives them; false when
// there is no such process.
bool ProcessStat(qint64 pid, QByteArray& state, QByteArray& startTime) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray stat = file.readAll();
  // "PID (NAME) STATE PPID ...": the name may hold spaces and parentheses, so the fields are
  // counted from its last ')'. The start time is the 22nd field, the 20th after the name.
  const qsizetype name = stat.lastIndexOf(')');
  if (name < 0) return false;
  const QList<QByteArray> fields = stat.mid(name + 2).split(' ');
  if (fields.size() < 20) return false;
  state = fields[0];
  startTime = fields[19];
  return true;
}
}  // namespace

TGuideRun::TGuideRun(QString settingsExe, QObject* parent)
    : QObject(parent), FSettingsExe(std::move(settingsExe)) {}

QStringList TGuideRun::SettingsPlaces() {
  const QString dir = QCoreApplication::applicationDirPath();
  return {dir + QLatin1Char('/') + kInstalledName, dir + QStringLiteral("/Settings"),
          QDir::cleanPath(dir + QStringLiteral("/../app/Settings"))};
}

QString TGuideRun::FindSettings() {
  for (const QString& place : SettingsPlaces()) {
    if (IsExecutableFile(place)) return place;
  }
  return QStandardPaths::findExecutable(kInstalledName);
}

bool TGuideRun::Running() const {
  if (FPid <= 0 || FStartTime.isEmpty()) return false;
  QByteArray state;
  QByteArray startTime;
  if (!ProcessStat(FPid, state, startTime)) return false;
  // An ended process not yet reaped by whoever adopted it is a zombie: it runs no more.
  if (state == "Z" || state == "X") return false;
  return startTime == FStartTime;
}

TGuideRun::TStart TGuideRun::Start(const TDesignDocument& doc, QString& reason) {
  if (Running()) return TStart::AlreadyRunning;
  if (FSettingsExe.isEmpty()) {
    reason =
        QStringLiteral("the settings guide was not found: looked for %1, and for %2 on the PATH")
            .arg(SettingsPlaces().join(QStringLiteral(", ")), kInstalledName);
    return TStart::Failed;
  }
  const QFileInfo exe(FSettingsExe);
  if (!exe.exists()) {
    reason = QStringLiteral("the settings guide is not at %1: no such file").arg(FSettingsExe);
    return TStart::Failed;
  }
  if (!IsExecutableFile(FSettingsExe)) {
    reason = QStringLiteral("the settings guide at %1 is not an executable file").arg(FSettingsExe);
    return TStart::Failed;
  }

  QProcess process;
  process.setProgram(exe.absoluteFilePath());
  const QString path = doc.Path();
  const QFileInfo file(path);
  // The copy lives until the guide has been started with it open; it goes with this function.
  std::unique_ptr<QTemporaryFile> copy;
  if (!doc.Modified() && path != QLatin1String("-") && file.isFile()) {
    process.setArguments({QStringLiteral("--description"), file.absoluteFilePath()});
    // The guide is the author's window, not the designer's child: it does not share the
    // designer's input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(file.absolutePath());
  } else {
    copy = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                            QStringLiteral("/qx8840-guide-run-XXXXXX.form"));
    const QByteArray text = doc.Text().toUtf8();
    if (!copy->open() || copy->write(text) != text.size() || !copy->flush()) {
      reason = QStringLiteral("cannot write the description's copy for the run in %1: %2")
                   .arg(QDir::tempPath(), copy->errorString());
      return TStart::Failed;
    }
    copy->close();
    process.setArguments({QStringLiteral("--description"), QStringLiteral("-")});
    process.setStandardInputFile(copy->fileName());
    process.setWorkingDirectory(DescriptionBaseDir(path));
  }
  qint64 pid = 0;
  // Returns once the guide's program has been executed (or has failed to be): by then its
  // standard input is open, and the copy may go.
  if (!process.startDetached(&pid) || pid <= 0) {
    reason = QStringLiteral("cannot start the settings guide %1: %2")
                 .arg(FSettingsExe, process.errorString());
    return TStart::Failed;
  }
  FPid = pid;
  QByteArray state;
  // A guide that has ended already (it could not open its window) is a run that has ended.
  if (!ProcessStat(pid, state, FStartTime)) FStartTime.clear();
  return TStart::Started;
}
