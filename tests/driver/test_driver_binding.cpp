// Binding the driver library: real stand-in shared objects loaded with dlopen from folders the
// test chooses; the current directory and relative LD_LIBRARY_PATH entries never count.
#include "DriverLibrary.h"
#include "Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {
const QString kComplete = QStringLiteral(STANDIN_COMPLETE_DIR);
const QString kPartial = QStringLiteral(STANDIN_PARTIAL_DIR);

// Every entry-point variable with its name, in the look-up order.
#define V(name) \
  { #name, name != nullptr }
// The V macro compares each global with nullptr at call time, so every call to Variables reflects
// the binding as it stands then.
std::vector<std::pair<const char*, bool>> Variables() {
  return {V(GetNumCards),
          V(QueryCardInfo),
          V(QueryBARBase),
          V(WaitForIRQ),
          V(COSWaitForIRQ),
          V(WDGHandleIRQ),
          V(AbortRequest),
          V(CloseCard),
          V(WDGInit),
          V(WDGSetTimeout),
          V(WDGSetResetDuration),
          V(WDGPet),
          V(WDGReadTemp),
          V(WDGReadStatus),
          V(WDGStart),
          V(WDGStop),
          V(EmergencyReboot),
          V(InPortB),
          V(OutPortB),
          V(InPort),
          V(OutPort),
          V(InPortL),
          V(OutPortL),
          V(InPortDWord),
          V(OutPortDWord),
          V(RelInPortB),
          V(RelOutPortB),
          V(RelInPort),
          V(RelOutPort),
          V(RelInPortL),
          V(RelOutPortL),
          V(RelInPortDWord),
          V(RelOutPortDWord)};
}
#undef V

// Checks that exactly the named variables are empty.
void ExpectUnbound(const std::set<std::string>& unbound, const char* when) {
  for (const auto& [name, bound] : Variables()) {
    // A name in the set must be null and every other name non-null; names in the set that are not
    // in the list are never checked.
    EXPECT_EQ(bound, !unbound.count(name)) << when << ": " << name;
  }
}

// Built once at static initialisation from the same list, so it always holds all 33 names.
const std::set<std::string> kAll = [] {
  std::set<std::string> all;
  for (const auto& v : Variables()) all.insert(v.first);
  return all;
}();

class DriverBinding : public ::testing::Test {
 protected:
  // Forgetting the binding first keeps a bound flag from an earlier test from turning
  // BindDriverLibrary into a no-op, and the empty folder means nothing loads unless the test picks
  // a folder.
  void SetUp() override {
    driver::ForgetBindingForTests();
    ASSERT_TRUE(empty.isValid());
    SetLibraryFolder(empty.path());
  }
  // Clearing the folder and the binding again leaves the next test, or a test outside this
  // fixture, starting unbound.
  void TearDown() override {
    SetLibraryFolder({});
    driver::ForgetBindingForTests();
  }
  QTemporaryDir empty;
};
}  // namespace

