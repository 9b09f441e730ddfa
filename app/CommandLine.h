// The guide's own command-line options: --description FILE, --help and --version.
//
// Qt takes its own options (-platform, -display, -style ...) out of the arguments when the
// application object is made. --help and --version must work without a display, so they are
// answered before that: the arguments are read once before, stepping over Qt's options, and
// once more after, when only ours should be left.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

struct TCommandLine {
  enum TAction { Run, Help, Version, BadUsage };
  TAction action = Run;
  QString description;  // --description FILE as given; empty for the built-in description
  QString error;        // with BadUsage: what was wrong, in one line
};

enum class TQtOptions { Skip, Refuse };

// Reads the arguments that follow the program's name. The first --help or --version ends the
// reading, as does the first fault. With TQtOptions::Skip, Qt's own options (and the value of
// those that take one) are stepped over; with Refuse they are unknown options like any other.
TCommandLine ParseCommandLine(const QStringList& args, TQtOptions qt);

// The name of the program as it was started (argv[0] without its folder), for its messages.
QString ProgramName(const QString& argv0);

// The text of --help, naming the program as program.
QString UsageText(const QString& program);

// Answers everything but Run: help or version on out (status 0), or the fault and a hint on
// err (status 2); status 1 when out cannot take the answer (said on err). Returns -1 for Run,
// having written nothing.
int AnswerCommandLine(const TCommandLine& line, const QString& program, std::FILE* out, std::FILE* err);

// The file the description is to be read from: the built-in one when none was given. A given
// path that starts with ':' is made explicit (./), so that it is never taken for a built-in
// resource.
QString DescriptionFile(const TCommandLine& line);
