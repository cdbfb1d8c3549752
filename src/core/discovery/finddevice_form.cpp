/*
 * Runs one search pass on its own thread. The pass lists the terminals of both driver libraries
 * into FNewDevices, compares them with the window's device list under its lock, and then opens
 * those not yet known to read their version. Known terminals get their Missing flag set or
 * cleared; nothing is added to or removed from the shared list here. The window does that when the
 * thread has finished, using FNewDevices, FResult and the flags.
 */
#include "core/discovery/finddevice_form.h"

#include "core/services/clock.h"
#include "core/link/driverbindings.h"
#include "core/frame/gpsconfform.h"
#include "vcl/dialogs.h"

#include <cstring>
#include <exception>
#include <vector>

// The registered pass, or null when there is none. StartDeviceSearch sets it;
// DeviceSearchTerminate and StopDeviceSearch clear it.
std::atomic<TReadVersion*> ReadVersionThread{nullptr};

namespace {

const char* const DriverError = "Ошибка в драйвере";
const char* const ExceptionFormat = "Исключение \"%s\" при поиске устройств";
// With the 100 ms pause after an incomplete list, 50 attempts make about 5 seconds of waiting at
// most.
constexpr int FtdiListAttempts = 50;

} // namespace

// The form, the list and the mutex are borrowed and must outlive the thread.
TReadVersion::TReadVersion(TGpsConfForm* form, TDevList* deviceList, std::mutex* deviceListLock,
                           int32_t connectedSerial)
    : FDeviceList(deviceList), FConnectedSerial(connectedSerial), FForm(form), FDeviceListLock(deviceListLock)
{
}

TReadVersion::~TReadVersion() = default;

// Runs on the search thread, so LogBilingual is called from there too. Messages that belong to no
// single terminal pass serial 0 and read "Device 0: ...".
void TReadVersion::PostLogText(int, int serial, const QString& text)
{
    FForm->LogBilingual("Прибор %d: %s", "Device %d: %s", serial, text);
}

void TReadVersion::run()
{
    SearchDevices();
}

// The steps catch their own exceptions, because one that left run() would end the program. After a
// logged exception the next step still works with what has been gathered.
void TReadVersion::SearchDevices()
{
    FResult = 0;
    auto logException = [this](const char* what) {
        PostLogText(1, 0, QString::fromUtf8(Format(ExceptionFormat, what)));
    };
    try {
        EnumerateFtdiDevices();
        EnumerateZdusbDevices();
    } catch (const std::exception& e) {
        logException(e.what());
    }
    try {
        // The lock covers the comparison alone. Identifying below can wait for a message box on
        // the window's thread, and holding the lock then could block both threads for good.
        std::lock_guard<std::mutex> guard(*FDeviceListLock);
        for (auto& known : *FDeviceList) {
            // With 5 and 7 known and 7 and 9 listed, 7 leaves FNewDevices and is present, 5
            // becomes Missing, and 9 stays as new.
            if (TGpsConfForm::FindDeviceBySerial(FNewDevices, known->Serial)) {
                TGpsConfForm::DeleteDeviceBySerial(FNewDevices, known->Serial);
                known->Missing = false;
            } else {
                known->Missing = true;
            }
        }
    } catch (const std::exception& e) {
        logException(e.what());
    }
    try {
        for (auto& entry : FNewDevices) {
            if (isInterruptionRequested()) // the window is closing
                break;
            // The result is not tested, so a terminal that fails does not keep the following ones
            // from being tried.
            IdentifyDevice(*entry);
        }
    } catch (const std::exception& e) {
        logException(e.what());
    }
}

void TReadVersion::EnumerateFtdiDevices()
{
    const TFtdiBinding& d = FtdiDriver;
    if (!d.Usable())
        return;
    for (int attempt = 0; attempt < FtdiListAttempts; ++attempt) {
        uint32_t count = 0;
        if (d.FT_CreateDeviceInfoList(&count) != FT_OK) {
            PostLogText(1, 0, QString::fromUtf8(DriverError));
            return;
        }
        if (count == 0)
            return;
        std::vector<TFtdiDeviceInfo> nodes(count);
        if (d.FT_GetDeviceInfoList(nodes.data(), &count) != FT_OK) {
            PostLogText(1, 0, QString::fromUtf8(DriverError));
            return;
        }
        // The count may differ from the first call. Taking the smaller one never grows the list: 3
        // allocated and 2 reported gives 2, 4 reported stays at 3.
        nodes.resize(std::min<size_t>(count, nodes.size()));
        bool complete = true;
        for (const auto& n : nodes)
            if (n.Description[0] == 0)
                complete = false;
        // One empty description rejects the whole list. Nothing has been added to FNewDevices yet,
        // so reading again makes no duplicates.
        if (!complete) { // an adapter still being set up
            Clock().SleepMs(100);
            continue;
        }
        // The whole description must be equal, not just its beginning. Both texts are read within
        // their arrays, so a serial number that fills its field needs no closing zero.
        for (const auto& n : nodes)
            if (std::strncmp(n.Description, "Zendor", sizeof n.Description) == 0)
                FNewDevices.push_back(std::make_unique<TDevEntry>(
                    std::string(n.SerialNumber, strnlen(n.SerialNumber, sizeof n.SerialNumber)), 0xFFFF, dkFtdi,
                    n.LocId));
        return;
    }
}