// Case and extension are dropped and the lib prefix and .so suffix added, so "QvLink.DLL" becomes
// "libqvlink.so", while a name already in shared-object form passes unchanged.
TEST(LibraryNames, WindowsNamesMapToSharedObjects) {
  const struct {
    const char* windows;
    const char* shared;
  } cases[] = {{"QVLINK.dll", "libqvlink.so"},
               {"QvLink.DLL", "libqvlink.so"},
               {"QVLINK", "libqvlink.so"},
               {"libqvlink.so", "libqvlink.so"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SharedObjectName(QString::fromLatin1(c.windows)).toStdString(), c.shared)
        << c.windows;
  }
  // A name with a folder part and an empty name both give a null handle.
  EXPECT_EQ(LoadLibraryA("../complete/QVLINK.dll"), nullptr) << "a name with a folder is refused";
  EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST_F(DriverBinding, MissingLibraryLeavesTheFlagClearAndTheNextCallTriesAgain) {
  // With only the empty folder to search, nothing binds and the flag stays clear, which is what
  // lets the next call try again.
  BindDriverLibrary();
  EXPECT_FALSE(DriverLibraryBound);
  ExpectUnbound(kAll, "no library");

  SetLibraryFolder(kComplete);
  BindDriverLibrary();
  EXPECT_TRUE(DriverLibraryBound);
  ExpectUnbound({}, "library there on the second call");
  qputenv("STANDIN_CARD_COUNT", "3");
  EXPECT_EQ(GetNumCards(), 3) << "the stand-in's count, called through the bound address";
  qunsetenv("STANDIN_CARD_COUNT");
}

TEST_F(DriverBinding, LibraryLackingAnEntryPointBindsTheOthersAndIsLoadedAgain) {
  // The partial library fills every variable except GetNumCards, but the flag stays clear, so the
  // next call binds again.
  SetLibraryFolder(kPartial);
  BindDriverLibrary();
  EXPECT_FALSE(DriverLibraryBound);
  ExpectUnbound({"GetNumCards"}, "library without GetNumCards");

  SetLibraryFolder(kComplete);
  BindDriverLibrary();
  EXPECT_TRUE(DriverLibraryBound)
      << "the incomplete binding was repeated with the library found now";
  ExpectUnbound({}, "complete library on the second call");
}

TEST_F(DriverBinding, CompleteLibraryBindsOnce) {
  SetLibraryFolder(kComplete);
  BindDriverLibrary();
  ASSERT_TRUE(DriverLibraryBound);
  const driver::TGetNumCards first = GetNumCards;

  // Were it bound again, this library would leave GetNumCards empty and the flag clear.
  SetLibraryFolder(kPartial);
  // With the flag set, this call must do nothing: the partial library would otherwise clear
  // GetNumCards.
  BindDriverLibrary();
  EXPECT_TRUE(DriverLibraryBound);
  EXPECT_EQ(GetNumCards, first);
}

TEST_F(DriverBinding, LibraryInTheCurrentDirectoryIsNotLoaded) {
  const QString before = QDir::currentPath();
  // The library folder is still the empty one, so only a search of the current directory could
  // find the library here.
  ASSERT_TRUE(QDir::setCurrent(kComplete));
  BindDriverLibrary();
  // The directory is restored before any check, so a failing expectation cannot leave later tests
  // in the wrong directory.
  QDir::setCurrent(before);
  EXPECT_FALSE(DriverLibraryBound);
  ExpectUnbound(kAll, "library only in the current directory");
}

// The loader reads LD_LIBRARY_PATH when a process starts, so each case runs this test program
// again with it set, in a chosen current directory, and the child reports the binding.
TEST(DriverSearchPath, RelativeEntriesNeverReachTheCurrentDirectory) {
  // A leading ":" makes an empty first entry, and "." is a relative entry; neither may reach the
  // current directory.
  QTemporaryDir empty;
  const struct {
    const char* name;
    QString path;
    QString current;
    const char* expected;
  } cases[] = {
      {"dot entry, library in the current directory", QStringLiteral("."), kComplete, "bound 0"},
      {"empty entry, library in the current directory", QStringLiteral(":") + empty.path(),
       kComplete, "bound 0"},
      {"empty entry, library on an absolute entry", QStringLiteral(":") + kComplete, kPartial,
       "bound 1"},
      {"absolute entry only", kComplete, kPartial, "bound 1"},
      {"no library anywhere", empty.path(), kComplete, "bound 0"},
  };
  for (const auto& c : cases) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), c.path);
    // The child takes this empty folder as its library folder, so only LD_LIBRARY_PATH can supply
    // the library.
    env.insert(QStringLiteral("SETUP_DRIVER_PROBE"), empty.path());
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(c.current);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DriverSearchPath.DISABLED_Probe")});
    // ASSERT ends the loop on a 30-second timeout rather than reading a child that is still
    // running.
    ASSERT_TRUE(child.waitForFinished(30000)) << c.name;
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String(c.expected))) << c.name << "\n" << out.toStdString();
  }
}

// The child side, run only by the test above: the executable's folder is the empty one the
// parent names.
TEST(DriverSearchPath, DISABLED_Probe) {
  const QString folder = qEnvironmentVariable("SETUP_DRIVER_PROBE");
  // Without the variable this is not a child run, so the probe skips.
  if (folder.isEmpty())
    GTEST_SKIP() << "only run as a child of RelativeEntriesNeverReachTheCurrentDirectory";
  SetLibraryFolder(folder);
  BindDriverLibrary();
  std::printf("bound %d\n", DriverLibraryBound ? 1 : 0);
  // The flush makes sure the line reaches the parent's pipe before the child exits.
  std::fflush(stdout);
}
