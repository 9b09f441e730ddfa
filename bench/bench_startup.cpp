// Start-up costs side by side with a baseline in one run: decoding the photograph with
// our libjpeg reader against Qt's own JPEG reader, building the whole main window
// from its description (which includes one decode), and the six highlights' first paint,
// which renders their ring images, against painting the bare photograph; and the program's
// start-up to its first complete paint with every ring, against an empty Qt main window with
// the same menu bar shown to its first paint.
//   cmake -S . -B build -DSETUP_BUILD_BENCH=ON && cmake --build build -j2 --target bench_startup
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup
#include "Jpeg.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "EventLoop.h"
#include "GuideStart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {
QByteArray Photo() {
  QFile file(QStringLiteral(":/assets/board.jpg"));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void DecodePhoto(benchmark::State& state) {
  const QByteArray data = Photo();
  for (auto _ : state) benchmark::DoNotOptimize(TJPEGImage::Decode(data));
}
BENCHMARK(DecodePhoto)->Unit(benchmark::kMillisecond);

void DecodePhotoQtBaseline(benchmark::State& state) {
  const QByteArray data = Photo();
  for (auto _ : state) benchmark::DoNotOptimize(QImage::fromData(data, "JPEG"));
}
BENCHMARK(DecodePhotoQtBaseline)->Unit(benchmark::kMillisecond);

void BuildMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    TMainForm form(nullptr);
    benchmark::DoNotOptimize(form.BoardImage1);
  }
}
BENCHMARK(BuildMainWindow)->Unit(benchmark::kMillisecond);
// The six highlights as the description places them, each new one painted once over the
// photograph: that first paint builds its three ring images.
void PrepareSixHighlights(benchmark::State& state) {
  TMainForm form(nullptr);
  TBoardImage* board = form.BoardImage1;
  std::vector<TBoardHighlight*> described;
  for (int i = 0; i < board->ControlCount(); ++i)
    if (auto* h = qobject_cast<TBoardHighlight*>(board->Controls(i))) described.push_back(h);
  QImage surface(board->Width(), board->Height(), QImage::Format_RGB32);
  QPainter painter(&surface);
  for (auto _ : state) {
    for (TBoardHighlight* d : described) {
      TBoardHighlight h(nullptr);
      h.SetHighlightType(d->HighlightType());
      h.SetCreatePopup(false);
      h.SetBounds(d->Left(), d->Top(), d->Width(), d->Height());
      h.SetParent(board);
      painter.save();
      painter.translate(d->Left(), d->Top());
      h.PaintTo(painter);
      painter.restore();
      benchmark::DoNotOptimize(h.FocusImage());
      h.SetParent(nullptr);
    }
  }
  state.counters["highlights"] = static_cast<double>(described.size());
}
BENCHMARK(PrepareSixHighlights)->Unit(benchmark::kMillisecond);

void PaintBarePhotographBaseline(benchmark::State& state) {
  TMainForm form(nullptr);
  TBoardImage* board = form.BoardImage1;
  QImage surface(board->Width(), board->Height(), QImage::Format_RGB32);
  QPainter painter(&surface);
  TCanvas canvas(&painter);
  for (auto _ : state) {
    canvas.StretchDraw(board->PictureRect(), board->Picture()->Graphic());
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(PaintBarePhotographBaseline)->Unit(benchmark::kMillisecond);
void StartupToFirstCompletePaint(benchmark::State& state) {
  for (auto _ : state) StartGuideToFirstCompletePaint();
}
BENCHMARK(StartupToFirstCompletePaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void EmptyMainWindowBaseline(benchmark::State& state) {
  for (auto _ : state) {
    QMainWindow window;
    for (const char* title : {"&File", "&Settings", "&Options", "&Help"}) window.menuBar()->addMenu(QString::fromLatin1(title));
    auto* central = new QWidget(&window);  // owned by the window
    window.setCentralWidget(central);
    PaintCounter counter;
    central->installEventFilter(&counter);
    window.showMaximized();
    RunUntil([&] { return counter.paints > 0; });
  }
}
BENCHMARK(EmptyMainWindowBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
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
