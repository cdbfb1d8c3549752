#pragma once
// The device-change notice on Linux, reported as "device nodes changed":
//  - a udev monitor of serial (tty) devices, read on the event loop: every add
//    or remove of a serial device node;
//  - a look at what the two driver libraries list, every PollIntervalMs: a
//    terminal that goes without a device event (a pseudo-terminal whose other
//    side closed, a port named in ZDUSB_PORTS that is gone, an FTDI terminal of
//    the D2XX library, which has no serial device node) changes that number.
// Without udev the look at the libraries still reports.
#include <QObject>
#include <cstdint>
#include <functional>

class QSocketNotifier;
class QTimer;
struct udev;
struct udev_monitor;

class TDeviceNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 500;

    explicit TDeviceNotice(QObject* parent = nullptr);
    ~TDeviceNotice() override;
    bool Active() const { return FMonitor != nullptr; }

    // Counts what each usable library lists and reports when a count differs
    // from the last look. Skipped while a search pass runs: the pass lists the
    // libraries itself, and a D2XX list must not be rebuilt under it.
    void CheckListedDevices();
    // Whether a search pass runs now (set by the window that owns the search).
    std::function<bool()> SearchRunning;

signals:
    void DeviceNodesChanged();

private:
    void Drain();

    udev* FUdev = nullptr;
    udev_monitor* FMonitor = nullptr;
    QSocketNotifier* FNotifier = nullptr;
    QTimer* FPollTimer = nullptr;
    int64_t FFtdiCount = -1; // the last good count; -1 before the first
    int64_t FZdusbCount = -1;
};
