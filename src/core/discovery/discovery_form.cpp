// Device discovery: the search timer, the device-change notice and the
// completion of each search pass on the window's thread.
#include "core/discovery/devicenotice.h"
#include "core/discovery/finddevice_form.h"
#include "core/frame/gpsconfform.h"
#include "vcl/extctrls.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// The family must match exactly, including case. The second list counts only while reprogramming.
// "LOCK" is also the family ReadDeviceVersion sets by itself when the probe returns 2.
bool AcceptedModel(const std::string& family, bool reprogramming)
{
    static const char* const always[] = {"BRIX", "CORV", "DURM", "FENX", "GORT", "HEXL", "JUNT", "LOCK"};
    static const char* const modems[] = {"KOLT", "LUNE", "PYRA", "SAVU"};
    for (const char* f : always)
        if (family == f)
            return true;
    if (reprogramming)
        for (const char* f : modems)
            if (family == f)
                return true;
    return false;
}

} // namespace

// Can be called again: the timer is set up anew, but the notice object is made once and belongs to
// the window.
void TGpsConfForm::StartDeviceWatch()
{
    FindDevTimer->OnTimer = [this](TObject* sender) { FindDevTimerTimer(sender); };
    FindDevTimer->SetEnabled(true);
    if (!FDeviceNotice) {
        FDeviceNotice = new TDeviceNotice(this);
        // The same pointer that StartDeviceSearch sets, so the periodic look at the libraries
        // pauses for as long as a pass is registered.
        FDeviceNotice->SearchRunning = [] { return ReadVersionThread.load() != nullptr; };
        connect(FDeviceNotice, &TDeviceNotice::DeviceNodesChanged, this, [this] { WMDeviceChange(); });
    }
}

// The timer's Tag is a countdown. From 10 the first tick searches and leaves 9, ticks at 9 to 1
// search and count down, and the tick at 0 stops the timer. A current terminal ends it sooner.
void TGpsConfForm::FindDevTimerTimer(TObject*)
{
    TTimer* t = FindDevTimer;
    if (FLoaderRunning) {
        LogBilingual("Ожидание...", "Waiting...");
        t->SetInterval(1500);
        t->SetTag(t->Tag() - 1);
        return;
    }
    // Tested before the current serial, so a device change gets a pass even while a terminal is in
    // use; that pass finds out whether the terminal is still there.
    if (t->Tag() == 10) {
        StartDeviceSearch();
        t->SetInterval(1500);
        t->SetTag(9);
        return;
    }
    if (t->Tag() == 0 || FCurrentDevice.Serial > 0) {
        t->SetEnabled(false);
        if (FCurrentDevice.Serial != 0)
            LogBilingual("Поиск закончен", "End of search");
        else
            LogBilingual("Устройства не найдены", "Devices not found");
        // Shortens the wait before the first tick of the next countdown.
        t->SetInterval(500);
        return;
    }
    LogBilingual("Поиск...", "Search...");
    StartDeviceSearch();
    t->SetInterval(1500);
    t->SetTag(t->Tag() - 1);
}

// Starts the countdown over, also in the middle of one. The log line appears only when the timer
// was idle, so repeated notices during a search do not repeat it.
void TGpsConfForm::WMDeviceChange()
{
    if (!FindDevTimer->Enabled())
        LogBilingual("Обновление списка устройств...", "Update device list...");
    FindDevTimer->SetEnabled(false);
    FindDevTimer->SetTag(10);
    FindDevTimer->SetEnabled(true);
}

// Keeps to one pass at a time: a call during a pass starts nothing and still returns true.
bool TGpsConfForm::StartDeviceSearch()
{
    if (ReadVersionThread.load())
        return true;
    auto* pass = new TReadVersion(this, &FDeviceList, &DeviceListLock, FConnectedSerial);
    // Registered before the thread starts, so there is no moment when a pass runs unseen by the
    // device notice.
    ReadVersionThread = pass;
    connect(pass, &QThread::finished, this, [this, pass] {
        pass->wait(); // "finished" comes just before the thread's very end
        DeviceSearchTerminate(pass);
        delete pass;
    });
    pass->start(QThread::NormalPriority);
    return true;
}

