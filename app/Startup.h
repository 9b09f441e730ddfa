// The program's start and run, apart from main so that tests can run it on a damaged
// description.
#pragma once

#include <QString>

// Registers the component classes, builds the main window from the description at path
// and runs the message loop. Returns the exit code: 0 after a normal end; 1 when the
// description cannot be read, after reporting the fault on standard error and in a
// message box, before any window is shown. A description other than the built-in one is
// named in the report by its path.
int RunSettings(const QString& descriptionPath);

// Starts, on worker threads, the start-up work that needs no window system, so that it runs
// while Qt starts and connects to one: loading the font configuration and decoding the board
// photograph that the description at path shows. Needs no application object; call it first
// thing.
void StartAhead(const QString& descriptionPath);
