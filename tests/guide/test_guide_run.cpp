// The designer's Run, with a stand-in for the settings guide that notes how it was started and
// what it was given, then waits to be told to end: the arguments, folder and input of a run on
// unsaved changes and of one on the saved file; one run at a time; the guide outliving the
// designer; no copy of the description left anywhere; a guide that cannot start said, with where.
#include "Document.h"
#include "GuideRun.h"
#include "TestSupport.h"
#include "template.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace {
using GuideRun = AppTest;
using TStart = TGuideRun::TStart;

constexpr int kDeadlineMs = 20000;

bool WaitFor(const std::function<bool()>& done, int deadlineMs = kDeadlineMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > deadlineMs) return false;
    QTest::qWait(20);
  }
  return true;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of /proc/PID/stat after the process's name: state, parent, group, session ...
QList<QByteArray> StatFields(qint64 pid) {
  const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
  const qsizetype name = stat.lastIndexOf(')');
  return name < 0 ? QList<QByteArray>() : stat.mid(name + 2).split(' ');
}

bool Alive(qint64 pid) {
  const QList<QByteArray> fields = StatFields(pid);
  return !fields.isEmpty() && fields[0] != "Z" && fields[0] != "X";
}

// The stand-in guide in a folder of its own. Each run writes run-PID.log (whole, once its input
// has been read), waits until the file "end" appears, then writes ended-PID: a run that was
// ended otherwise never does. Every run it made is ended when it goes.
class StandIn {
 public:
  StandIn() {
    QFile script(Exe());
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\n"
        "dir=$(dirname \"$0\")\n"
        "{\n"
        "  echo \"cwd $(pwd -P)\"\n"
        "  for a in \"$@\"; do echo \"arg $a\"; done\n"
        "} > \"$dir/run-$$.tmp\"\n"
        "[ \"$2\" = - ] && cat > \"$dir/input-$$\"\n"
        "mv \"$dir/run-$$.tmp\" \"$dir/run-$$.log\"\n"
        "while [ ! -e \"$dir/end\" ]; do sleep 0.05; done\n"
        "touch \"$dir/ended-$$\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  ~StandIn() {
    End();
    for (qint64 pid : FPids) {
      if (!WaitFor([pid] { return !Alive(pid); }, 5000)) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
  }
  QString Exe() const { return FDir.filePath(QStringLiteral("Settings")); }
  void Watch(qint64 pid) { FPids.push_back(pid); }
  void End() const { QFile(FDir.filePath(QStringLiteral("end"))).open(QIODevice::WriteOnly); }
  void Continue() const { QFile::remove(FDir.filePath(QStringLiteral("end"))); }
  QStringList Logs() const { return QDir(FDir.path()).entryList({QStringLiteral("run-*.log")}); }
  // The run's log once it is whole: "cwd DIR" and "arg A" lines.
  QStringList Log(qint64 pid) const {
    const QString path = FDir.filePath(QStringLiteral("run-%1.log").arg(pid));
    if (!WaitFor([&] { return QFile::exists(path); })) return {QStringLiteral("no log")};
    return QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  bool EndedByItself(qint64 pid) const {
    return WaitFor(
        [&] { return QFile::exists(FDir.filePath(QStringLiteral("ended-%1").arg(pid))); });
  }
  QByteArray Input(qint64 pid) const {
    return ReadFile(FDir.filePath(QStringLiteral("input-%1").arg(pid)));
  }

 private:
  QTemporaryDir FDir;
  std::vector<qint64> FPids;
};

// TMPDIR pointed at a folder of the test's while it lives, so that what is left there is seen.
class TempFolder {
 public:
  TempFolder() : FOld(qgetenv("TMPDIR")), FHad(qEnvironmentVariableIsSet("TMPDIR")) {
    qputenv("TMPDIR", FDir.path().toLocal8Bit());
  }
  ~TempFolder() { FHad ? qputenv("TMPDIR", FOld) : qunsetenv("TMPDIR"); }
  QString Path() const { return FDir.path(); }
  QStringList Files() const {
    return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

 private:
  QTemporaryDir FDir;
  QByteArray FOld;
  bool FHad;
};

QStringList FolderFiles(const QString& path) {
  return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString Canonical(const QString& path) {
  return QFileInfo(path).canonicalFilePath();
}
}  // namespace

TEST_F(GuideRun, UnsavedChangesRunFromTheirTextInTheDescriptionsFolderOneRunAtATime) {
  AssetCopy assets;
  const QString folder = QFileInfo(assets.DescriptionPath()).absolutePath();
  StandIn standIn;
  TDesignDocument doc(assets.DescriptionPath());
  doc.Change(QStringLiteral("Title"),
             [](TMainForm& f) { f.USBHighlight->SetTitle(QStringLiteral("&USB Socket")); });
  ASSERT_TRUE(doc.Modified());
  TempFolder temp;
  TGuideRun run(standIn.Exe());

  QString reason;
  ASSERT_EQ(run.Start(doc, reason), TStart::Started) << reason.toStdString();
  const qint64 pid = run.ProcessId();
  standIn.Watch(pid);
  // The copy is gone as soon as the guide has it open as its input.
  const QString input = QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(pid));
  EXPECT_TRUE(input.startsWith(temp.Path() + QLatin1Char('/'))) << input.toStdString();
  EXPECT_TRUE(input.endsWith(QLatin1String(" (deleted)"))) << input.toStdString();
  EXPECT_EQ(temp.Files(), QStringList());

  EXPECT_EQ(standIn.Log(pid),
            QStringList({"cwd " + Canonical(folder), "arg --description", "arg -"}));
  EXPECT_EQ(standIn.Input(pid), doc.Text().toUtf8());
  EXPECT_TRUE(doc.Text().contains(QLatin1String("'&USB Socket'")));
  EXPECT_EQ(FolderFiles(folder), QStringList({"MainForm.form", "board.jpg"}))
      << "nothing beside the author's files";
  EXPECT_TRUE(run.Running());

  // A second Run while the guide is up brings nothing new.
  EXPECT_EQ(run.Start(doc, reason), TStart::AlreadyRunning);
  EXPECT_EQ(run.ProcessId(), pid);

  // Once it has ended, Run starts it again.
  standIn.End();
  ASSERT_TRUE(WaitFor([&] { return !run.Running(); })) << "the run's end was not seen";
  standIn.Continue();
  ASSERT_EQ(run.Start(doc, reason), TStart::Started) << reason.toStdString();
  standIn.Watch(run.ProcessId());
  EXPECT_EQ(standIn.Log(run.ProcessId()).value(2), QStringLiteral("arg -"));
  EXPECT_EQ(standIn.Logs().size(), 2) << "one guide for each Run that started one";
  EXPECT_EQ(temp.Files(), QStringList());
}

TEST_F(GuideRun, ASavedDocumentRunsFromItsFileAndTheGuideOutlivesTheDesigner) {
  AssetCopy assets;
  StandIn standIn;
  TDesignDocument doc(assets.DescriptionPath());
  TempFolder temp;
  auto run = std::make_unique<TGuideRun>(standIn.Exe());
  QString reason;
  ASSERT_EQ(run->Start(doc, reason), TStart::Started) << reason.toStdString();
  const qint64 pid = run->ProcessId();
  standIn.Watch(pid);
  const QString folder = Canonical(QFileInfo(assets.DescriptionPath()).absolutePath());
  EXPECT_EQ(standIn.Log(pid),
            QStringList({"cwd " + folder, "arg --description",
                         "arg " + QFileInfo(assets.DescriptionPath()).absoluteFilePath()}));
  EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(pid)),
            QStringLiteral("/dev/null"))
      << "the guide does not share the designer's input";
  EXPECT_EQ(temp.Files(), QStringList());

