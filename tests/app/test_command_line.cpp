/*
 * Checks the command-line layer in the order the program uses it. ParseCommandLine turns the
 * argument list into a TCommandLine holding an action, a description path and an error text.
 * AnswerCommandLine writes help, version or a usage error to the streams it is given and returns
 * an exit status. DescriptionFile then picks which description the window reads. Parsing is
 * checked table-driven against a one-line rendering of the result, and the answers are written to
 * temporary files that are read back afterwards.
 */
#include "CommandLine.h"
#include "template.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
// Renders a parse result as the action word followed by only the non-empty fields, e.g. "run
// description=a.form". The action indexes the array directly, so the action values must stay 0 to
// 3 in the order run, help, version, bad usage.
std::string Show(const TCommandLine& line) {
  static const char* const actions[] = {"run", "help", "version", "bad usage"};
  std::string s = actions[line.action];
  if (!line.description.isEmpty()) s += " description=" + line.description.toStdString();
  if (!line.error.isEmpty()) s += " error=" + line.error.toStdString();
  return s;
}

// What a FILE stream received.
class Captured {
 public:
  // Each instance owns one temporary file, which fclose in the destructor also removes.
  Captured() : FFile(std::tmpfile()) {}
  ~Captured() { std::fclose(FFile); }
  std::FILE* File() const { return FFile; }
  // The position after writing is the length of what was written, so ftell sizes the buffer before
  // the rewind. The resize keeps only the bytes fread really returned. A second call works too,
  // because the read leaves the position at the end again.
  std::string Text() const {
    std::string text(static_cast<size_t>(std::ftell(FFile)), '\0');
    std::rewind(FFile);
    text.resize(std::fread(text.data(), 1, text.size(), FFile));
    return text;
  }

 private:
  std::FILE* FFile;
};
}  // namespace

// Skip means Qt's own options are still in the list and must be stepped over; Refuse means Qt has
// already taken them. Parsing stops at the first action or fault. So "--help" before "--bogus"
// gives help, "--bogus" before "--help" gives bad usage, and of two --description options the last
// one wins.
TEST(CommandLine, ArgumentsAreReadAsAUserMeansThem) {
  struct Case {
    QStringList args;
    TQtOptions qt;
    std::string expected;
  };
  const TQtOptions skip = TQtOptions::Skip, refuse = TQtOptions::Refuse;
  // The two odd skip cases: "-qwindowtitle" takes the next word as its value, so "--version" is
  // swallowed and the result is run. A lone "-platform" whose value is missing is stepped over
  // without an error.
  const std::vector<Case> cases = {
      {{}, refuse, "run"},
      {{"--description", "/tmp/b/My.form"}, refuse, "run description=/tmp/b/My.form"},
      {{"--description=rel/My.form"}, refuse, "run description=rel/My.form"},
      {{"--description", "a.form", "--description=b.form"}, refuse, "run description=b.form"},
      // A file whose name looks like an option is still the file.
      {{"--description", "--help"}, refuse, "run description=--help"},
      {{"--help"}, refuse, "help"},
      {{"-h"}, refuse, "help"},
      {{"--version"}, refuse, "version"},
      {{"--description", "x.form", "--help", "--bogus"}, refuse, "help description=x.form"},
      {{"--bogus", "--help"}, refuse, "bad usage error=unknown option '--bogus'"},
      {{"--description"}, refuse, "bad usage error=option '--description' needs a file name"},
      {{"--description="}, refuse, "bad usage error=option '--description' needs a file name"},
      {{"--descriptions=x"}, refuse, "bad usage error=unknown option '--descriptions=x'"},
      {{"-help"}, refuse, "bad usage error=unknown option '-help'"},
      {{"My.form"}, refuse,
       "bad usage error=unexpected argument 'My.form' (a description is given with --description FILE)"},
      // Before Qt has taken its options out: they and their values are stepped over.
      {{"-platform", "offscreen", "--help"}, skip, "help"},
      {{"-display", ":7", "--description", "d.form", "--platform", "xcb", "-style=fusion", "-reverse"}, skip,
       "run description=d.form"},
      // An option written -name=value is one argument: what follows it is read as usual.
      {{"-style=fusion", "--help"}, skip, "help"},
      {{"-style=fusion", "--description", "my.form"}, skip, "run description=my.form"},
      {{"--display=:7", "--version"}, skip, "version"},
      {{"-qwindowtitle", "--version"}, skip, "run"},
      {{"-display", ":7", "--bogus"}, skip, "bad usage error=unknown option '--bogus'"},
      {{"-platform"}, skip, "run"},
      // After: an option Qt did not take is nobody's.
      {{"-platform", "offscreen"}, refuse, "bad usage error=unknown option '-platform'"},
  };
  for (const Case& c : cases) {
    // The joined arguments name the failing case.
    EXPECT_EQ(Show(ParseCommandLine(c.args, c.qt)), c.expected) << c.args.join(QLatin1Char(' ')).toStdString();
  }
}

