// Reading descriptions of growing size: deeply nested panels, many sibling panels, one long
// string and one long string list, beside the real board description. The bytes-per-second
// column must stay roughly the same as the size grows: reading is linear in the text's size.
//   cmake -S . -B build -DSETUP_BUILD_BENCH=ON && cmake --build build -j2 --target bench_reader
//   QT_QPA_PLATFORM=offscreen build/bench/bench_reader
#include "Forms.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
QString Deep(int levels) {
  QString text = QStringLiteral("object F: TForm\n");
  for (int i = 0; i < levels; ++i) text += QStringLiteral("object P%1: TPanel\nLeft = 1\n").arg(i);
  for (int i = 0; i < levels; ++i) text += QStringLiteral("end\n");
  return text + QStringLiteral("end\n");
}

QString Wide(int siblings) {
  QString text = QStringLiteral("object F: TForm\n");
  for (int i = 0; i < siblings; ++i)
    text += QStringLiteral("  object P%1: TPanel\n    Left = 1\n  end\n").arg(i);
  return text + QStringLiteral("end\n");
}

QString Long(int characters) {
  return QStringLiteral("object F: TForm\n  Caption = '") + QString(characters, QLatin1Char('x')) +
         QStringLiteral("'\nend\n");
}

QString LongList(int lines) {
  QString text = QStringLiteral("object F: TForm\n  object R: TRadioPanel\n    Lines = (\n");
  for (int i = 0; i < lines; ++i) text += QStringLiteral("      'line %1'\n").arg(i);
  return text + QStringLiteral("    )\n  end\nend\n");
}

void Read(benchmark::State& state, const QString& text) {
  for (auto _ : state) {
    auto form = std::make_unique<TForm>(nullptr);
    ReadComponentDescription(form.get(), text, QStringLiteral("bench.form"), QDir::tempPath());
    benchmark::DoNotOptimize(form->ComponentCount());
    // Reading alone is measured: widgets destroyed before the event loop ever ran cost Qt
    // a search of the posted events each.
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
  state.counters["bytes"] = static_cast<double>(text.toUtf8().size());
}

void ReadDeep(benchmark::State& state) {
  Read(state, Deep(static_cast<int>(state.range(0))));
}
BENCHMARK(ReadDeep)->Arg(32)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);

void ReadWide(benchmark::State& state) {
  Read(state, Wide(static_cast<int>(state.range(0))));
}
BENCHMARK(ReadWide)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void ReadLong(benchmark::State& state) {
  Read(state, Long(static_cast<int>(state.range(0))));
}
BENCHMARK(ReadLong)->Arg(1 << 16)->Arg(1 << 19)->Arg(1 << 22)->Unit(benchmark::kMillisecond);

void ReadLongList(benchmark::State& state) {
  Read(state, LongList(static_cast<int>(state.range(0))));
}
BENCHMARK(ReadLongList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The real description, with its photograph decoded.
void ReadReal(benchmark::State& state) {
  QFile file(TMainForm::DescriptionPath);
  file.open(QIODevice::ReadOnly);
  const qint64 size = file.size();
  for (auto _ : state) {
    TMainForm form(nullptr);
    benchmark::DoNotOptimize(form.BoardImage1);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(ReadReal)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  RegisterStandardGraphics();
  RegisterSetupControls();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
