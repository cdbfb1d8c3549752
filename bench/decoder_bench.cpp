// Decodes per second of one configuration text that holds every key of the
// decoder's registry, into a shown main window.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_decoder
#include "benchwindow.h"
#include "config/decoderkeys_form.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

TGpsConfForm* g_form = nullptr;

// Each key once, in the registry's order (so a key that ends another stands
// first), with a value every kind of key can read: a list of small numbers.
std::string EveryKeyText()
{
    std::string text;
    for (const TDecoderKey& row : DecoderKeys())
        text += std::string(row.Key) + "1,0,1,0,1,0,1,0,1,0,1,0,1;\r\n";
    return text;
}

void DecodeEveryKey(benchmark::State& state)
{
    const std::string text = EveryKeyText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_form->ApplyConfigText(text));
        // Keys that cannot read the value log a line; the log is not measured.
        state.PauseTiming();
        g_form->HistoryMemo->Lines().Clear();
        state.ResumeTiming();
    }
    state.counters["decodes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["keys"] = double(DecoderKeys().size());
}
BENCHMARK(DecodeEveryKey)->Unit(benchmark::kMillisecond);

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
