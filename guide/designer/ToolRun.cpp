/*
 * Runs the tool through one QProcess and routes both ways a run stops into End: the finished
 * signal, and an errorOccurred that is a failed start, whose message is kept first. End collects
 * both output streams as UTF-8 and emits Ended.
 */
#include "ToolRun.h"

#include <QProcessEnvironment>

#include <utility>

TToolRun::TToolRun(QString tool, QObject* parent) : QObject(parent), FTool(std::move(tool)) {
  connect(&FProcess, &QProcess::finished, this, &TToolRun::End);
  connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    FStartFailure = FProcess.errorString();
    End();
  });
}

TToolRun::~TToolRun() {
  // Disconnecting first keeps the kill below from calling End and emitting Ended from an object
  // being destroyed.
  FProcess.disconnect(this);
  if (Running()) {
    FProcess.kill();
    FProcess.waitForFinished(2000);
  }
}

void TToolRun::Start(const QStringList& arguments, const QString& text, const QString& folder) {
  FOutput.clear();
  FErrors.clear();
  FStartFailure.clear();
  FProcess.setWorkingDirectory(folder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  FProcess.setProcessEnvironment(env);
  FProcess.start(FTool, arguments);
  // A start that failed has been reported through errorOccurred already.
  if (!Running()) return;
  FProcess.write(text.toUtf8());
  FProcess.closeWriteChannel();
}

void TToolRun::End() {
  FOutput = QString::fromUtf8(FProcess.readAllStandardOutput());
  FErrors = QString::fromUtf8(FProcess.readAllStandardError());
  emit Ended();
}
