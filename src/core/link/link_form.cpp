// The USB link: one set of operations on a device entry, each running the
// FTDI branch (DriverKind 0) or the maker's-library branch (any other kind).
#include "core/services/clock.h"
#include "core/link/driverbindings.h"
#include "core/frame/gpsconfform.h"

#include <QThread>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t ChunkBytes = 64;
// A terminal that never falls silent must not hold the window: the drain of
// the polled open gives up after this long.
constexpr int DrainLimitMs = 500;

// Read and write time-out in ms for an open that is not polled: serial 89735 gets 200, serial
// 89736 gets 300.
uint32_t FtdiTimeoutFor(const TDevEntry& entry)
{
    return entry.Serial < 89736 ? 200 : 300;
}

} // namespace

bool TGpsConfForm::OpenDevice(TDevEntry& entry)
{
    return entry.DriverKind == dkFtdi ? OpenFtdiDevice(entry) : OpenZdusbDevice(entry);
}

// A non-null FtHandle stands for an open and fully configured port, so both failures below reset
// it to null. A polled open gets 2 ms time-outs and fails without a log line, so repeated tries do
// not fill the log.
bool TGpsConfForm::OpenFtdiDevice(TDevEntry& entry, bool polled)
{
    const TFtdiBinding& d = FtdiDriver;
    if (!d.Usable())
        return false;
    if (entry.FtHandle)
        return true;
    // With FT_OPEN_BY_LOCATION the driver takes the location number itself in the pointer
    // argument, so it is cast rather than passed by address.
    const FT_STATUS status =
        d.FT_OpenEx(reinterpret_cast<void*>(static_cast<uintptr_t>(entry.LocationId)), FT_OPEN_BY_LOCATION, &entry.FtHandle);
    if (status != FT_OK) {
        entry.FtHandle = nullptr;
        if (!polled)
            LogText(1, "Dev %s open status %d (LocId %d)", Format("%d", entry.Serial), static_cast<int>(status),
                    static_cast<int>(entry.LocationId));
        return false;
    }
    const uint32_t timeout = polled ? 2 : FtdiTimeoutFor(entry);
    // The calls run in order and stop at the first failure. The data format is 8 data bits, one
    // stop bit, no parity, without flow control.
    const bool configured = d.FT_SetDivisor(entry.FtHandle, 3) == FT_OK &&
                            d.FT_SetTimeouts(entry.FtHandle, timeout, timeout) == FT_OK &&
                            d.FT_SetDataCharacteristics(entry.FtHandle, 8, 0, 0) == FT_OK &&
                            d.FT_SetFlowControl(entry.FtHandle, 0, 0, 0) == FT_OK;
    if (!configured) {
        // A half-configured port must be closed, or the next call would take its handle for a
        // ready one.
        d.FT_Close(entry.FtHandle);
        entry.FtHandle = nullptr;
        return false;
    }
    return true;
}

// Opens a terminal of the maker's library with the given time-outs; an entry
// that is already open is reused as it is.
static bool OpenZdusbWith(TDevEntry& entry, uint32_t first, uint32_t second, bool& fresh)
{
    const TZdusbBinding& d = ZdusbDriver;
    // Tells the caller whether this call did the opening; it stays false for a reused entry and on
    // failure.
    fresh = false;
    if (!d.Usable())
        return false;
    if (entry.ZdusbHandle)
        return true;
    int32_t handle = 0;
    if (d.MV_OpenDevice(entry.DeviceId, Format("%d", entry.Serial).c_str(), &handle) != 0 || handle == 0)
        return false;
    entry.ZdusbHandle = handle;
    d.MV_SetTimeouts(handle, first, second);
    fresh = true;
    return true;
}

bool TGpsConfForm::OpenZdusbDevice(TDevEntry& entry)
{
    bool fresh = false;
    return OpenZdusbWith(entry, 500, 200, fresh);
}

