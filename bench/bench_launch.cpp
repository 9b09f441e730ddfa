// The whole program's start-up, Qt's start and the window system's connection included:
// each iteration starts a probe process and waits for its end. probe_settings runs the
// program's own start and ends at the first complete paint with every ring. Two baselines:
// probe_viewer, the plain viewer a user would otherwise pick (a Qt main window with the same
// four menus showing the same photograph through Qt's own image reader), ended once the
// photograph is painted; and probe_empty, an empty Qt main window with the same menu bar,
// ended at its first paint. After the run, the medians of the three and the program's ratio
// to each baseline. The target is a ratio of at most 0.95 to the viewer and 1.10 to the empty
// window: the program decodes its photograph while Qt connects to the display, which the viewer
// cannot, so it should start ahead of the viewer and little behind an empty window. The
// photograph is progressive, so its decoding is part of the work.
//   build-bench/bench/bench_launch --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true   (the three probes' starts interleaved)
// The repetitions interleave whole blocks of launches of one probe, so a change of the machine's
// load meets one probe's block. With --rounds[=N] it runs instead N rounds (30 by default), each
// one start of every probe in a shuffled order, and prints the same medians and ratios, and the
// program's ratio to each baseline within a round, with a 90% interval: the figure to compare
// builds by on a shared machine.
// With --marks[=N] it runs instead N interleaved starts (9 by default) of each probe's marked
// twin (probe_*_marks, built with clock marks along its start) and prints, per probe, the
// median time from the launch to each mark and the median step from the mark before.
// Runs on the platform QT_QPA_PLATFORM names (offscreen if unset); for the figure that
// counts, run it under Xvfb with openbox (tools/xvfb-session.sh) and QT_QPA_PLATFORM=xcb.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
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

// Launches the probe named and, when it ends with 0, adds the seconds from its launch to its end
// to times. Returns the exit code as Launch does.
int TimeLaunch(const char* probe, std::vector<double>& times) {
  const auto start = std::chrono::steady_clock::now();
  const int code = Launch((ProbeDir() / probe).string());
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (code == 0) times.push_back(elapsed.count());
  return code;
}

