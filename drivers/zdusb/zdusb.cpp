// libzdusb: the maker's USB library over Linux serial devices (see zdusb.h).
#include "zdusb.h"
#include "serialport.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One entry of a scan, rebuilt on every listing. Only the id outlasts the scan, because idFor
// remembers it by path.
struct Device {
    std::string path;
    uint16_t id;
    std::string serial; // decimal text of a positive value
    uint16_t source;
};

// Owns the descriptor: the destructor closes it once the last shared reference goes, which may be
// in a thread still finishing its I/O. The time-outs are atomic because MV_SetTimeouts may store
// them while another thread starts a read or write without g_mutex.
struct Port {
    int fd;
    std::string path;
    std::atomic<uint32_t> readWait{ ZDUSB_DEFAULT_READ_WAIT };
    std::atomic<uint32_t> writeTimeout{ ZDUSB_DEFAULT_WRITE_TIMEOUT };
    Port(int f, std::string p) : fd(f), path(std::move(p)) {}
    ~Port() { zdsp_close(fd); }
};

// One lock guards the tables. I/O runs outside it on a shared reference, so a
// handle closed by one thread while another reads it stays valid until the
// read ends.
std::mutex g_mutex;
// Entries are never removed, so a device that is unplugged and returns under the same path gets
// its old id back.
std::map<std::string, uint16_t> g_ids;
uint16_t g_nextId = 1;
std::map<zdusb_handle_t, std::shared_ptr<Port>> g_ports;
zdusb_handle_t g_nextHandle = 1;
std::string g_reportedPorts; // ZDUSB_PORTS value whose bad entries were reported
std::string g_reportedUsbId;

std::string envOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string(fallback);
}

bool isReservedId(uint16_t id)
{
    return id == 0 || id == 255 || id == 0xFFFF;
}

uint16_t idFor(const std::string& path)
{
    auto it = g_ids.find(path);
    if (it != g_ids.end())
        return it->second;
    // g_nextId is kept on a usable value, so it can be handed out at once and the search for the
    // next one follows. After 254 is given out, 255 is reserved and the counter moves on to 256.
    uint16_t id = g_nextId;
    do
        ++g_nextId;
    while (isReservedId(g_nextId));
    g_ids.emplace(path, id);
    return id;
}

// Strict decimal: 1 to 10 digits, within the signed 32-bit range.
long long parseSerial(const std::string& s)
{
    // The limit of 10 digits keeps stoll from overflowing, since 9999999999 fits a long long; the
    // range check below then turns away values such as 2147483648. Zero passes here, so callers
    // that need a positive serial test for it themselves.
    if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    long long v = std::stoll(s);
    return v <= INT_MAX ? v : -1;
}

// The last run of digits in the text as a positive serial, else -1.
long long lastDigitRun(const std::string& s)
{
    size_t end = s.find_last_of("0123456789");
    if (end == std::string::npos)
        return -1;
    size_t begin = end;
    while (begin > 0 && s[begin - 1] >= '0' && s[begin - 1] <= '9')
        --begin;
    std::string run = s.substr(begin, end - begin + 1);
    // Leading zeros go first so that they do not count towards parseSerial's 10 digits:
    // "SN000000000042" gives "42". The min keeps one digit of an all-zero run, which then parses
    // as 0 and is refused below.
    run.erase(0, std::min(run.find_first_not_of('0'), run.size() - 1));
    long long v = parseSerial(run);
    return v > 0 ? v : -1;
}

