// Fake D2XX library over pseudo-terminals (see fakeftd2xx.h).
#include "fakeftd2xx.h"
#include "serialport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One usable entry of the list. The lengths of serial and description are checked before it is
// stored, so both fit the node's arrays with a terminating zero.
struct Device {
    std::string path;
    std::string serial;
    uint32_t locId;
    std::string description;
};

// An open device. The settings are atomic because calls on one handle may run at the same time,
// outside g_mutex.
struct Port {
    int fd;
    // Compared with the listed paths, to refuse a second open and to mark the device as opened in
    // the node list.
    std::string path;
    std::atomic<uint32_t> readTimeout{ FTF_DEFAULT_TIMEOUT };
    std::atomic<uint32_t> writeTimeout{ FTF_DEFAULT_TIMEOUT };
    std::atomic<uint16_t> divisor{ 0 };
    // Never cleared again: usablePort then refuses the handle, and only FT_Close still takes it.
    std::atomic<bool> cycled{ false };
    Port(int f, std::string p) : fd(f), path(std::move(p)) {}
    // Runs when the last shared reference goes, which may be that of a read still under way after
    // FT_Close.
    ~Port() { zdsp_close(fd); }
};

// The lock guards the tables; I/O runs outside it on a shared reference.
std::mutex g_mutex;
std::vector<Device> g_snapshot; // the list of the last FT_CreateDeviceInfoList
// Tells "never listed" apart from a list that was made and came out empty.
bool g_haveSnapshot = false;
std::map<uintptr_t, std::shared_ptr<Port>> g_ports;
// Starts at 1, so no handle is a null pointer. Numbers aren't reused, so a closed handle is
// reported as invalid instead of reaching a device opened later.
uintptr_t g_nextHandle = 1;
std::string g_reported; // list whose bad entries were reported

// Caller holds g_mutex.
std::vector<Device> readDevices()
{
    std::vector<Device> out;
    const char* env = std::getenv("ZD_FAKE_FTDI_PORTS");
    if (!env)
        return out;
    const std::string list = env;
    std::vector<std::string> problems;
    size_t start = 0;
    // The last item ends at the end of the string; start then becomes size + 1 and the loop stops.
    // Empty items, as from a doubled or trailing colon, are passed over without a report.
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos)
            colon = list.size();
        const std::string item = list.substr(start, colon - start);
        start = colon + 1;
        if (item.empty())
            continue;
        // With "/dev/pts/3=123@0x10,Test", eq is 10, at is 14 and comma is 19, which gives serial
        // "123", location "0x10" and description "Test".
        const size_t eq = item.find('=');
        // Searched for only after the equals sign, so an @ in the path does no harm.
        const size_t at = eq == std::string::npos ? eq : item.find('@', eq);
        if (eq == 0 || at == std::string::npos) {
            problems.push_back("\"" + item + "\" is not path=serial@locid[,description]");
            continue;
        }
        const size_t comma = item.find(',', at);
        Device d;
        d.path = item.substr(0, eq);
        d.serial = item.substr(eq + 1, at - eq - 1);
        // Without a comma the length is npos, which takes the rest of the item.
        const std::string loc = item.substr(at + 1, comma == std::string::npos ? comma : comma - at - 1);
        d.description = comma == std::string::npos ? FTF_DEFAULT_DESCRIPTION : item.substr(comma + 1);
        char* end = nullptr;
        // strtoull sets errno on overflow but doesn't reset it on success, so an older error would
        // otherwise reject a good number.
        errno = 0;
        // Base 0 accepts decimal and 0x-hex, and also reads a leading zero as octal: 010 is 8.
        const unsigned long long locId = std::strtoull(loc.c_str(), &end, 0);
        // strtoull accepts a minus sign and wraps the value round, so the sign is tested on its
        // own; *end catches characters after the number.
        if (loc.empty() || *end || errno || locId > 0xFFFFFFFFull || loc[0] == '-') {
            problems.push_back("\"" + item + "\": location id \"" + loc + "\" is not a 32-bit number");
            continue;
        }
        d.locId = uint32_t(locId);
        if (d.serial.size() > 15 || d.description.size() > 63) {
            problems.push_back("\"" + item + "\": serial over 15 or description over 63 characters");
            continue;
        }
        // FT_OpenEx finds a device by this id alone, so the first entry keeps it and a later one
        // is dropped.
        if (std::any_of(out.begin(), out.end(), [&](const Device& o) { return o.locId == d.locId; })) {
            problems.push_back("\"" + item + "\": location id already listed");
            continue;
        }
        if (access(d.path.c_str(), F_OK) != 0)
            continue; // not there now: unplugged
        out.push_back(std::move(d));
    }
    // The list is parsed on every open and listing, so without this check the same complaints
    // would be printed each time. A changed list is reported anew.
    if (list != g_reported) {
        for (const std::string& p : problems)
            std::fprintf(stderr, "fakeftd2xx: ZD_FAKE_FTDI_PORTS entry %s; skipped\n", p.c_str());
        g_reported = list;
    }
    return out;
}

