// The marked probes' clock marks: kept in memory while the program starts, written to
// standard output as "mark NAME NANOSECONDS" (monotonic clock) when the probe ends.
#include "StartMarks.h"

#include <time.h>

#include <cstdio>

namespace {
struct Mark {
  const char* step;
  long long ns;
};
Mark marks[64];
int markCount = 0;
}  // namespace

void StartMark(const char* step) {
  if (markCount == static_cast<int>(sizeof marks / sizeof marks[0])) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  marks[markCount++] = {step, now.tv_sec * 1000000000LL + now.tv_nsec};
}

void WriteStartMarks() {
  for (int i = 0; i < markCount; ++i) std::printf("mark %s %lld\n", marks[i].step, marks[i].ns);
}
