// Decodes per second of one configuration text that holds every key of the
// decoder's registry, into a shown main window.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_decoder
#include "app/headlessdialogs.h"
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "vcl/vcl.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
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
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ZD_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    SetDialogService(std::make_unique<THeadlessDialogs>());
    // No network at start, and a database named so that no dialog asks for one.
    QFile ini(SettingsFilePath());
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[FILE]\r\nLastVornDB=bench.zdb\r\n[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\nAutoCheckUpdates=0\r\n");
    ini.close();
    auto form = std::make_unique<TGpsConfForm>();
    form->show();
    QApplication::processEvents();
    g_form = form.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