// Caller holds g_mutex.
ftf_status_t openDevice(const Device& dev, ftf_handle_t* handle)
{
    // A device can be open once at a time. A cycled port still counts as open, so its handle has
    // to be closed before the path can be opened again.
    for (const auto& [h, port] : g_ports)
        if (port->path == dev.path)
            return FTF_DEVICE_NOT_OPENED;
    const int fd = zdsp_open(dev.path.c_str(), 0);
    if (fd < 0)
        return FTF_DEVICE_NOT_OPENED;
    // Taken only after the open succeeded, so a failed attempt uses up no number and leaves no
    // entry behind.
    const uintptr_t h = g_nextHandle++;
    g_ports[h] = std::make_shared<Port>(fd, dev.path);
    *handle = reinterpret_cast<ftf_handle_t>(h);
    return FTF_OK;
}

// The port of a usable handle, or the status to return.
std::shared_ptr<Port> usablePort(ftf_handle_t handle, ftf_status_t& status)
{
    // The lock ends with this function, but the returned reference keeps the Port and its
    // descriptor alive even if another thread calls FT_Close meanwhile. status is set on every
    // path, so callers may pass it uninitialised.
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_ports.find(reinterpret_cast<uintptr_t>(handle));
    if (it == g_ports.end()) {
        status = FTF_INVALID_HANDLE;
        return nullptr;
    }
    if (it->second->cycled) {
        status = FTF_IO_ERROR;
        return nullptr;
    }
    status = FTF_OK;
    return it->second;
}

} // namespace

extern "C" {

ftf_status_t FT_CreateDeviceInfoList(uint32_t* count)
{
    if (!count)
        return FTF_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Kept so that the FT_GetDeviceInfoList call that follows fills exactly as many nodes as
    // counted here, even if a device appears in between.
    g_snapshot = readDevices();
    g_haveSnapshot = true;
    *count = uint32_t(g_snapshot.size());
    return FTF_OK;
}

ftf_status_t FT_GetDeviceInfoList(ftf_device_info_node* dest, uint32_t* count)
{
    if (!dest || !count)
        return FTF_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_haveSnapshot) {
        g_snapshot = readDevices();
        g_haveSnapshot = true;
    }
    for (size_t i = 0; i < g_snapshot.size(); ++i) {
        const Device& d = g_snapshot[i];
        ftf_device_info_node& n = dest[i];
        // Clears Flags and ftHandle for a device that isn't open, and supplies the terminating
        // zeros, since the copies below take only the characters.
        std::memset(&n, 0, sizeof n);
        n.Type = FTF_DEVICE_TYPE;
        n.ID = FTF_DEVICE_ID;
        n.LocId = d.locId;
        std::memcpy(n.SerialNumber, d.serial.data(), d.serial.size());
        std::memcpy(n.Description, d.description.data(), d.description.size());
        // The list is a snapshot, but whether a device is open is looked up now, so an open or
        // close since the listing shows.
        for (const auto& [h, port] : g_ports)
            if (port->path == d.path) {
                n.Flags |= FTF_FLAG_OPENED;
                n.ftHandle = reinterpret_cast<ftf_handle_t>(h);
            }
    }
    *count = uint32_t(g_snapshot.size());
    return FTF_OK;
}

ftf_status_t FT_OpenEx(void* arg, uint32_t flags, ftf_handle_t* handle)
{
    if (!handle || flags != FTF_OPEN_BY_LOCATION)
        return FTF_INVALID_PARAMETER;
    // The pointer is never followed; its numeric value is the location id.
    const uintptr_t locId = reinterpret_cast<uintptr_t>(arg);
    std::lock_guard<std::mutex> lock(g_mutex);
    // Uses a fresh list instead of the snapshot, so no listing is needed first and an unplugged
    // device is not found.
    for (const Device& d : readDevices())
        if (d.locId == locId)
            return openDevice(d, handle);
    return FTF_DEVICE_NOT_FOUND;
}

ftf_status_t FT_Open(int index, ftf_handle_t* handle)
{
    if (!handle)
        return FTF_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    // The index counts in a fresh list. If the first of two listed paths has gone since the
    // listing, index 0 now opens the second.
    const std::vector<Device> devices = readDevices();
    if (index < 0 || size_t(index) >= devices.size())
        return FTF_DEVICE_NOT_FOUND;
    return openDevice(devices[size_t(index)], handle);
}

ftf_status_t FT_Close(ftf_handle_t handle)
{
    std::shared_ptr<Port> port; // released after the lock, closing the device
    std::lock_guard<std::mutex> lock(g_mutex);
    // Looks the handle up directly, because usablePort would refuse a cycled port, which must
    // still be closable.
    auto it = g_ports.find(reinterpret_cast<uintptr_t>(handle));
    if (it == g_ports.end())
        return FTF_INVALID_HANDLE;
    port = std::move(it->second);
    g_ports.erase(it);
    return FTF_OK;
}

