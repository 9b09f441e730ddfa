// Clock marks along the program's start, for the breakdown that bench_launch --marks prints.
// They exist only in the benchmark's marked probe (built with SETUP_START_MARKS); everywhere
// else a mark is compiled to nothing.
#pragma once

#ifdef SETUP_START_MARKS
// Notes the monotonic clock's time under step's name; step must be a string literal.
void StartMark(const char* step);
#define START_MARK(step) StartMark(step)
// Writes the marks taken so far to standard output, one "mark STEP NANOSECONDS" a line.
void WriteStartMarks();
#else
#define START_MARK(step) ((void)0)
#endif