  // Not the designer's child, and in a session of its own: neither the designer's end nor its
  // terminal's takes the guide along.
  const QList<QByteArray> fields = StatFields(pid);
  ASSERT_GE(fields.size(), 4);
  EXPECT_NE(fields[1].toLongLong(), static_cast<qint64>(::getpid()));
  EXPECT_NE(fields[3].toLongLong(), static_cast<qint64>(::getsid(0)));
  run.reset();
  standIn.End();
  EXPECT_TRUE(standIn.EndedByItself(pid)) << "the guide ended with the designer's run object";
}

// Whoever adopts the detached guide may leave it a zombie for a while after it ends (a designer
// started under a subreaper that is slow to reap): it has ended all the same.
TEST_F(GuideRun, AnEndedGuideNotYetReapedHasEnded) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct Restore {
    ~Restore() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
  } restore;
  AssetCopy assets;
  StandIn standIn;
  TDesignDocument doc(assets.DescriptionPath());
  TGuideRun run(standIn.Exe());
  QString reason;
  ASSERT_EQ(run.Start(doc, reason), TStart::Started) << reason.toStdString();
  const qint64 pid = run.ProcessId();
  standIn.Watch(pid);
  ASSERT_EQ(StatFields(pid).value(1).toLongLong(), static_cast<qint64>(::getpid()))
      << "not adopted by the test";
  standIn.End();
  ASSERT_TRUE(standIn.EndedByItself(pid));
  ASSERT_TRUE(WaitFor([&] { return StatFields(pid).value(0) == "Z"; }));
  EXPECT_FALSE(run.Running());
  standIn.Continue();
  EXPECT_EQ(run.Start(doc, reason), TStart::Started) << reason.toStdString();
  const qint64 again = run.ProcessId();
  standIn.Watch(again);
  standIn.End();
  EXPECT_TRUE(standIn.EndedByItself(again));
  for (const qint64 child : {pid, again}) ::waitpid(static_cast<pid_t>(child), nullptr, 0);
}

