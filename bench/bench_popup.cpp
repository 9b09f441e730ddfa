// A popup window's costs side by side with a baseline in one run: building and showing the
// pull-up jumpers' popup the first time, showing it again after a close, and showing and
// hiding a plain Qt tool window of the same inside size.
//   cmake -S . -B build -DSETUP_BUILD_BENCH=ON && cmake --build build -j2 --target bench_popup
//   QT_QPA_PLATFORM=offscreen build/bench/bench_popup
#include "Jpeg.h"
#include "PopupForm.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
void Settle() {
  QCoreApplication::processEvents();
}

void PopupFirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TMainForm>(nullptr);
    form->Show();
    Settle();
    state.ResumeTiming();
    form->PullHighlight->ShowPopup();
    Settle();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(PopupFirstBuild)->Unit(benchmark::kMillisecond);

void PopupReshow(benchmark::State& state) {
  TMainForm form(nullptr);
  form.Show();
  Settle();
  form.PullHighlight->ShowPopup();
  Settle();
  for (auto _ : state) {
    state.PauseTiming();
    form.PullHighlight->Popup()->Close();
    Settle();
    state.ResumeTiming();
    form.PullHighlight->ShowPopup();
    Settle();
  }
}
BENCHMARK(PopupReshow)->Unit(benchmark::kMillisecond);

void PlainToolWindowBaseline(benchmark::State& state) {
  for (auto _ : state) {
    QWidget window(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window.resize(193, 246);
    window.show();
    Settle();
    state.PauseTiming();
    window.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(PlainToolWindowBaseline)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  RegisterStandardGraphics();
  RegisterSetupControls();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
