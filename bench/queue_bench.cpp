// The server window's command queue at 1,000, 4,000 and 15,000 commands: a
// dropped command file merged into the queue, the terminal's values merged
// over it, duplicates removed, and as many commands queued one by one as the
// writer's server mode queues them. Each step is timed on its own, grid
// drawing included.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_queue [commands...]
#include "benchwindow.h"
#include "core/link/exchange.h"
#include "server/serverwindow_form.h"

#include <QDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The window with the file data a download would have left it.
class TBenchServerWindow : public TLoadFromServerWindow {
public:
    void SetFileData(const QByteArray& text) { FFileData = text + '\0'; }
};

double Ms(const std::function<void()>& step)
{
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// n records of distinct keys, short enough that 15,000 fit a dropped file's
// 150,000 bytes; value v for every key, or v + the key's parity when mixed.
QByteArray Records(int n, int v, bool mixed = false)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += 'K' + QByteArray::number(i) + '=' + QByteArray::number(mixed ? v + i % 2 : v) + ";\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    PrepareBenchEnvironment(home);
    QApplication app(argc, argv);
    auto form = MakeBenchWindow();

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (const int n = std::atoi(argv[i]); n > 0)
            sizes.push_back(n);
    if (sizes.empty())
        sizes = {1000, 4000, 15000};

    TBenchServerWindow window;
    window.SetMainForm(form.get());
    LoadFromServer = &window;
    window.cbDevice->SetText(QStringLiteral("250123"));
    window.resize(1262, 693);
    window.show();
    QApplication::processEvents();

    for (const int n : sizes) {
        window.Action9Execute();
        const QString path = QDir(home.path()).filePath(QStringLiteral("queue-%1.zqc").arg(n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Records(n, 1)) < 0)
            return 1;
        file.close();

        const double dropped = Ms([&] { window.DropFiles({path}); });
        const int rows = window.Queue().Count();
        window.SetFileData(Records(n, 1, true));
        const double device = Ms([&] { window.PIMClick(3); });
        const double duplicates = Ms([&] { window.Action8Execute(); });
        const int left = window.Queue().Count();

        window.Action9Execute();
        const double queued = Ms([&] {
            TCommandBuffer command;
            for (int i = 0; i < n; ++i) {
                FormatCommand(command, "Q%d=1;$", i);
                window.QueueCommand(command);
            }
        });
        std::printf("%6d commands: dropped file %8.1f ms (%d rows), terminal's values %8.1f ms, "
                    "duplicates %8.1f ms (%d rows left), queued one by one %8.1f ms\n",
                    n, dropped, rows, device, duplicates, left, queued);
        std::fflush(stdout);
        form->HistoryMemo->Lines().Clear();
    }
    LoadFromServer = nullptr;
    return 0;
}