bool TGpsConfForm::OpenCurrentDevice()
{
    TDevEntry& entry = FCurrentDevice;
    if (entry.DriverKind == dkFtdi)
        return OpenFtdiDevice(entry, /*polled=*/true);
    bool fresh = false;
    if (!OpenZdusbWith(entry, 10, 10, fresh))
        return false;
    // Draining a reused terminal could drop an answer still awaited, so only a fresh opening goes
    // on.
    if (!fresh)
        return true;
    // Throw away whatever the terminal had queued.
    char scratch[1024];
    const int64_t start = Clock().NowMs();
    uint32_t got = 0;
    // Reads at least once, then goes on until a read is empty, one fails or the limit has passed.
    // A failed read still leaves the terminal open and the result true.
    do {
        got = 0;
        if (ZdusbDriver.MV_ReadNotTimeOut(entry.ZdusbHandle, scratch, sizeof scratch, &got) != 0)
            break;
    } while (got > 0 && Clock().NowMs() - start < DrainLimitMs);
    return true;
}

// Returns the driver's own status; 1 stands for an unusable driver, so a caller must not take the
// result for a byte count.
uint32_t TGpsConfForm::PurgeDevice(TDevEntry& entry)
{
    if (entry.DriverKind == dkFtdi) {
        if (!FtdiDriver.Usable())
            return 1;
        return FtdiDriver.FT_Purge(entry.FtHandle, FT_PURGE_RX_TX);
    }
    if (!ZdusbDriver.Usable())
        return 1;
    return static_cast<uint32_t>(ZdusbDriver.MV_Purge(entry.ZdusbHandle, 3));
}

uint32_t TGpsConfForm::PurgeCurrentDevice()
{
    return PurgeDevice(FCurrentDevice);
}

bool TGpsConfForm::WriteDevice(TDevEntry& entry, const void* data, uint32_t length, uint32_t& written)
{
    return entry.DriverKind == dkFtdi ? WriteFtdiDevice(entry, data, length, written)
                                      : WriteZdusbDevice(entry, data, length, written);
}

bool TGpsConfForm::WriteFtdiDevice(TDevEntry& entry, const void* data, uint32_t length, uint32_t& written)
{
    written = 0;
    if (!FtdiDriver.Usable() || !entry.FtHandle)
        return false;
    return FtdiDriver.FT_Write(entry.FtHandle, data, length, &written) == FT_OK;
}

bool TGpsConfForm::WriteZdusbDevice(TDevEntry& entry, const void* data, uint32_t length, uint32_t& written)
{
    written = 0;
    if (!ZdusbDriver.Usable() || !entry.ZdusbHandle)
        return false;
    // 100 bytes go out as they are; 128 go out as 129. A length of 0 is also a multiple of 64 and
    // sends the single zero byte.
    if (length % ChunkBytes != 0)
        return ZdusbDriver.MV_Write(entry.ZdusbHandle, data, length, &written) == 0;
    // A multiple of 64 bytes goes out with one more byte, a zero (what the NUL
    // after a command text gives), so the caller's data is never read past.
    std::vector<char> padded(length + 1, 0);
    if (length)
        std::memcpy(padded.data(), data, length);
    const bool ok = ZdusbDriver.MV_Write(entry.ZdusbHandle, padded.data(), length + 1, &written) == 0;
    // For 128 bytes the driver may report 129; cutting that to 128 lets callers compare it with
    // the length they asked for, as WriteDeviceInChunks does.
    if (written > length) // the zero byte is ours, not the caller's
        written = length;
    return ok;
}

// Splits the data into pieces of at most 64 bytes: 130 bytes go as 64, 64 and 2, with 1 ms between
// them. The purge first discards pending input, so unread answers are lost. On false, earlier
// pieces may already have gone out.
bool TGpsConfForm::WriteDeviceInChunks(TDevEntry& entry, const void* data, uint32_t length)
{
    PurgeDevice(entry);
    const char* p = static_cast<const char*>(data);
    uint32_t rest = length;
    while (rest > 0) {
        const uint32_t piece = rest < ChunkBytes ? rest : ChunkBytes;
        uint32_t written = 0;
        if (!WriteDevice(entry, p, piece, written) || written != piece)
            return false;
        p += piece;
        rest -= piece;
        if (rest > 0)
            Clock().SleepMs(1);
    }
    return true;
}

