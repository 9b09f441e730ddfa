// qx8840-guide's command line as a user types it: the command word among the options, each
// command's own help, the top help, and what a missing or unknown command gets.
#include "Commands.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>

#include <gtest/gtest.h>

namespace {
// The result of one run of RunGuide: the exit status it returned and all it wrote to standard
// output and standard error, kept as text.
struct GuideRun {
  int status;
  QString out;
  QString err;
};

// Runs the guide's command line in the test's own process, with args as a user types them after
// the program name, and captures both streams in strings instead of the console.
GuideRun Guide(const QStringList& args) {
  QString out;
  QString err;
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  const int status = RunGuide(args, outStream, errStream);
  // QTextStream buffers what it is given, so without these flushes the end of the output could be
  // missing from out and err when they are copied into the result.
  outStream.flush();
  errStream.flush();
  return {status, out, err};
}

using GuideCommands = AppTest;
}  // namespace

// Each case runs through Guide once. Its status is compared, and each stream is checked for the
// expected piece of text or, when none is given, for having stayed empty.
TEST_F(GuideCommands, OptionsGoBeforeOrAfterTheCommandWordAndEachCommandHasItsHelp) {
  AssetCopy assets;
  const QString file = assets.DescriptionPath();
  QTemporaryDir work;
  const QString dir = work.filePath(QStringLiteral("out"));
  // One command line with the exit status and the text pieces it should produce. The name only
  // labels failure messages.
  struct Case {
    const char* name;
    QStringList args;
    int status;
    const char* out;  // a piece of standard output, or "" for none at all
    const char* err;  // a piece of standard error, or "" for none at all
  };
  // The statuses here are 2 for a refused command line, 1 for --strict failing on the
  // description's single warning, and 0 for help and a passing check. In the last case "--" makes
  // "--strict" a file name, so it is reported as an unreadable file.
  const std::vector<Case> cases = {
      {"--strict after the command", {"check", "--strict", file}, 1, "1 description checked: 0 errors, 1 warning", ""},
      {"--strict before the command", {"--strict", "check", file}, 1, "1 description checked: 0 errors, 1 warning", ""},
      {"check --help", {"check", "--help"}, 0, "Usage: qx8840-guide check [--strict] [--frame FRAME] FILE...\n", ""},
      {"--help check", {"--help", "check"}, 0, "Exit status: 0 no errors", ""},
      {"check -h among files", {"check", file, "-h"}, 0, "  --strict               fail on warnings too\n", ""},
      {"preview --help", {"preview", "--help"}, 0, "  --screen WIDTHxHEIGHT  the screen's size in pixels, from 640x480", ""},
      {"preview's options before it", {"-o", dir, "--screen", "10x10", "preview", file}, 2, "",
       "qx8840-guide preview: --screen 10x10 is smaller than 640x480"},
      {"preview's long options before it", {"--output", dir, "--screen", "10x10", "preview", file}, 2, "",
       "qx8840-guide preview: --screen 10x10 is smaller than 640x480"},
      {"--frame and its value before the command", {"--frame", "openbox", "check", file}, 0,
       "1 description checked: 0 errors, 1 warning", ""},
      {"check's --frame refused", {"check", "--frame", "0,0", file}, 2, "",
       "qx8840-guide check: --frame wants openbox, mutter, none or LEFT,TOP,RIGHT,BOTTOM"},
      {"check --help names --frame", {"check", "--help"}, 0, "1,20,1,5, maximised 0,19,0,0), mutter (0,35,0,0,\n", ""},
      {"the top help", {"--help"}, 0, "  check FILE...        report every problem", ""},
      {"the top help names preview", {"-h"}, 0, "  preview FILE -o DIR  draw the main window", ""},
      {"no command", {}, 2, "", "qx8840-guide: no command given (check, preview or design)\nTry 'qx8840-guide --help'"},
      {"an option, no command", {"--strict"}, 2, "", "qx8840-guide: no command given"},
      {"unknown command", {"verify", file}, 2, "", "qx8840-guide: unknown command 'verify' (the commands are check, preview and design)"},
      {"unknown option of check", {"check", "--bogus", file}, 2, "",
       "qx8840-guide check: unknown option '--bogus'\nTry 'qx8840-guide check --help' for more information.\n"},
      {"check without a file", {"check"}, 2, "", "qx8840-guide check: no description given\nTry 'qx8840-guide check --help'"},
      {"the top help names design", {"--help"}, 0, "  design [FILE]        open the guide designer", ""},
      {"design --help", {"design", "--help"}, 0, "Usage: qx8840-guide design [FILE]\n", ""},
      {"design's unknown option", {"design", "--strict", file}, 2, "",
       "qx8840-guide design: unknown option '--strict'\nTry 'qx8840-guide design --help'"},
      {"design with two files", {"design", file, file}, 2, "", "qx8840-guide design: more than one description given"},
      {"-- ends the options", {"check", "--", "--strict"}, 2, "--strict: error: cannot be read: no such file", ""},
  };
  for (const Case& c : cases) {
    const GuideRun r = Guide(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << "\n  out: " << r.out.toStdString() << "\n  err: " << r.err.toStdString();
    // Both streams are checked the same way, each paired with its expected piece and a label for
    // the failure message.
    for (const auto& [got, piece, what] : {std::tuple{r.out, c.out, "out"}, std::tuple{r.err, c.err, "err"}}) {
      // An empty piece means nothing may be written there. So a help case that also wrote to
      // standard error would fail.
      if (*piece) {
        EXPECT_TRUE(got.contains(QString::fromUtf8(piece))) << c.name << ": " << what << "\n  got: " << got.toStdString();
      } else {
        EXPECT_TRUE(got.isEmpty()) << c.name << ": nothing expected on " << what << "\n  got: " << got.toStdString();
      }
    }
  }
  // Both preview cases name dir as their output but are refused for a 10x10 screen. The folder
  // must not exist afterwards, so the screen size has to be refused before anything is made.
  EXPECT_FALSE(QFileInfo::exists(dir)) << "a refused preview made its folder";
}
