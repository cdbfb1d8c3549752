// libzdusb against pseudo-terminals standing in for terminals, loaded as the tool loads it.
#include "pty.h"
#include "zdusb.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace {

// Checks the zdusb library through its exported functions: listing, opening, traffic both ways,
// purging, failing handles and use from two threads. Zdusb::get resolves the entry points once;
// listDevices decodes the raw records and idOf picks an id out of them. Opening takes that id
// together with its serial, so an exchange starts with a listing. The tests choose the devices
// through ZDUSB_PORTS and a made-up sysfs tree, and act as the terminal on the master side of a
// Pty.
struct Zdusb {
    decltype(&MV_GetListDevices) list = nullptr;
    decltype(&MV_OpenDevice) open = nullptr;
    decltype(&MV_CloseDevice) close = nullptr;
    decltype(&MV_ReadNotTimeOut) read = nullptr;
    decltype(&MV_Write) write = nullptr;
    decltype(&MV_Purge) purge = nullptr;
    decltype(&MV_SetTimeouts) setTimeouts = nullptr;

    // C++ runs the initialiser once even if two threads arrive together, and the table is const
    // afterwards, so callers need no lock to read it.
    static const Zdusb& get()
    {
        static const Zdusb api = [] {
            Zdusb z;
            void* lib = loadLibrary(ZDUSB_LIB);
            z.list = resolve<decltype(z.list)>(lib, "MV_GetListDevices");
            z.open = resolve<decltype(z.open)>(lib, "MV_OpenDevice");
            z.close = resolve<decltype(z.close)>(lib, "MV_CloseDevice");
            z.read = resolve<decltype(z.read)>(lib, "MV_ReadNotTimeOut");
            z.write = resolve<decltype(z.write)>(lib, "MV_Write");
            z.purge = resolve<decltype(z.purge)>(lib, "MV_Purge");
            z.setTimeouts = resolve<decltype(z.setTimeouts)>(lib, "MV_SetTimeouts");
            return z;
        }();
        return api;
    }
};

// A decoded copy that owns its serial text, so it remains valid after the raw buffer is gone.
struct Record {
    uint16_t source;
    uint16_t id;
    std::string serial;
};

// Two calls: with a null buffer the library reports the count, and in the second call the count
// goes in as the room available, in records, and comes back as the number filled.
std::vector<Record> listDevices()
{
    const Zdusb& z = Zdusb::get();
    // Starts above zero, so a count the library failed to set can't pass for an empty list.
    uint32_t count = 5;
    EXPECT_EQ(z.list(ZDUSB_LIST_ALL, nullptr, &count), ZDUSB_OK);
    // The extra byte is a guard against writes past the end. It also keeps the buffer from being
    // empty: with no devices, data() could otherwise be null, and the second call would look like
    // another question for the count.
    std::vector<uint8_t> buf(size_t(count) * ZDUSB_RECORD_SIZE + 1, 0xAA);
    EXPECT_EQ(z.list(ZDUSB_LIST_ALL, buf.data(), &count), ZDUSB_OK);
    EXPECT_EQ(buf.back(), 0xAA) << "wrote past the records";
    std::vector<Record> out;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = buf.data() + size_t(i) * ZDUSB_RECORD_SIZE;
        // The string built below reads on to a zero byte, and this last one is what stops it
        // inside the record.
        EXPECT_EQ(r[ZDUSB_RECORD_SIZE - 1], 0) << "serial text not terminated";
        // Both numbers are stored low byte first and put together byte by byte, so host order and
        // alignment don't matter: 0xE1 followed by 0x10 gives 0x10E1, which is 4321.
        out.push_back({ uint16_t(r[0] | r[1] << 8), uint16_t(r[2] | r[3] << 8), std::string(reinterpret_cast<const char*>(r + 4)) });
    }
    return out;
}

// The id of the listed device with this serial, or 0.
uint16_t idOf(const std::string& serial)
{
    // The first match wins. 0 can stand for "not found" because the listing test requires every
    // listed id to be non-zero.
    for (const Record& r : listDevices())
        if (r.serial == serial)
            return r.id;
    return 0;
}

