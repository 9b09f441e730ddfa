// The program's start and run, apart from main so that tests can run it on a damaged
// description.
#pragma once

#include "Reader.h"

#include <QString>

// The description the program starts with, read once, before anything else: a file that
// cannot be read is reported first, whatever else is wrong.
struct TStartDescription {
  QString path;               // as given; TMainForm::DescriptionPath for the built-in one
  TDescriptionSource source;  // its text, when it could be read
  QString fault;              // why it could not be read, naming it; empty when it could
};
TStartDescription ReadStartDescription(const QString& path);

// Whether a fault of the description is also shown in a message box. A platform that shows
// no windows (offscreen, minimal) has nobody to close one: the message goes to standard
// error only.
enum class TFaultBox { Show, StandardErrorOnly };

// Writes "PROGRAM: the board description cannot be read: FAULT" on standard error.
void ReportDescriptionFault(const QString& program, const QString& fault);

// After ReportDescriptionFault, with the application object made: the same fault in a
// message box, when box says so. Returns the exit code, 1.
int ShowDescriptionFault(const QString& fault, TFaultBox box);

// Registers the component classes, builds the main window from the description and runs
// the message loop. Returns the exit code: 0 after a normal end; 1 when the description
// cannot be read, after reporting the fault on standard error and (as box says) in a message
// box, before any window is shown. The fault names a description given by the user by its
// path as given.
int RunSettings(const TStartDescription& description, TFaultBox box = TFaultBox::Show);
// The same for the description at path, read first.
int RunSettings(const QString& descriptionPath);

// Starts, on worker threads, the start-up work that needs no window system, so that it runs
// while Qt starts and connects to one: loading the font configuration and decoding the board
// photograph that the description at path shows. Needs no application object; call it first
// thing.
void StartAhead(const QString& descriptionPath);