// Returns the first line without trailing line ends and spaces, cut at 127 characters. A file that
// cannot be opened gives an empty string, so callers cannot tell it from an empty file.
std::string readLine(const std::string& file)
{
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "r")) {
        char buf[128];
        if (std::fgets(buf, sizeof buf, f))
            text = buf;
        std::fclose(f);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool parseUsbId(const std::string& text, unsigned& vendor, unsigned& product)
{
    unsigned v = 0, p = 0;
    char tail = 0;
    // The tail conversion succeeds only when a character is left over, so a result of exactly 2
    // means the text ended after the second number. "5a44:0001" gives 2, "5a44:001z" gives 3. The
    // outputs are written only on success.
    if (text.size() != 9 || std::sscanf(text.c_str(), "%4x:%4x%c", &v, &p, &tail) != 2)
        return false;
    vendor = v;
    product = p;
    return true;
}

void scanUsb(std::vector<Device>& out)
{
    unsigned vendor = ZDUSB_VENDOR_ID, product = ZDUSB_PRODUCT_ID;
    if (const char* idText = std::getenv("ZDUSB_USB_ID")) {
        if (!parseUsbId(idText, vendor, product)) {
            vendor = ZDUSB_VENDOR_ID;
            product = ZDUSB_PRODUCT_ID;
            // Scans run on every listing and every open, so a bad value is remembered and reported
            // again only after it changes.
            if (g_reportedUsbId != idText) {
                std::fprintf(stderr, "zdusb: ZDUSB_USB_ID \"%s\" is not vvvv:pppp in hex; using %04x:%04x\n",
                             idText, vendor, product);
                g_reportedUsbId = idText;
            }
        }
    }
    const std::string root = envOr("ZDUSB_SYSFS_ROOT", "/sys");
    const std::string ttyDir = root + "/class/tty";
    std::vector<std::string> names;
    if (DIR* d = opendir(ttyDir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        closedir(d);
    }
    // readdir returns names in no particular order. Sorting keeps the listing steady, and with it
    // the serials that are taken from the list position.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string link = ttyDir + "/" + name + "/device";
        // Most entries have no device link; one lstat says so, where realpath
        // would read every component of the path first. Every open scans.
        struct stat st;
        if (lstat(link.c_str(), &st) != 0)
            continue; // not backed by a device (virtual terminals, pseudo-terminals)
        // Resolving the link gives the real device path, whose parent directories lead up to the
        // USB device; climbing the link's own path would stay inside class/tty.
        char* real = realpath(link.c_str(), nullptr);
        if (!real)
            continue;
        std::string dir = real;
        std::free(real);
        // The USB device that owns the interface is a few levels up.
        for (int up = 0; up < 6 && dir.size() > 1; ++up) {
            if (access((dir + "/idVendor").c_str(), R_OK) == 0) {
                // The ids are hex text without a prefix, hence base 16. An unreadable idProduct
                // comes out as 0.
                unsigned v = std::strtoul(readLine(dir + "/idVendor").c_str(), nullptr, 16);
                unsigned p = std::strtoul(readLine(dir + "/idProduct").c_str(), nullptr, 16);
                if (v == vendor && p == product) {
                    const std::string path = "/dev/" + name;
                    long long serial = lastDigitRun(readLine(dir + "/serial"));
                    // The position counts matching devices only: the first one without a usable
                    // serial gets 1 if nothing was listed before it.
                    if (serial < 0)
                        serial = (long long)out.size() + 1;
                    out.push_back({ path, idFor(path), std::to_string(serial), ZDUSB_SOURCE_USB });
                }
                // The search ends at the nearest directory with an idVendor, matching or not. Hubs
                // further up have ids of their own and must not be taken for the device.
                break;
            }
            dir.erase(dir.find_last_of('/'));
        }
    }
}

void scanNamedPorts(std::vector<Device>& out)
{
    const char* env = std::getenv("ZDUSB_PORTS");
    if (!env)
        return;
    const std::string list = env;
    std::vector<std::string> problems;
    size_t start = 0;
    int position = 0;
    // Start moves to one past each colon, and past the end of the list after the last item, which
    // ends the loop. For "a:b" it takes the values 0, 2 and 4.
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos)
            colon = list.size();
        const std::string item = list.substr(start, colon - start);
        start = colon + 1;
        if (item.empty())
            continue;
        // Counted before the checks below, so an entry that is unplugged or skipped still uses up
        // its number and the fallback serials of later entries do not shift. Empty items between
        // colons are not counted.
        ++position;
        const size_t eq = item.find('=');
        const std::string path = item.substr(0, eq);
        long long serial = -1;
        if (eq != std::string::npos) {
            serial = parseSerial(item.substr(eq + 1));
            if (serial <= 0 || path.empty()) {
                problems.push_back("entry \"" + item + "\" skipped: expected path=serial with a positive decimal serial");
                continue;
            }
        } else if (path.empty()) {
            continue;
        }
        if (access(path.c_str(), F_OK) != 0)
            continue; // not there now: unplugged
        // The first entry for a path wins. As the USB scan has already run, a USB device named
        // here again keeps its USB serial and source, even if this entry gives an explicit serial.
        if (std::any_of(out.begin(), out.end(), [&](const Device& d) { return d.path == path; }))
            continue;
        if (serial < 0)
            serial = lastDigitRun(path.substr(path.find_last_of('/') + 1));
        if (serial < 0)
            serial = position;
        out.push_back({ path, idFor(path), std::to_string(serial), ZDUSB_SOURCE_NAMED });
    }
    // The value is remembered even when it had no problems, so the bad entries of one setting are
    // printed on the first scan that sees it and not on later ones.
    if (list != g_reportedPorts) {
        for (const std::string& p : problems)
            std::fprintf(stderr, "zdusb: ZDUSB_PORTS %s\n", p.c_str());
        g_reportedPorts = list;
    }
}