// Everything the driver hands over within 2 s, up to n bytes.
std::string readFromDriver(zdusb_handle_t h, size_t n)
{
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    // Success with 0 bytes means that nothing has come yet, so the loop asks again. The 2 s limit
    // is looked at only between reads, so the handle's read wait should be short. An error ends
    // the loop and returns what was collected.
    while (out.size() < n && elapsedMs(start) < 2000) {
        char buf[512];
        uint32_t got = 0;
        if (Zdusb::get().read(h, buf, uint32_t(std::min(sizeof buf, n - out.size())), &got) != ZDUSB_OK)
            break;
        out.append(buf, got);
    }
    return out;
}

class ZdusbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysfs_.isValid());
        ASSERT_TRUE(pty_.ok());
        // An empty device tree keeps the machine's own USB devices out of the list.
        root_.emplace("ZDUSB_SYSFS_ROOT", sysfs_.path().toStdString());
        ports_.emplace("ZDUSB_PORTS", pty_.slave() + "=4321");
        // The same vendor and product ids that addUsbTty is given for the devices meant to be
        // listed.
        usbId_.emplace("ZDUSB_USB_ID", "1234:abcd");
    }

    zdusb_handle_t openPort()
    {
        zdusb_handle_t h = 0;
        // The library hands out the ids, so the id is looked up afresh. If the port isn't listed,
        // idOf gives 0 and the open fails this check.
        EXPECT_EQ(z.open(idOf("4321"), "4321", &h), ZDUSB_OK);
        EXPECT_NE(h, 0);
        return h;
    }

    // A USB device in the fake /sys: the tty's device link points into the
    // interface, whose parent carries the USB ids.
    void addUsbTty(const QString& tty, const QString& usbDir, const QString& ifaceSubdir, const char* vendor,
                   const char* product, const char* serial)
    {
        const QString root = sysfs_.path();
        const QString dev = root + "/devices/usb1/" + usbDir;
        // The depth below the USB device varies: 1-2:1.0 is one level and 1-3:1.0/ttyUSB0 is two.
        // The library therefore has to climb until it finds the ids, not a fixed number of steps.
        QDir().mkpath(dev + "/" + ifaceSubdir);
        QDir().mkpath(root + "/class/tty/" + tty);
        auto put = [](const QString& file, const char* text) {
            QFile f(file);
            // A failed ASSERT leaves only the lambda; the failure is recorded and the rest of the
            // setup still runs.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        put(dev + "/idVendor", vendor);
        put(dev + "/idProduct", product);
        // A null serial creates no file at all, which is different from an empty one.
        if (serial)
            put(dev + "/serial", serial);
        ASSERT_EQ(symlink((dev + "/" + ifaceSubdir).toLocal8Bit().constData(),
                          (root + "/class/tty/" + tty + "/device").toLocal8Bit().constData()),
                  0);
    }

    const Zdusb& z = Zdusb::get();
    QTemporaryDir sysfs_;
    Pty pty_;
    // Destroyed before sysfs_ and pty_, so the variables are restored while the directory and port
    // they name still exist.
    std::optional<ScopedEnv> root_, ports_, usbId_;
};

