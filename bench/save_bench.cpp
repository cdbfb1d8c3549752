// Full saves per second of the main window's configuration (the 216 entries
// into a memory buffer), and loads per second of the text a save gives (the
// decoder applying it to the same window).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_save
#include "benchwindow.h"
#include "config/savetable.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

TGpsConfForm* g_form = nullptr;

QByteArray SaveOnce()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteFullSaveEntries(*g_form, buffer);
    return buffer.data();
}

void FullSave(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = SaveOnce().size();
    state.counters["saves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(FullSave)->Unit(benchmark::kMillisecond);

void LoadSavedText(benchmark::State& state)
{
    const std::string text = "Zendor Paramix config\r\n\r\n" + SaveOnce().toStdString();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_form->ApplyConfigText(text));
        state.PauseTiming();
        g_form->HistoryMemo->Lines().Clear();
        state.ResumeTiming();
    }
    state.counters["loads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LoadSavedText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    PrepareBenchEnvironment(home);
    QApplication app(argc, argv);
    auto form = MakeBenchWindow();
    g_form = form.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