// Caller holds g_mutex.
std::vector<Device> listDevices()
{
    // The lock is needed because both scans may add to g_ids and update the remembered settings.
    // USB goes first, since the named scan drops paths already in the list.
    std::vector<Device> out;
    scanUsb(out);
    scanNamedPorts(out);
    return out;
}

// The returned reference keeps the descriptor open after the lock is released, so its number
// cannot be reused for another file in the middle of a transfer. Null means an unknown or closed
// handle.
std::shared_ptr<Port> findPort(zdusb_handle_t handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_ports.find(handle);
    return it == g_ports.end() ? nullptr : it->second;
}

// Writing single bytes fixes the order whatever the host uses, and works at any alignment: 0x0102
// is stored as 02 01.
void putLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t(v >> 8);
}

} // namespace

extern "C" {

int32_t MV_GetListDevices(uint32_t /*kinds*/, void* records, uint32_t* count)
{
    if (!count)
        return ZDUSB_ERR_PARAM;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::vector<Device> devices = listDevices();
    if (!records) {
        *count = uint32_t(devices.size());
        return ZDUSB_OK;
    }
    // On entry *count is the caller's capacity. Devices may have come or gone since the call that
    // asked for the number, so the smaller of the two counts is used.
    const uint32_t n = std::min<uint32_t>(*count, uint32_t(devices.size()));
    auto* out = static_cast<uint8_t*>(records);
    for (uint32_t i = 0; i < n; ++i) {
        // Records are packed without padding: the third one starts at byte 50. Clearing it first
        // supplies the zero padding and the final NUL, as at most 20 serial bytes are copied.
        uint8_t* r = out + size_t(i) * ZDUSB_RECORD_SIZE;
        std::memset(r, 0, ZDUSB_RECORD_SIZE);
        putLe16(r, devices[i].source);
        putLe16(r + 2, devices[i].id);
        std::memcpy(r + 4, devices[i].serial.c_str(), std::min<size_t>(devices[i].serial.size(), ZDUSB_SERIAL_SIZE - 1));
    }
    *count = n;
    return ZDUSB_OK;
}

int32_t MV_OpenDevice(uint16_t id, const char* serial, zdusb_handle_t* handle)
{
    if (!serial || !handle)
        return ZDUSB_ERR_PARAM;
    const long long wanted = parseSerial(serial);
    if (wanted < 0)
        return ZDUSB_ERR_PARAM;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::vector<Device> devices = listDevices();
    // Both id and serial must match, so an id kept from an earlier listing does not open a device
    // that now reports another serial. Serials are compared as numbers, so "007" finds 7.
    auto dev = std::find_if(devices.begin(), devices.end(),
                            [&](const Device& d) { return d.id == id && std::stoll(d.serial) == wanted; });
    if (dev == devices.end())
        return ZDUSB_ERR_NOT_FOUND;
    // The check and the insertion below happen under one lock, so two threads cannot both open the
    // same path. Ports are compared by path, as opening a terminal twice would otherwise succeed.
    for (const auto& [h, port] : g_ports)
        if (port->path == dev->path)
            return ZDUSB_ERR_BUSY;
    const int fd = zdsp_open(dev->path.c_str(), B115200);
    if (fd < 0)
        return ZDUSB_ERR_OPEN;
    const zdusb_handle_t h = g_nextHandle;
    // Wrapping from INT32_MAX to 1 avoids signed overflow and keeps 0 free to mean "not open".
    g_nextHandle = g_nextHandle == INT32_MAX ? 1 : g_nextHandle + 1;
    g_ports[h] = std::make_shared<Port>(fd, dev->path);
    *handle = h;
    return ZDUSB_OK;
}

int32_t MV_CloseDevice(zdusb_handle_t* handle)
{
    if (!handle)
        return ZDUSB_ERR_PARAM;
    std::shared_ptr<Port> port; // released after the lock, closing the device
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_ports.find(*handle);
        if (it == g_ports.end())
            return ZDUSB_ERR_HANDLE;
        // Moving the reference out means the erase does not run the destructor, so close() happens
        // without g_mutex held. If another thread is still using the port, the descriptor closes
        // when that call ends.
        port = std::move(it->second);
        g_ports.erase(it);
    }
    *handle = 0;
    return ZDUSB_OK;
}