TEST_F(ZdusbTest, ListsUsbDevicesThenNamedPorts)
{
    addUsbTty("ttyACM3", "1-2", "1-2:1.0", "1234\n", "abcd\n", "ZD000471\n");
    addUsbTty("ttyUSB0", "1-3", "1-3:1.0/ttyUSB0", "1234\n", "abcd\n", nullptr);
    addUsbTty("ttyUSB1", "1-4", "1-4:1.0/ttyUSB1", "0403\n", "6001\n", "77\n"); // another maker's
    QDir().mkpath(sysfs_.path() + "/class/tty/ttyS0");                            // no device behind it

    QTemporaryDir links;
    const std::string dir = links.path().toStdString();
    ASSERT_EQ(symlink(pty_.slave().c_str(), (dir + "/term").c_str()), 0);
    ASSERT_EQ(symlink(pty_.slave().c_str(), (dir + "/sim42").c_str()), 0);
    Pty other;
    // Eight entries, of which the first three must survive. The rest are a path that doesn't
    // exist, the serials 12a and 0, an empty entry and a bare repeat of the first path. The two
    // links lead to that same port and are still listed, so the path as written counts, not its
    // target.
    ports_->set(pty_.slave() + "=0004321:" + dir + "/term:" + dir + "/sim42:" + dir + "/gone=5:" + other.slave()
                + "=12a:" + other.slave() + "=0::" + pty_.slave());

    struct Expected {
        uint16_t source;
        const char* serial;
    };
    // USB devices come first. ZD000471 becomes 471, without its letters and leading zeros. Serial
    // 2 occurs once per source, so here only the id tells the two devices apart.
    const Expected expected[] = {
        { ZDUSB_SOURCE_USB, "471" },   // digits of the USB serial
        { ZDUSB_SOURCE_USB, "2" },     // no USB serial: its place in the list
        { ZDUSB_SOURCE_NAMED, "4321" }, // explicit, leading zeros dropped
        { ZDUSB_SOURCE_NAMED, "2" },   // no digits in the name: its place in ZDUSB_PORTS
        { ZDUSB_SOURCE_NAMED, "42" },  // digits of the file name
    };
    const std::vector<Record> records = listDevices();
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].source, expected[i].source);
        EXPECT_EQ(records[i].serial, expected[i].serial);
        // 0 is what idOf returns for no match, and the open test below expects 255 and 0xFFFF to
        // be refused, so a listed device may have none of the three.
        EXPECT_NE(records[i].id, 0);
        EXPECT_NE(records[i].id, 255);
        EXPECT_NE(records[i].id, 0xFFFF);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(records[i].id, records[j].id);
    }

    // Ids stay with their paths from pass to pass.
    const std::vector<Record> again = listDevices();
    ASSERT_EQ(again.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(again[i].id, records[i].id);

    // A buffer smaller than the list takes only what fits.
    std::vector<uint8_t> two(2 * ZDUSB_RECORD_SIZE + 1, 0xAA);
    // Five devices against room for two: the count must come back as 2, with the guard byte
    // untouched.
    uint32_t count = 2;
    EXPECT_EQ(z.list(ZDUSB_LIST_ALL, two.data(), &count), ZDUSB_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(two.back(), 0xAA);

    EXPECT_NE(z.list(ZDUSB_LIST_ALL, nullptr, nullptr), ZDUSB_OK);
}

TEST_F(ZdusbTest, OpensOnlyAListedIdWithItsSerial)
{
    const uint16_t id = idOf("4321");
    ASSERT_NE(id, 0);
    // The cases separate two errors: a well-formed request that matches no device is not found,
    // while a serial that is missing or not a plain decimal number is a bad parameter.
    struct Case {
        const char* name;
        uint16_t id;
        const char* serial;
        int32_t rc;
    } const cases[] = {
        { "wrong serial", id, "4322", ZDUSB_ERR_NOT_FOUND },
        { "unknown id", uint16_t(id + 1000), "4321", ZDUSB_ERR_NOT_FOUND },
        { "no-device id", 0xFFFF, "4321", ZDUSB_ERR_NOT_FOUND },
        { "lost id", 255, "4321", ZDUSB_ERR_NOT_FOUND },
        { "serial not decimal", id, "43x1", ZDUSB_ERR_PARAM },
        { "negative serial", id, "-1", ZDUSB_ERR_PARAM },
        { "no serial", id, nullptr, ZDUSB_ERR_PARAM },
    };
    for (const Case& c : cases) {
        zdusb_handle_t h = 0;
        EXPECT_EQ(z.open(c.id, c.serial, &h), c.rc) << c.name;
        EXPECT_EQ(h, 0) << c.name;
    }
    EXPECT_EQ(z.open(id, "4321", nullptr), ZDUSB_ERR_PARAM);

    zdusb_handle_t h = 0;
    ASSERT_EQ(z.open(id, "4321", &h), ZDUSB_OK);
    EXPECT_NE(h, 0);
    zdusb_handle_t second = 0;
    EXPECT_EQ(z.open(id, "4321", &second), ZDUSB_ERR_BUSY) << "one terminal, one reader";
    // Close takes the handle by address and sets it to 0, so the variable no longer holds the old
    // number.
    EXPECT_EQ(z.close(&h), ZDUSB_OK);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(z.open(id, "4321", &second), ZDUSB_OK) << "free again after the close";
    EXPECT_EQ(z.close(&second), ZDUSB_OK);
}

TEST_F(ZdusbTest, CarriesEveryByteValueBothWays)
{
    zdusb_handle_t h = openPort();
    // The short read wait keeps the final read, which finds nothing, from holding up the test.
    ASSERT_EQ(z.setTimeouts(h, 10, 200), ZDUSB_OK);
    const std::string bytes = allByteValues();

    uint32_t written = 0;
    ASSERT_EQ(z.write(h, bytes.data(), uint32_t(bytes.size()), &written), ZDUSB_OK);
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(pty_.receive(bytes.size()), bytes) << "nothing added, nothing translated";

    pty_.send(bytes);
    EXPECT_EQ(readFromDriver(h, bytes.size()), bytes);

    char buf[16];
    // Preset to 99, so the check shows that the read itself writes the 0.
    uint32_t got = 99;
    EXPECT_EQ(z.read(h, buf, sizeof buf, &got), ZDUSB_OK);
    EXPECT_EQ(got, 0u) << "nothing pending reads as 0 bytes";
    EXPECT_EQ(z.close(&h), ZDUSB_OK);
}

TEST_F(ZdusbTest, ReadReturnsAsSoonAsBytesArriveNotAfterItsWait)
{
    zdusb_handle_t h = openPort();
    ASSERT_EQ(z.setTimeouts(h, 20000, 200), ZDUSB_OK);
    std::thread terminal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty_.send("SET_OK");
    });
    const auto start = std::chrono::steady_clock::now();
    char buf[64];
    uint32_t got = 0;
    EXPECT_EQ(z.read(h, buf, sizeof buf, &got), ZDUSB_OK);
    terminal.join();
    EXPECT_GT(got, 0u);
    EXPECT_LT(elapsedMs(start), 10000) << "waited for the whole read wait";
    // The first read may return just part of the answer. If it took 4 bytes, readFromDriver asks
    // for the other 2; if it took all 6, it is asked for 0 and returns at once.
    EXPECT_EQ(std::string(buf, got) + readFromDriver(h, 6 - got), "SET_OK");
    EXPECT_EQ(z.close(&h), ZDUSB_OK);
}