uint32_t TGpsConfForm::ReadDevice(TDevEntry& entry, void* buffer, uint32_t size)
{
    return entry.DriverKind == dkFtdi ? ReadFtdiDevice(entry, buffer, size) : ReadZdusbDevice(entry, buffer, size);
}

uint32_t TGpsConfForm::ReadFtdiDevice(TDevEntry& entry, void* buffer, uint32_t size)
{
    if (!FtdiDriver.Usable() || !entry.FtHandle)
        return 0;
    uint32_t got = 0;
    FtdiDriver.FT_Read(entry.FtHandle, buffer, size, &got);
    return got;
}

uint32_t TGpsConfForm::ReadZdusbDevice(TDevEntry& entry, void* buffer, uint32_t size)
{
    if (!ZdusbDriver.Usable() || !entry.ZdusbHandle)
        return 0;
    uint32_t got = 0;
    if (ZdusbDriver.MV_ReadNotTimeOut(entry.ZdusbHandle, buffer, size, &got) != 0)
        return 0;
    return got;
}

uint32_t TGpsConfForm::ReadDeviceTimed(TDevEntry& entry, void* buffer, int timeoutMs, uint32_t size)
{
    return entry.DriverKind == dkFtdi ? ReadFtdiDeviceTimed(entry, buffer, timeoutMs, size)
                                      : ReadZdusbDeviceTimed(entry, buffer, timeoutMs, size);
}

// Waits for the first bytes, polling the queue with 5 ms pauses, and returns what is there without
// waiting for size to fill. A result of 0 covers silence, a failed read, a closed port and an
// interrupted thread alike.
uint32_t TGpsConfForm::ReadFtdiDeviceTimed(TDevEntry& entry, void* buffer, int timeoutMs, uint32_t size)
{
    const int64_t start = Clock().NowMs();
    if (!FtdiDriver.Usable() || !entry.FtHandle)
        return 0;
    std::memset(buffer, 0, size);
    while (Clock().NowMs() - start <= timeoutMs && !QThread::currentThread()->isInterruptionRequested()) {
        uint32_t rx = 0, tx = 0, events = 0;
        if (FtdiDriver.FT_GetStatus(entry.FtHandle, &rx, &tx, &events) == FT_OK && rx > 0) {
            uint32_t got = 0;
            // Asking for no more than is queued keeps FT_Read from blocking until its own
            // time-out.
            if (FtdiDriver.FT_Read(entry.FtHandle, buffer, rx < size ? rx : size, &got) != FT_OK)
                return 0;
            return got;
        }
        Clock().SleepMs(5);
    }
    return 0;
}

// The time limit is ignored and the buffer is not cleared beforehand, unlike in the FTDI branch.
uint32_t TGpsConfForm::ReadZdusbDeviceTimed(TDevEntry& entry, void* buffer, int, uint32_t size)
{
    return ReadZdusbDevice(entry, buffer, size);
}

void TGpsConfForm::CloseDevice(TDevEntry& entry)
{
    if (entry.DriverKind == dkFtdi)
        CloseFtdiDevice(entry);
    else
        CloseZdusbDevice(entry);
}

void TGpsConfForm::CloseFtdiDevice(TDevEntry& entry)
{
    if (!FtdiDriver.Usable() || !entry.FtHandle)
        return;
    FtdiDriver.FT_ResetDevice(entry.FtHandle);
    FtdiDriver.FT_Close(entry.FtHandle);
    entry.FtHandle = nullptr;
}

void TGpsConfForm::CloseZdusbDevice(TDevEntry& entry)
{
    if (!ZdusbDriver.Usable() || !entry.ZdusbHandle)
        return;
    ZdusbDriver.MV_CloseDevice(&entry.ZdusbHandle);
    // Zeroed here too, so the entry counts as closed whatever the driver left in it.
    entry.ZdusbHandle = 0;
}