ftf_status_t FT_ResetDevice(ftf_handle_t handle)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    return zdsp_purge(port->fd, 1, 1) == 0 ? FTF_OK : FTF_IO_ERROR;
}

ftf_status_t FT_Read(ftf_handle_t handle, void* buffer, uint32_t count, uint32_t* returned)
{
    // A null buffer is accepted when no bytes are asked for.
    if (!returned || (!buffer && count))
        return FTF_INVALID_PARAMETER;
    *returned = 0;
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // Passed on even when the read fails, so the caller learns of bytes that arrived before the
    // error.
    size_t got = 0;
    const int r = zdsp_read_full(port->fd, buffer, count, port->readTimeout, &got);
    *returned = uint32_t(got);
    return r == 0 ? FTF_OK : FTF_IO_ERROR;
}

ftf_status_t FT_Write(ftf_handle_t handle, const void* data, uint32_t count, uint32_t* written)
{
    if (!written || (!data && count))
        return FTF_INVALID_PARAMETER;
    *written = 0;
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    size_t sent = 0;
    const int r = zdsp_write(port->fd, data, count, port->writeTimeout, &sent);
    *written = uint32_t(sent);
    // Only a negative result is an error, unlike in FT_Read; a write cut short by the time-out
    // succeeds, and the count shows how much went out.
    return r < 0 ? FTF_IO_ERROR : FTF_OK;
}

ftf_status_t FT_SetTimeouts(ftf_handle_t handle, uint32_t read_timeout, uint32_t write_timeout)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // Each value is atomic, but the two aren't changed as a pair. The next read or write picks
    // them up.
    port->readTimeout = read_timeout;
    port->writeTimeout = write_timeout;
    return FTF_OK;
}

ftf_status_t FT_GetStatus(ftf_handle_t handle, uint32_t* rx, uint32_t* tx, uint32_t* events)
{
    if (!rx || !tx || !events)
        return FTF_INVALID_PARAMETER;
    *rx = *tx = *events = 0;
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    const int n = zdsp_pending(port->fd);
    if (n < 0)
        return FTF_IO_ERROR;
    *rx = uint32_t(n);
    return FTF_OK;
}

ftf_status_t FT_SetDivisor(ftf_handle_t handle, uint16_t divisor)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // Checked after the handle, so a bad handle with divisor 0 gives FTF_INVALID_HANDLE.
    if (divisor == 0)
        return FTF_INVALID_PARAMETER;
    port->divisor = divisor;
    return FTF_OK;
}

ftf_status_t FT_SetDataCharacteristics(ftf_handle_t handle, uint8_t bits, uint8_t stop_bits, uint8_t parity)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // parity is handed on as it is, so the D2XX numbers 0 to 4 have to match the ZDSP_PARITY
    // values. The stop bits become a yes or no for two.
    if ((bits != FTF_BITS_7 && bits != FTF_BITS_8) || (stop_bits != FTF_STOP_BITS_1 && stop_bits != FTF_STOP_BITS_2)
        || parity > ZDSP_PARITY_SPACE)
        return FTF_INVALID_PARAMETER;
    return zdsp_set_format(port->fd, bits, stop_bits == FTF_STOP_BITS_2, parity) == 0 ? FTF_OK : FTF_IO_ERROR;
}

ftf_status_t FT_SetFlowControl(ftf_handle_t handle, uint16_t flow, uint8_t xon, uint8_t xoff)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // The value is compared as a whole, so FTF_FLOW_DTR_DSR is refused, and so is a combination
    // such as 0x0500.
    if (flow != FTF_FLOW_NONE && flow != FTF_FLOW_RTS_CTS && flow != FTF_FLOW_XON_XOFF)
        return FTF_INVALID_PARAMETER;
    return zdsp_set_flow(port->fd, flow == FTF_FLOW_RTS_CTS, flow == FTF_FLOW_XON_XOFF, xon, xoff) == 0
               ? FTF_OK
               : FTF_IO_ERROR;
}

ftf_status_t FT_Purge(ftf_handle_t handle, uint32_t mask)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // Any bit besides the two known ones is refused. A mask of 0 passes and asks for neither queue
    // to be discarded.
    if (mask & ~(FTF_PURGE_RX | FTF_PURGE_TX))
        return FTF_INVALID_PARAMETER;
    return zdsp_purge(port->fd, mask & FTF_PURGE_RX, mask & FTF_PURGE_TX) == 0 ? FTF_OK : FTF_IO_ERROR;
}

ftf_status_t FT_CyclePort(ftf_handle_t handle)
{
    ftf_status_t status;
    const auto port = usablePort(handle, status);
    if (!port)
        return status;
    // Only marks the port: the descriptor stays open until FT_Close, and a call that already has
    // its reference runs on.
    port->cycled = true;
    return FTF_OK;
}

} // extern "C"
