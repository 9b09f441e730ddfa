// TGuideRun: the designer's Run: starts the settings guide itself on the document as it stands,
// in a process of its own, so that the author tries the real hover, pin and tour. One run at a
// time; the guide outlives the designer.
//
// A document without unsaved changes runs from its file. One with unsaved changes runs from its
// text, given on the guide's standard input, with the description's folder as the guide's
// current folder: the reader looks for the data files of a description read from standard input
// (the photograph) in the current folder. The text goes through a private temporary copy that is
// removed as soon as the guide has it open, so nothing is ever left beside the author's files,
// even in a folder the author cannot write.
//
// The guide is started detached, in a session of its own: closing the designer, or its terminal,
// does not end it. Whether it still runs is asked of the system by its process id, the process's
// start time telling it from a later process that got the same id.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TDesignDocument;

class TGuideRun : public QObject {
  Q_OBJECT
 public:
  enum class TStart { Started, AlreadyRunning, Failed };

  // settingsExe: the guide's executable (FindSettings()); empty when it was found nowhere.
  explicit TGuideRun(QString settingsExe, QObject* parent = nullptr);

  // Starts the guide on doc. AlreadyRunning, and nothing new, while the last run goes on;
  // Failed with reason (naming the executable or what else failed) when it cannot start.
  TStart Start(const TDesignDocument& doc, QString& reason);
  // Whether the last run's guide is still running.
  bool Running() const;
  // The last run's process id; 0 before any.
  qint64 ProcessId() const { return FPid; }
  const QString& SettingsExe() const { return FSettingsExe; }

  // The guide's executable: beside this program's own (installed, both are in one bin folder;
  // built, the guide's is in the build tree's app folder), else the installed name on the PATH.
  // Empty when there is none.
  static QString FindSettings();
  // Where FindSettings looks, in order, for a message that names them.
  static QStringList SettingsPlaces();

 private:
  QString FSettingsExe;
  qint64 FPid = 0;
  QByteArray FStartTime;  // the run's start time as the system keeps it; empty when unknown
};