// Merges a finished pass into FDeviceList on the window's thread. DeviceListLock is held for the
// whole merge, including ConnectFoundDevice.
void TGpsConfForm::DeviceSearchTerminate(TReadVersion* pass)
{
    {
        std::lock_guard<std::mutex> guard(DeviceListLock);
        // Terminals that are gone are removed even when the pass is dropped,
        // so an unplugged current terminal is always noticed.
        for (auto it = FDeviceList.begin(); it != FDeviceList.end();) {
            if (!(*it)->Missing) {
                ++it;
                continue;
            }
            // Clearing the driver kind lets the code below see that no terminal is current. With
            // two terminals listed and the current one unplugged, the one left is connected in
            // this same merge, provided the pass gave result 0.
            if (FCurrentDevice.Serial == (*it)->Serial) {
                LogBilingual("Используемый прибор отключен", "Device is disconnected");
                FCurrentDevice.Serial = 0;
                FCurrentDevice.DeviceId = 255;
                FCurrentDevice.DriverKind = dkNone;
                ClearDeviceStatus();
                // Tag 0 makes the next timer tick end the countdown.
                FindDevTimer->SetTag(0);
            }
            it = FDeviceList.erase(it);
        }

        // On another result the new entries go away with the pass. They are not in FDeviceList, so
        // a later pass that lists them treats them as new again.
        if (pass->FResult == 0) {
            const bool reprogramming = Panel244 && Panel244->Visible();
            for (auto& entry : pass->FNewDevices) {
                if (AcceptedModel(entry->Firmware.Family, reprogramming)) {
                    LogBilingual("Прибор %d подключен. Драйвер %s, версия прошивки %s",
                                 "Device %d is connected. Driver %s, firmware version %s", entry->Serial,
                                 entry->DriverKind == dkFtdi ? "FTDI" : "MV", entry->Firmware.VersionToString());
                    // The move leaves a null pointer in FNewDevices, so the entry is logged before
                    // it and the list is cleared after the loop.
                    FDeviceList.push_back(std::move(entry));
                } else {
                    LogBilingual("Подключено не совместимое устройство", "Device not supported");
                    LogBilingual("Версия прошивки %s", "Firmware version %s", entry->Firmware.VersionToString());
                }
            }
            pass->FNewDevices.clear();

            if (FCurrentDevice.DriverKind == dkNone && !FDeviceList.empty()) {
                // With two or more terminals none is connected here.
                if (FDeviceList.size() == 1)
                    ConnectFoundDevice(*FDeviceList.front());
            } else if (FCurrentDevice.Serial != 0) {
                LogBilingual("Новые устройства не найдены", "New devices are not found");
            } else {
                ClearDeviceStatus();
            }
        }
    }
    // Cleared last: while it is set, a timer tick served by a message box in ConnectFoundDevice
    // cannot start another pass.
    ReadVersionThread = nullptr;
}

void TGpsConfForm::StopDeviceSearch()
{
    FindDevTimer->SetEnabled(false);
    TReadVersion* pass = ReadVersionThread.load();
    if (!pass)
        return;
    // Closing: the pass is not merged. It may be waiting for this thread (its
    // message box), so keep serving events until it ends.
    disconnect(pass, &QThread::finished, this, nullptr);
    // SearchDevices looks at this request between devices, so a terminal being identified is
    // finished first.
    pass->requestInterruption();
    // Waits at most 10 ms a turn, then serves the events the pass may be blocked on.
    while (!pass->wait(10))
        QCoreApplication::processEvents();
    ReadVersionThread = nullptr;
    delete pass;
}
