// The guide designer's costs side by side with their baselines in one run: opening the real
// description to the designer's first paint, against the guide's own start to its first complete
// paint; and one step of a drag of the largest ring (the move event, the change through the
// ring's setter, the main window drawn again with its rings rebuilt, the canvas repainted),
// against repainting the canvas alone. A drag keeps up with a 60 Hz display while a step takes
// well under 16 ms.
//   cmake -S . -B build -DSETUP_BUILD_BENCH=ON && cmake --build build -j2 --target bench_designer
//   QT_QPA_PLATFORM=offscreen build/bench/bench_designer
#include "Canvas.h"
#include "DesignerWindow.h"
#include "Document.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include "EventLoop.h"
#include "GuideStart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {
const QString kDescription = QStringLiteral(SETUP_ASSETS_DIR "/MainForm.form");

void Seconds(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void GuideStartBaseline(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto form = StartGuideToFirstCompletePaint();
    Seconds(state, start);
  }
}
BENCHMARK(GuideStartBaseline)->Unit(benchmark::kMillisecond)->UseManualTime();

// From the file's name to the canvas painted in the shown window (the check started meanwhile
// runs in a process of its own and is not waited for).
void DesignerOpenToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TDesignerWindow window(QStringLiteral(GUIDE_TOOL));
    QString reason;
    if (!window.Open(kDescription, reason)) {
      state.SkipWithError(qPrintable(reason));
      return;
    }
    PaintCounter counter;
    window.Canvas()->installEventFilter(&counter);
    window.show();
    RunUntil([&] { return counter.paints > 0; });
    Seconds(state, start);
  }
}
BENCHMARK(DesignerOpenToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

struct Dragging {
  TDesignerWindow window{QStringLiteral(GUIDE_TOOL)};
  TBoardCanvas* canvas = nullptr;
  QPoint at;
  explicit Dragging(bool press) {
    QString reason;
    window.Open(kDescription, reason);
    canvas = window.Canvas();
    window.show();
    RunUntil([] { return false; });
    // The largest ring: DataHighlight0, 441 x 57, on the board at 142,2.
    TControl* ring = window.Document()->Form()->DataHighlight0;
    at = TBoardCanvas::FormRect(ring).center();
    if (press) Send(QEvent::MouseButtonPress, at);
  }
  void Send(QEvent::Type type, QPoint p) {
    QMouseEvent e(type, p, canvas->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
  }
};

void DragStepLargestRing(benchmark::State& state) {
  Dragging d(true);
  int step = 0;
  for (auto _ : state) {
    // Back and forth by a pixel, past the drag threshold from the press.
    d.Send(QEvent::MouseMove, d.at + QPoint(10 + (step++ % 2), 5));
    d.canvas->repaint();
  }
  d.Send(QEvent::MouseButtonRelease, d.at + QPoint(10, 5));
  state.counters["undo steps"] = d.window.Document()->UndoStack()->count();
}
BENCHMARK(DragStepLargestRing)->Unit(benchmark::kMillisecond);

void RepaintCanvasBaseline(benchmark::State& state) {
  Dragging d(false);
  for (auto _ : state) d.canvas->repaint();
}
BENCHMARK(RepaintCanvasBaseline)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  application.Initialize();
  RegisterSetupControls();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
