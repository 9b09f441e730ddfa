// The whole program's start-up, Qt's start and the window system's connection included:
// each iteration starts a probe process and waits for its end. probe_settings runs the
// program's own start and ends at the first complete paint with every ring. Two baselines:
// probe_viewer, the plain viewer a user would otherwise pick (a Qt main window with the same
// four menus showing the same photograph through Qt's own image reader), ended once the
// photograph is painted; and probe_empty, an empty Qt main window with the same menu bar,
// ended at its first paint. After the run, the medians of the three and the program's ratio
// to each baseline. The target is a ratio to the viewer of at most 1: the program starts no
// slower than the viewer. The photograph is progressive, so its decoding is part of the work.
//   build-bench/bench/bench_launch --benchmark_repetitions=10
// Runs on the platform QT_QPA_PLATFORM names (offscreen if unset); for the figure that
// counts, run it under Xvfb with openbox (tools/xvfb-session.sh) and QT_QPA_PLATFORM=xcb.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
std::filesystem::path ProbeDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::vector<double> SettingsTimes, ViewerTimes, EmptyTimes;  // seconds, one per launch

// Starts the probe and waits for it; returns its exit code, or -1 if it could not start
// or did not end normally.
int Launch(const std::string& path) {
  char* args[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, args, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void Measure(benchmark::State& state, const char* probe, std::vector<double>& times) {
  const std::string path = (ProbeDir() / probe).string();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = Launch(path);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (code != 0) {
      state.SkipWithError((std::string(probe) + " failed, exit code " + std::to_string(code)).c_str());
      break;
    }
    times.push_back(elapsed.count());
  }
}

void LaunchToFirstCompletePaint(benchmark::State& state) { Measure(state, "probe_settings", SettingsTimes); }
BENCHMARK(LaunchToFirstCompletePaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void LaunchPhotographViewerBaseline(benchmark::State& state) { Measure(state, "probe_viewer", ViewerTimes); }
BENCHMARK(LaunchPhotographViewerBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void LaunchEmptyMainWindowBaseline(benchmark::State& state) { Measure(state, "probe_empty", EmptyTimes); }
BENCHMARK(LaunchEmptyMainWindowBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // overwrite=0: a platform already chosen stays
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!SettingsTimes.empty() && !ViewerTimes.empty() && !EmptyTimes.empty()) {
    const double settings = Median(SettingsTimes), viewer = Median(ViewerTimes), empty = Median(EmptyTimes);
    std::printf("platform %s: median start-up %.1f ms (%zu launches), photograph viewer %.1f ms (%zu launches), "
                "empty window %.1f ms (%zu launches)\n",
                std::getenv("QT_QPA_PLATFORM"), settings * 1e3, SettingsTimes.size(), viewer * 1e3,
                ViewerTimes.size(), empty * 1e3, EmptyTimes.size());
    std::printf("ratio to the photograph viewer %.3f (target: at most 1), ratio to the empty window %.3f\n",
                settings / viewer, settings / empty);
  }
  return 0;
}