TEST_F(ZdusbTest, PurgeDiscardsPendingInput)
{
    zdusb_handle_t h = openPort();
    // The long wait gives the first byte time to arrive. It is cut to 10 ms after the purge, where
    // the read is expected to find nothing.
    ASSERT_EQ(z.setTimeouts(h, 2000, 200), ZDUSB_OK);
    pty_.send("abc");
    char c = 0;
    uint32_t got = 0;
    ASSERT_EQ(z.read(h, &c, 1, &got), ZDUSB_OK); // "bc" is pending once "a" is here
    ASSERT_EQ(got, 1u);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(z.purge(h, ZDUSB_PURGE_RX | ZDUSB_PURGE_TX), ZDUSB_OK);
    EXPECT_EQ(z.purge(h, 4), ZDUSB_ERR_PARAM);
    ASSERT_EQ(z.setTimeouts(h, 10, 200), ZDUSB_OK);
    char buf[8];
    EXPECT_EQ(z.read(h, buf, sizeof buf, &got), ZDUSB_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(z.close(&h), ZDUSB_OK);
}

TEST_F(ZdusbTest, ClosedUnknownAndVanishedHandlesFailCleanly)
{
    zdusb_handle_t closed = openPort();
    ASSERT_EQ(z.close(&closed), ZDUSB_OK);
    zdusb_handle_t vanished = openPort();
    pty_.hangUp();

    char buf[8] = "x";
    uint32_t n = 0;
    // Since close sets its variable to 0, the closed case passes 0 and not the number the handle
    // once had.
    struct Case {
        const char* name;
        zdusb_handle_t handle;
        int32_t rc; // of every I/O call
    } const cases[] = {
        { "closed handle", 0, ZDUSB_ERR_HANDLE },
        { "never issued", 0x7654321, ZDUSB_ERR_HANDLE },
        { "terminal gone", vanished, ZDUSB_ERR_IO },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(z.read(c.handle, buf, sizeof buf, &n), c.rc);
        // The count must be 0 after a failed read, so a caller that looks only at it takes no
        // stale bytes.
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(z.write(c.handle, buf, 1, &n), c.rc);
        EXPECT_EQ(z.purge(c.handle, 3), c.rc);
    }
    EXPECT_EQ(z.setTimeouts(0x7654321, 10, 10), ZDUSB_ERR_HANDLE);
    zdusb_handle_t unknown = 0x7654321;
    EXPECT_EQ(z.close(&unknown), ZDUSB_ERR_HANDLE);
    EXPECT_EQ(z.close(nullptr), ZDUSB_ERR_PARAM);
    // The missing count is reported as a bad parameter even though the terminal behind this handle
    // is gone.
    EXPECT_EQ(z.read(vanished, buf, sizeof buf, nullptr), ZDUSB_ERR_PARAM);

    EXPECT_EQ(z.close(&vanished), ZDUSB_OK) << "a gone terminal still closes";
    EXPECT_EQ(vanished, 0);
}

TEST_F(ZdusbTest, ReplugFollowsTheEnvironment)
{
    Pty other;
    const uint16_t first = idOf("4321");
    ASSERT_NE(first, 0);

    ports_->set(other.slave() + "=22");
    std::vector<Record> records = listDevices();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].serial, "22");
    // A new path must not inherit the id of the one that left, or a caller holding the old id
    // could reach a different terminal.
    EXPECT_NE(records[0].id, first);
    zdusb_handle_t h = 0;
    EXPECT_EQ(z.open(first, "4321", &h), ZDUSB_ERR_NOT_FOUND) << "unplugged";

    // The pairing of path and id has to outlast the time the path was off the list.
    ports_->set(pty_.slave() + "=4321");
    records = listDevices();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, first) << "same path, same id";
    EXPECT_EQ(z.open(first, "4321", &h), ZDUSB_OK);
    EXPECT_EQ(z.close(&h), ZDUSB_OK);
}

