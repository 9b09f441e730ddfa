#include "FontsAhead.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {
// Joined at the latest when the program ends, so that no thread outlives main.
struct Worker {
  std::thread thread;
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
} worker;
}  // namespace

void LoadFontConfigurationAhead() {
  if (worker.thread.joinable()) return;
  // FcInit keeps the loaded configuration as the library's current one, which Qt's own
  // FcInit then finds in place.
  worker.thread = std::thread([] { FcInit(); });
}

void WaitForFontConfiguration() {
  if (worker.thread.joinable()) worker.thread.join();
}
