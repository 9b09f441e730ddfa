#include "FontsAhead.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <thread>

namespace {
// Joined at the latest when the program ends, so that no thread outlives main.
struct Worker {
  std::thread thread;
  std::future<void> loaded;
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
} worker;
}  // namespace

void LoadFontConfigurationAhead(std::function<void()> then) {
  if (worker.thread.joinable()) return;
  std::promise<void> loaded;
  worker.loaded = loaded.get_future();
  // FcInit keeps the loaded configuration as the library's current one, which Qt's own
  // FcInit then finds in place.
  worker.thread = std::thread([loaded = std::move(loaded), then = std::move(then)]() mutable {
    FcInit();
    loaded.set_value();
    if (then) then();
  });
}

void WaitForFontConfiguration() {
  if (worker.loaded.valid()) worker.loaded.wait();
}