// The search thread and the window thread use the library at once on their own terminals.
TEST_F(ZdusbTest, TwoThreadsExchangeOnTheirOwnTerminals)
{
    Pty second;
    // Set before the threads start, because changing the environment while another thread reads it
    // is a data race.
    ports_->set(pty_.slave() + "=4321:" + second.slave() + "=8765");
    auto talk = [&](Pty& pty, const char* serial) {
        zdusb_handle_t h = 0;
        ASSERT_EQ(z.open(idOf(serial), serial, &h), ZDUSB_OK);
        z.setTimeouts(h, 10, 200);
        for (int i = 0; i < 20; ++i) {
            // The serial is part of each command and answer, as in G4321_0$ and 4321=0;, so bytes
            // that strayed to the other terminal would fail the comparison.
            const std::string command = std::string("G") + serial + "_" + std::to_string(i) + "$";
            uint32_t written = 0;
            ASSERT_EQ(z.write(h, command.data(), uint32_t(command.size()), &written), ZDUSB_OK);
            ASSERT_EQ(pty.receive(command.size()), command);
            const std::string answer = std::string(serial) + "=" + std::to_string(i) + ";";
            pty.send(answer);
            ASSERT_EQ(readFromDriver(h, answer.size()), answer);
            // The result is dropped; the call is there to make one thread list devices while the
            // other is in the middle of an exchange.
            listDevices();
        }
        EXPECT_EQ(z.close(&h), ZDUSB_OK);
    };
    // std::thread copies its arguments and a Pty can't be copied, hence std::ref. Both threads
    // must be joined before second goes out of scope.
    std::thread a(talk, std::ref(pty_), "4321");
    std::thread b(talk, std::ref(second), "8765");
    a.join();
    b.join();
}

} // namespace
