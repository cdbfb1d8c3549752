#pragma once
// The device-search thread: one pass lists the terminals of both driver
// libraries, marks the main list's entries that are gone, and identifies each
// new terminal. It touches no window: log lines and its one message box go to
// the window's thread, and its completion handler merges the result there.
#include "core/services/devrecords.h"
#include "core/link/exchange.h"

#include <QThread>
#include <atomic>
#include <mutex>

class TGpsConfForm;

class TReadVersion : public QThread {
    Q_OBJECT
public:
    TReadVersion(TGpsConfForm* form, TDevList* deviceList, std::mutex* deviceListLock, int32_t connectedSerial);
    ~TReadVersion() override;

    TDevList FNewDevices;
    TDevList* FDeviceList;
    int32_t FConnectedSerial;
    TCommandBuffer FProbeCommand;
    int32_t FResult = 0; // 0 identified, 7 not opened, 8 version not read

    // Lines handed to the window's thread, shown as "Device %d: %s".
    void PostLogText(int level, int serial, const QString& text);

protected:
    void run() override;

private:
    void SearchDevices();
    void EnumerateFtdiDevices();
    void EnumerateZdusbDevices();
    bool IdentifyDevice(TDevEntry& entry);
    bool ReadDeviceVersion(TDevEntry& entry);

    TGpsConfForm* FForm;
    std::mutex* FDeviceListLock;
};

// The running search pass, or null: at most one pass runs at a time.
extern std::atomic<TReadVersion*> ReadVersionThread;