// ProgramName keeps only the last path component and falls back to the default name for an empty
// path. The answers below are then checked with a fixed program name.
TEST(CommandLine, AnswersNameTheProgramAsItWasStarted) {
  EXPECT_EQ(ProgramName(QStringLiteral("/usr/bin/qx8840-setup")), QStringLiteral("qx8840-setup"));
  EXPECT_EQ(ProgramName(QStringLiteral("./Settings")), QStringLiteral("Settings"));
  EXPECT_EQ(ProgramName(QString()), QStringLiteral("Settings"));

  struct Case {
    QStringList args;
    int status;
    std::string out;  // a piece of what standard output gets
    std::string err;  // all that standard error gets
  };
  // The status is 0 for help and version and 2 for bad usage. For a plain run it is -1, and
  // nothing is written to either stream. The version case checks only the start of its text.
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: qx8840-setup [--description FILE]\n", ""},
      {{"--version"}, 0, std::string("qx8840-setup ") + SETUP_VERSION + "\nCopyright (C) 2", ""},
      {{"--bogus"}, 2, "", "qx8840-setup: unknown option '--bogus'\nTry 'qx8840-setup --help' for more information.\n"},
      {{"--description", "x.form"}, -1, "", ""},
  };
  // Fresh streams for each case, so no output carries over from the case before.
  for (const Case& c : cases) {
    Captured out, err;
    const int status = AnswerCommandLine(ParseCommandLine(c.args, TQtOptions::Refuse), QStringLiteral("qx8840-setup"),
                                         out.File(), err.File());
    const std::string name = c.args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(status, c.status) << name;
    // An empty expectation means nothing at all may reach standard output. Otherwise only the
    // fragment has to appear in it.
    if (c.out.empty()) {
      EXPECT_EQ(out.Text(), "") << name;
    } else {
      EXPECT_NE(out.Text().find(c.out), std::string::npos) << name << "\n  got: " << out.Text();
    }
    EXPECT_EQ(err.Text(), c.err) << name;
  }
}

// With no description given, the built-in path is used, and a given path comes back as it is. The
// one exception is a path starting with ':', which gets "./" in front so that Qt's resource prefix
// cannot turn the user's file into a compiled-in resource.
TEST(CommandLine, TheDescriptionFileIsTheBuiltInOneOrTheGivenPathNeverAResource) {
  TCommandLine line;
  EXPECT_EQ(DescriptionFile(line), TMainForm::DescriptionPath);
  line.description = QStringLiteral("/tmp/b/My.form");
  EXPECT_EQ(DescriptionFile(line), QStringLiteral("/tmp/b/My.form"));
  line.description = QStringLiteral(":/assets/TMAINFORM");
  EXPECT_EQ(DescriptionFile(line), QStringLiteral("./:/assets/TMAINFORM"));
  // A user's file whose name starts with ':' is that file, not a built-in resource.
  line.description = QStringLiteral(":board.form");
  EXPECT_EQ(DescriptionFile(line), QStringLiteral("./:board.form"));
}

// An answer that does not reach its reader (a full disk, a closed pipe) is no success: status
// 1 and the fault on standard error, as for any tool.
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
  // /dev/full accepts the open but fails every write with ENOSPC. Both answers therefore hit a
  // write error, and the system's text for that error follows "write error: ". The stream is
  // opened again for each option and closed after its answer.
  for (const char* option : {"--help", "--version"}) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    Captured err;
    const int status = AnswerCommandLine(ParseCommandLine({QString::fromLatin1(option)}, TQtOptions::Refuse),
                                         QStringLiteral("qx8840-setup"), full, err.File());
    std::fclose(full);
    EXPECT_EQ(status, 1) << option;
    EXPECT_EQ(err.Text(), "qx8840-setup: write error: No space left on device\n") << option;
  }
}
