#pragma once
// The device-change notice on Linux: a udev monitor of serial (tty) devices,
// read on the event loop. Every add or remove of a serial device node is
// reported as "device nodes changed". Without udev nothing is reported and the
// search timer alone finds terminals.
#include <QObject>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class TDeviceNotice : public QObject {
    Q_OBJECT
public:
    explicit TDeviceNotice(QObject* parent = nullptr);
    ~TDeviceNotice() override;
    bool Active() const { return FMonitor != nullptr; }

signals:
    void DeviceNodesChanged();

private:
    void Drain();

    udev* FUdev = nullptr;
    udev_monitor* FMonitor = nullptr;
    QSocketNotifier* FNotifier = nullptr;
};