void Measure(benchmark::State& state, const char* probe, std::vector<double>& times) {
  for (auto _ : state) {
    const int code = TimeLaunch(probe, times);
    if (code != 0) {
      state.SkipWithError((std::string(probe) + " failed, exit code " + std::to_string(code)).c_str());
      break;
    }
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

void PrintMedians() {
  const double settings = Median(SettingsTimes), viewer = Median(ViewerTimes), empty = Median(EmptyTimes);
  std::printf("platform %s: median start-up %.1f ms (%zu launches), photograph viewer %.1f ms (%zu launches), "
              "empty window %.1f ms (%zu launches)\n",
              std::getenv("QT_QPA_PLATFORM"), settings * 1e3, SettingsTimes.size(), viewer * 1e3,
              ViewerTimes.size(), empty * 1e3, EmptyTimes.size());
  std::printf("ratio to the photograph viewer %.3f (target: at most 0.95), ratio to the empty window "
              "%.3f (target: at most 1.10)\n",
              settings / viewer, settings / empty);
}

// ---- --rounds: one start of each probe a round, in a shuffled order

// The program's time over a baseline's within each round, so that a change of the machine's
// load between rounds meets both: the median of those ratios and a 90% interval for it (the
// 5th and 95th percentiles of the medians of 2000 resamples of the rounds).
void PrintRoundRatio(const char* baseline, const std::vector<double>& times, std::mt19937& random) {
  std::vector<double> ratios;
  for (size_t i = 0; i < SettingsTimes.size() && i < times.size(); ++i)
    ratios.push_back(SettingsTimes[i] / times[i]);
  if (ratios.empty()) return;
  std::vector<double> medians, sample(ratios.size());
  std::uniform_int_distribution<size_t> pick(0, ratios.size() - 1);
  for (int k = 0; k < 2000; ++k) {
    for (double& r : sample) r = ratios[pick(random)];
    medians.push_back(Median(sample));
  }
  std::sort(medians.begin(), medians.end());
  std::printf("  per round, to the %s: median %.3f, 90%% interval %.3f to %.3f\n", baseline,
              Median(ratios), medians[100], medians[1899]);
}

int RunRounds(int count) {
  const struct {
    const char* probe;
    std::vector<double>* times;
  } probes[] = {{"probe_settings", &SettingsTimes}, {"probe_viewer", &ViewerTimes}, {"probe_empty", &EmptyTimes}};
  int order[] = {0, 1, 2};
  std::mt19937 shuffle(std::random_device{}());
  for (int i = 0; i < count; ++i) {
    std::shuffle(std::begin(order), std::end(order), shuffle);
    for (const int k : order) {
      if (const int code = TimeLaunch(probes[k].probe, *probes[k].times); code != 0) {
        std::fprintf(stderr, "bench_launch: %s failed, exit code %d\n", probes[k].probe, code);
        return 1;
      }
    }
  }
  PrintMedians();
  PrintRoundRatio("photograph viewer", ViewerTimes, shuffle);
  PrintRoundRatio("empty window", EmptyTimes, shuffle);
  return 0;
}

// ---- --marks: the breakdown of each start

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct MarkedStart {
  std::vector<std::pair<std::string, double>> marks;  // step, ms since the launch
};

// Starts the marked probe with its standard output on a pipe; false if it failed.
bool LaunchMarked(const std::string& path, MarkedStart& start) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* args[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const long long launched = MonotonicNs();
  const bool spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, args, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (!spawned || waitpid(pid, &status, 0) != pid) return false;
  const long long ended = MonotonicNs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream lines(text);
  for (std::string line;
       std::getline(lines, line);) {  // "mark STEP NANOSECONDS", the step may have spaces
    const size_t last = line.rfind(' ');
    if (line.rfind("mark ", 0) != 0 || last <= 5) continue;
    const long long ns = std::atoll(line.c_str() + last + 1);
    start.marks.emplace_back(line.substr(5, last - 5), (ns - launched) / 1e6);
  }
  start.marks.emplace_back("process ended", (ended - launched) / 1e6);
  return true;
}

int RunMarks(int count) {
  const char* probes[] = {"probe_settings_marks", "probe_viewer_marks", "probe_empty_marks"};
  std::map<std::string, std::vector<MarkedStart>> starts;
  for (int i = 0; i < count; ++i) {
    for (const char* probe : probes) {
      MarkedStart start;
      if (!LaunchMarked((ProbeDir() / probe).string(), start)) {
        std::fprintf(stderr, "bench_launch: %s failed\n", probe);
        return 1;
      }
      starts[probe].push_back(std::move(start));
    }
  }
  std::printf("platform %s, %d starts of each, medians in ms\n", std::getenv("QT_QPA_PLATFORM"),
              count);
  for (const char* probe : probes) {
    std::printf("\n%s\n  %-40s %9s %9s\n", probe, "step (mark)", "at", "step");
    const std::vector<MarkedStart>& runs = starts[probe];
    // The steps in the order of the first start; a step missing from a start counts in none.
    for (size_t k = 0; k < runs.front().marks.size(); ++k) {
      const std::string& step = runs.front().marks[k].first;
      std::vector<double> at, delta;
      for (const MarkedStart& run : runs) {
        for (size_t j = 0; j < run.marks.size(); ++j) {
          if (run.marks[j].first != step) continue;
          at.push_back(run.marks[j].second);
          delta.push_back(run.marks[j].second - (j ? run.marks[j - 1].second : 0));
          break;
        }
      }
      std::printf("  %-40s %9.1f %9.1f\n", step.c_str(), Median(at), Median(delta));
    }
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // overwrite=0: a platform already chosen stays
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--marks") == 0) return RunMarks(9);
    if (std::strncmp(argv[i], "--marks=", 8) == 0)
      return RunMarks(std::max(1, std::atoi(argv[i] + 8)));
    if (std::strcmp(argv[i], "--rounds") == 0) return RunRounds(30);
    if (std::strncmp(argv[i], "--rounds=", 9) == 0)
      return RunRounds(std::max(1, std::atoi(argv[i] + 9)));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!SettingsTimes.empty() && !ViewerTimes.empty() && !EmptyTimes.empty()) PrintMedians();
  return 0;
}