TEST_F(GuideRun, AGuideThatCannotStartIsAFailureSayingWhereItWasLookedFor) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  doc.Change(QStringLiteral("Title"),
             [](TMainForm& f) { f.USBHighlight->SetTitle(QStringLiteral("&USB Socket")); });
  QTemporaryDir bin;
  const QString notExecutable = bin.filePath(QStringLiteral("Settings"));
  QFile(notExecutable).open(QIODevice::WriteOnly);
  const struct {
    const char* name;
    QString exe;
    QString said;
  } cases[] = {
      {"missing", QStringLiteral("/nonexistent/bin/Settings"),
       QStringLiteral("/nonexistent/bin/Settings: no such file")},
      {"not executable", notExecutable,
       notExecutable + QStringLiteral(" is not an executable file")},
      {"a folder", bin.path(), bin.path() + QStringLiteral(" is not an executable file")},
      {"found nowhere", QString(),
       TGuideRun::SettingsPlaces().join(QStringLiteral(", ")) +
           QStringLiteral(", and for qx8840-setup on the PATH")},
  };
  for (const auto& c : cases) {
    TempFolder temp;
    TGuideRun run(c.exe);
    QString reason;
    EXPECT_EQ(run.Start(doc, reason), TStart::Failed) << c.name;
    EXPECT_TRUE(reason.contains(c.said)) << c.name << ": " << reason.toStdString();
    EXPECT_FALSE(run.Running()) << c.name;
    EXPECT_EQ(run.ProcessId(), 0) << c.name;
    EXPECT_EQ(temp.Files(), QStringList()) << c.name;
  }

  // The description's folder gone: the guide cannot start there, and its copy is not left.
  StandIn standIn;
  QTemporaryDir gone;
  const QString path = gone.filePath(QStringLiteral("MainForm.form"));
  ASSERT_TRUE(QFile::copy(assets.DescriptionPath(), path));
  ASSERT_TRUE(QFile::copy(assets.PhotoPath(), gone.filePath(QStringLiteral("board.jpg"))));
  TDesignDocument elsewhere(path);
  elsewhere.Change(QStringLiteral("Title"),
                   [](TMainForm& f) { f.USBHighlight->SetTitle(QStringLiteral("&USB")); });
  ASSERT_TRUE(gone.remove());
  TempFolder temp;
  TGuideRun run(standIn.Exe());
  QString reason;
  EXPECT_EQ(run.Start(elsewhere, reason), TStart::Failed);
  EXPECT_TRUE(reason.contains(standIn.Exe())) << reason.toStdString();
  EXPECT_EQ(temp.Files(), QStringList());
  EXPECT_EQ(standIn.Logs(), QStringList());
}

TEST(GuideRunFind, TheBuiltGuideIsFound) {
  const QString exe = TGuideRun::FindSettings();
  ASSERT_FALSE(exe.isEmpty())
      << "looked for " << TGuideRun::SettingsPlaces().join(QStringLiteral(", ")).toStdString();
  QProcess guide;
  guide.start(exe, {QStringLiteral("--help")});
  ASSERT_TRUE(guide.waitForFinished(kDeadlineMs));
  EXPECT_EQ(guide.exitCode(), 0);
  EXPECT_TRUE(guide.readAllStandardOutput().contains("[--description FILE]")) << exe.toStdString();
}