int32_t MV_ReadNotTimeOut(zdusb_handle_t handle, void* buffer, uint32_t size, uint32_t* count)
{
    if (!count)
        return ZDUSB_ERR_PARAM;
    *count = 0;
    if (!buffer && size)
        return ZDUSB_ERR_PARAM;
    const auto port = findPort(handle);
    if (!port)
        return ZDUSB_ERR_HANDLE;
    size_t got = 0;
    // The read wait is loaded once here, so a change by MV_SetTimeouts takes effect from the next
    // read.
    if (zdsp_read_some(port->fd, buffer, size, port->readWait, &got) != 0)
        return ZDUSB_ERR_IO;
    *count = uint32_t(got);
    return ZDUSB_OK;
}

int32_t MV_Write(zdusb_handle_t handle, const void* data, uint32_t length, uint32_t* written)
{
    if (written)
        *written = 0;
    if (!data && length)
        return ZDUSB_ERR_PARAM;
    const auto port = findPort(handle);
    if (!port)
        return ZDUSB_ERR_HANDLE;
    size_t sent = 0;
    const int r = zdsp_write(port->fd, data, length, port->writeTimeout, &sent);
    // Stored before the result is judged, because a time-out or a lost device can follow a partial
    // write. If 60 of 100 bytes went out, the caller sees 60 and can go on from there.
    if (written)
        *written = uint32_t(sent);
    return r < 0 ? ZDUSB_ERR_IO : r > 0 ? ZDUSB_ERR_TIMEOUT : ZDUSB_OK;
}

int32_t MV_Purge(zdusb_handle_t handle, uint32_t mask)
{
    // Unknown bits are refused before the handle is looked up. A mask of 0 is accepted and
    // discards nothing.
    if (mask & ~(ZDUSB_PURGE_RX | ZDUSB_PURGE_TX))
        return ZDUSB_ERR_PARAM;
    const auto port = findPort(handle);
    if (!port)
        return ZDUSB_ERR_HANDLE;
    return zdsp_purge(port->fd, mask & ZDUSB_PURGE_RX, mask & ZDUSB_PURGE_TX) == 0 ? ZDUSB_OK : ZDUSB_ERR_IO;
}

int32_t MV_SetTimeouts(zdusb_handle_t handle, uint32_t read_wait_ms, uint32_t write_timeout_ms)
{
    const auto port = findPort(handle);
    if (!port)
        return ZDUSB_ERR_HANDLE;
    // The two values are stored separately, and transfers already under way keep the time-out they
    // started with.
    port->readWait = read_wait_ms;
    port->writeTimeout = write_timeout_ms;
    return ZDUSB_OK;
}

} // extern "C"
