// One command of the guide tool run on the document's text, in a process of its own: the tool
// itself, off screen, the text on its standard input, in the description's folder (where the
// photograph is), so that the windows it builds never reach the author's screen and a fault in
// it never takes the designer down. The check panel and the popup view each keep one; a run
// ends before the next starts, and a run still going when its owner goes is ended with it.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class TToolRun : public QObject {
  Q_OBJECT
 public:
  // tool: the guide tool's executable.
  explicit TToolRun(QString tool, QObject* parent = nullptr);
  ~TToolRun() override;

  const QString& Tool() const { return FTool; }
  bool Running() const { return FProcess.state() != QProcess::NotRunning; }
  // Starts `tool arguments` with text on its standard input, in folder. A start that fails
  // ends the run at once (Ended, with StartFailure set).
  void Start(const QStringList& arguments, const QString& text, const QString& folder);

  // Of the run that ended: what it wrote, and how it ended.
  const QString& Output() const { return FOutput; }
  const QString& Errors() const { return FErrors; }
  // Why the tool could not be started; empty when it was.
  const QString& StartFailure() const { return FStartFailure; }
  bool Crashed() const { return FStartFailure.isEmpty() && FProcess.exitStatus() == QProcess::CrashExit; }
  int ExitCode() const { return FProcess.exitCode(); }
  // Ran and ended with status 0.
  bool Succeeded() const { return FStartFailure.isEmpty() && !Crashed() && ExitCode() == 0; }

 signals:
  // The run ended, or could not start; once for each Start.
  void Ended();

 private:
  void End();

  QString FTool;
  QProcess FProcess;
  QString FOutput;
  QString FErrors;
  QString FStartFailure;
};