// Asks the library twice, first without a buffer for the count, then with one for the records.
void TReadVersion::EnumerateZdusbDevices()
{
    const TZdusbBinding& d = ZdusbDriver;
    if (!d.Usable())
        return;
    uint32_t count = 5;
    if (d.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &count) != 0) {
        PostLogText(1, 0, QString::fromUtf8(DriverError));
        return;
    }
    if (count == 0)
        return;
    std::vector<unsigned char> records(static_cast<size_t>(count) * ZDUSB_RECORD_BYTES);
    if (d.MV_GetListDevices(ZDUSB_LIST_ALL, records.data(), &count) != 0) {
        PostLogText(1, 0, QString::fromUtf8(DriverError));
        return;
    }
    // The second call may report more records than the buffer was made for; the limit keeps r
    // inside it.
    count = std::min<uint32_t>(count, static_cast<uint32_t>(records.size() / ZDUSB_RECORD_BYTES));
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* r = records.data() + static_cast<size_t>(i) * ZDUSB_RECORD_BYTES;
        // The low byte comes first: 0x34 followed by 0x12 gives 0x1234.
        const uint16_t id = static_cast<uint16_t>(r[2] | (r[3] << 8));
        // The serial text takes the rest of the record from byte 4 and may fill it without a
        // closing zero.
        const char* serial = reinterpret_cast<const char*>(r + 4);
        FNewDevices.push_back(
            std::make_unique<TDevEntry>(std::string(serial, strnlen(serial, ZDUSB_RECORD_BYTES - 4)), id, dkZdusb, 0));
    }
}

// Leaves 7 in FResult when the terminal does not open, 8 when neither of two version reads
// succeeds, and 0 otherwise. DeviceSearchTerminate takes over new entries only on 0.
bool TReadVersion::IdentifyDevice(TDevEntry& entry)
{
    if (!FForm->OpenDevice(entry)) {
        FResult = 7;
        return false;
    }
    FResult = 8;
    if (ReadDeviceVersion(entry) || ReadDeviceVersion(entry))
        FResult = 0;
    FForm->CloseDevice(entry);
    return FResult == 0;
}

// Returns true when no second try is needed, which is not always the same as a version having been
// read.
bool TReadVersion::ReadDeviceVersion(TDevEntry& entry)
{
    bool result = false;
    const int probe = FForm->ProbeDevice(entry, FProbeCommand);
    if (probe == 1) {
        FForm->LogBilingual("Сбой памяти прибора с настройками. Переподключите прибор.",
                            "Memory error. Reconnect the device.");
        // The thread waits until the user has closed the box.
        TGpsConfForm* form = FForm;
        // The window's thread must be serving events, or this call never returns; StopDeviceSearch
        // does so while it waits.
        QMetaObject::invokeMethod(
            form,
            [form] {
                Dialogs()->MessageBox(form->TranslateText(QStringLiteral(
                                          "Сбой памяти прибора с настройками. Переподключите прибор.")),
                                      form->TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONERROR);
            },
            Qt::BlockingQueuedConnection);
        // Counts as done even if the version read below fails, so IdentifyDevice does not try
        // again and show the box twice.
        result = true;
    } else if (probe == 2) {
        entry.Firmware.Family = "LOCK";
        return true;
    }

    static const char version[] = "FL_READ_VERSION$";
    // Leaves out the closing zero: 16 bytes are sent from an array of 17.
    FForm->WriteDeviceInChunks(entry, version, sizeof version - 1);
    char answer[101] = {};
    const uint32_t got = FForm->ReadDeviceTimed(entry, answer, 2000, 100);
    const std::string text(answer, got);
    FForm->LogText(1, "Ver: %d, %s", static_cast<int>(got), FromAnsi(text));
    // A shorter answer is not parsed, and a parsed number of 0 does not count either; unless the
    // probe returned 1, both lead to the second try.
    if (got >= 8) {
        entry.Firmware.ParseVersion(text);
        if (entry.Firmware.Number != 0) {
            result = true;
            FForm->LogText(1, "%d %s %s", static_cast<int>(entry.Firmware.Number), FromAnsi(text),
                           entry.Firmware.VersionToString());
        }
    }
    return result;
}
