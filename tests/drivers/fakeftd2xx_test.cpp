// The fake D2XX library against pseudo-terminals, called as the tool's link calls it.
#include "fakeftd2xx.h"
#include "pty.h"

#include <QTemporaryDir>

#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

// Drives the fake D2XX library through function pointers and checks listing, opening, timed reads,
// writes, purging and handle errors. Ftdi::get loads the library and resolves its entry points
// once; the tests then act as the terminal on the master side of a Pty while the library opens the
// slave side. The two meet through ZD_FAKE_FTDI_PORTS, so changing that variable is how a test
// plugs and unplugs devices. A failed load or lookup is recorded as a test failure and leaves a
// null pointer in the table.
struct Ftdi {
    // Taking the type from the declared function gives the pointer the header's exact signature,
    // so a call with wrong arguments fails to compile.
    decltype(&FT_Close) close = nullptr;
    decltype(&FT_ResetDevice) reset = nullptr;
    decltype(&FT_Read) read = nullptr;
    decltype(&FT_Write) write = nullptr;
    decltype(&FT_SetTimeouts) setTimeouts = nullptr;
    decltype(&FT_GetStatus) getStatus = nullptr;
    decltype(&FT_CreateDeviceInfoList) createList = nullptr;
    decltype(&FT_GetDeviceInfoList) getList = nullptr;
    decltype(&FT_OpenEx) openEx = nullptr;
    decltype(&FT_Open) open = nullptr;
    decltype(&FT_SetDivisor) setDivisor = nullptr;
    decltype(&FT_SetDataCharacteristics) setData = nullptr;
    decltype(&FT_SetFlowControl) setFlow = nullptr;
    decltype(&FT_Purge) purge = nullptr;
    decltype(&FT_CyclePort) cyclePort = nullptr;

    static const Ftdi& get()
    {
        static const Ftdi api = [] {
            Ftdi f;
            void* lib = loadLibrary(FAKEFTD2XX_LIB);
            // The symbol is looked up by its text, which the compiler can't compare with the
            // field. Field and name have to be kept in step by hand.
            f.close = resolve<decltype(f.close)>(lib, "FT_Close");
            f.reset = resolve<decltype(f.reset)>(lib, "FT_ResetDevice");
            f.read = resolve<decltype(f.read)>(lib, "FT_Read");
            f.write = resolve<decltype(f.write)>(lib, "FT_Write");
            f.setTimeouts = resolve<decltype(f.setTimeouts)>(lib, "FT_SetTimeouts");
            f.getStatus = resolve<decltype(f.getStatus)>(lib, "FT_GetStatus");
            f.createList = resolve<decltype(f.createList)>(lib, "FT_CreateDeviceInfoList");
            f.getList = resolve<decltype(f.getList)>(lib, "FT_GetDeviceInfoList");
            f.openEx = resolve<decltype(f.openEx)>(lib, "FT_OpenEx");
            f.open = resolve<decltype(f.open)>(lib, "FT_Open");
            f.setDivisor = resolve<decltype(f.setDivisor)>(lib, "FT_SetDivisor");
            f.setData = resolve<decltype(f.setData)>(lib, "FT_SetDataCharacteristics");
            f.setFlow = resolve<decltype(f.setFlow)>(lib, "FT_SetFlowControl");
            f.purge = resolve<decltype(f.purge)>(lib, "FT_Purge");
            f.cyclePort = resolve<decltype(f.cyclePort)>(lib, "FT_CyclePort");
            return f;
        }();
        return api;
    }
};

// With open-by-location, D2XX expects the location number itself in the pointer argument, so the
// number is cast and its address is not taken.
void* location(uintptr_t locId)
{
    return reinterpret_cast<void*>(locId);
}

// Follows the D2XX order: building the info list yields the count, and the second call then copies
// out that many nodes.
std::vector<ftf_device_info_node> listDevices()
{
    const Ftdi& f = Ftdi::get();
    uint32_t count = 0;
    EXPECT_EQ(f.createList(&count), FTF_OK);
    // The extra node is a guard. It is filled with 0xAA bytes, so a write past the real nodes
    // shows up as Flags other than 0xAAAAAAAA. With no devices the vector still holds the guard,
    // and data() still points at storage.
    std::vector<ftf_device_info_node> nodes(count + 1);
    std::memset(nodes.data(), 0xAA, nodes.size() * sizeof(ftf_device_info_node));
    uint32_t filled = 0;
    EXPECT_EQ(f.getList(nodes.data(), &filled), FTF_OK);
    EXPECT_EQ(filled, count);
    EXPECT_EQ(nodes.back().Flags, 0xAAAAAAAAu) << "wrote past the nodes";
    // Cuts off the guard, so callers get real devices only.
    nodes.resize(filled);
    return nodes;
}

// Polls the receive queue until it holds n bytes (at most 2 s).
uint32_t waitForQueue(ftf_handle_t h, uint32_t n)
{
    // Returns the last count seen, so a time-out shows as a number below n and the caller has to
    // compare. With n = 0 the status is read once and the loop ends without sleeping, which
    // reports the queue as it stands.
    uint32_t rx = 0, tx = 0, events = 0;
    const auto start = std::chrono::steady_clock::now();
    while (Ftdi::get().getStatus(h, &rx, &tx, &events) == FTF_OK && rx < n && elapsedMs(start) < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return rx;
}

// Each test gets a fresh pseudo-terminal, listed as serial 0012345 at location 0x1234. The library
// stays loaded from test to test, so the tests close the handles they open.
class FakeFtdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set only after the pair is known to be open, as its value contains the
        // slave's path.
        ASSERT_TRUE(pty_.ok());
        ports_.emplace("ZD_FAKE_FTDI_PORTS", pty_.slave() + "=0012345@0x1234");
    }

    // Opened and configured the way the tool's general open does it.
    ftf_handle_t openPort(uint32_t readTimeout)
    {
        // ASSERT macros need a function returning void, so a failed open is recorded here and the
        // null handle still goes back to the caller, who also has to close a good one.
        ftf_handle_t h = nullptr;
        EXPECT_EQ(f.openEx(location(0x1234), FTF_OPEN_BY_LOCATION, &h), FTF_OK);
        EXPECT_NE(h, nullptr);
        EXPECT_EQ(f.setDivisor(h, 3), FTF_OK);
        EXPECT_EQ(f.setTimeouts(h, readTimeout, 200), FTF_OK);
        EXPECT_EQ(f.setData(h, FTF_BITS_8, FTF_STOP_BITS_1, 0), FTF_OK);
        EXPECT_EQ(f.setFlow(h, FTF_FLOW_NONE, 0, 0), FTF_OK);
        return h;
    }

    const Ftdi& f = Ftdi::get();
    Pty pty_;
    // Declared after pty_ and so destroyed before it: the old value is back before the port it
    // names goes away.
    std::optional<ScopedEnv> ports_;
};

TEST_F(FakeFtdiTest, ListsTheDevicesOfTheEnvironment)
{
    Pty other;
    QTemporaryDir dir;
    // Seven entries, of which the first two must survive. The others have a path that doesn't
    // exist, a location that isn't a number, no serial or location at all, a location already
    // taken, and a serial of 16 characters, which leaves no room for the terminator in the 16-byte
    // D2XX field.
    ports_->set(pty_.slave() + "=0012345@0x1234:" + other.slave() + "=77@17,:" + dir.path().toStdString()
                + "/gone=1@5:" + pty_.slave() + "=1@x12:nothing-here:" + other.slave() + "=2@0x1234:"
                + other.slave() + "=1234567890123456@9");
    // Serials stay text, so 0012345 keeps its zeros. Locations are taken in hexadecimal or
    // decimal. Without a comma the description defaults to Zendor, while a bare comma makes it
    // empty.
    struct Expected {
        const char* serial;
        uint32_t locId;
        const char* description;
    } const expected[] = {
        { "0012345", 0x1234, "Zendor" },
        { "77", 17, "" }, // still being set up: no description yet
    };
    std::vector<ftf_device_info_node> nodes = listDevices();
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(nodes[i].SerialNumber, expected[i].serial);
        EXPECT_EQ(nodes[i].LocId, expected[i].locId);
        EXPECT_STREQ(nodes[i].Description, expected[i].description);
        EXPECT_EQ(nodes[i].Type, FTF_DEVICE_TYPE);
        EXPECT_EQ(nodes[i].ID, FTF_DEVICE_ID);
        EXPECT_EQ(nodes[i].Flags, 0u);
        EXPECT_EQ(nodes[i].ftHandle, nullptr);
    }

    ftf_handle_t h = nullptr;
    ASSERT_EQ(f.openEx(location(0x1234), FTF_OPEN_BY_LOCATION, &h), FTF_OK);
    // A new listing has to reflect the open: Flags goes from 0 to the opened flag, and ftHandle
    // from null to the handle just issued.
    nodes = listDevices();
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].Flags, FTF_FLAG_OPENED);
    EXPECT_EQ(nodes[0].ftHandle, h);
    EXPECT_EQ(f.close(h), FTF_OK);

    uint32_t count = 0;
    EXPECT_EQ(f.createList(nullptr), FTF_INVALID_PARAMETER);
    EXPECT_EQ(f.getList(nullptr, &count), FTF_INVALID_PARAMETER);
}

TEST_F(FakeFtdiTest, OpensByLocationOnly)
{
    // The second case gives a valid location with another flag, so its refusal can come only from
    // the flag.
    struct Case {
        const char* name;
        uintptr_t locId;
        uint32_t flags;
        ftf_status_t status;
    } const cases[] = {
        { "unknown location", 0x9999, FTF_OPEN_BY_LOCATION, FTF_DEVICE_NOT_FOUND },
        { "by serial number", 0x1234, 1, FTF_INVALID_PARAMETER },
    };
    for (const Case& c : cases) {
        ftf_handle_t h = nullptr;
        EXPECT_EQ(f.openEx(location(c.locId), c.flags, &h), c.status) << c.name;
        // A refused open must leave the handle null.
        EXPECT_EQ(h, nullptr) << c.name;
    }

    ftf_handle_t h = openPort(200);
    ftf_handle_t second = nullptr;
    EXPECT_EQ(f.openEx(location(0x1234), FTF_OPEN_BY_LOCATION, &second), FTF_DEVICE_NOT_OPENED) << "already open";
    // FT_Open counts by index. Index 0 is the one listed device, which is already open, and index
    // 1 lies past the end, hence the two different errors.
    EXPECT_EQ(f.open(0, &second), FTF_DEVICE_NOT_OPENED);
    EXPECT_EQ(f.open(1, &second), FTF_DEVICE_NOT_FOUND);

    // Refused settings must not spoil the handle: the reset and close that follow still succeed.
    EXPECT_EQ(f.setDivisor(h, 0), FTF_INVALID_PARAMETER);
    EXPECT_EQ(f.setData(h, 6, FTF_STOP_BITS_1, 0), FTF_INVALID_PARAMETER);
    EXPECT_EQ(f.setFlow(h, FTF_FLOW_DTR_DSR, 0, 0), FTF_INVALID_PARAMETER);
    EXPECT_EQ(f.reset(h), FTF_OK);
    EXPECT_EQ(f.close(h), FTF_OK);
}

TEST_F(FakeFtdiTest, ReadWaitsForTheCountUpToTheTimeout)
{
    // A short time-out, because two of the reads below are meant to run into it.
    ftf_handle_t h = openPort(50);
    const std::string answer(40, 'v');
    pty_.send(answer);
    EXPECT_EQ(waitForQueue(h, 40), 40u);

    char buf[100];
    uint32_t got = 0;
    EXPECT_EQ(f.read(h, buf, 10, &got), FTF_OK);
    EXPECT_EQ(got, 10u) << "the count is there: no waiting";
    // 40 bytes less the 10 already taken leave 30. That is fewer than the 100 asked for, so this
    // read waits out its 50 ms and still reports success.
    EXPECT_EQ(f.read(h, buf, sizeof buf, &got), FTF_OK);
    EXPECT_EQ(got, 30u) << "time-out with what arrived";
    EXPECT_EQ(f.read(h, buf, sizeof buf, &got), FTF_OK);
    EXPECT_EQ(got, 0u) << "a silent terminal reads nothing, successfully";

    // The count comes in two pieces; the read collects both within its time-out.
    ASSERT_EQ(f.setTimeouts(h, 20000, 200), FTF_OK);
    // A second thread has to send, as this one is blocked in the read. A read that stopped at the
    // first piece would return 12345 alone.
    std::thread terminal([&] {
        pty_.send("12345");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty_.send("67890");
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(f.read(h, buf, 10, &got), FTF_OK);
    terminal.join();
    EXPECT_EQ(std::string(buf, got), "1234567890");
    // The bound is half the 20 s time-out: wide enough for a slow machine, yet exceeded by a read
    // that sleeps to the end.
    EXPECT_LT(elapsedMs(start), 10000) << "waited out the time-out with the count in";
    EXPECT_EQ(f.close(h), FTF_OK);
}

TEST_F(FakeFtdiTest, WritesEveryByteValueAndPurges)
{
    ftf_handle_t h = openPort(50);
    const std::string bytes = allByteValues();
    uint32_t written = 0;
    ASSERT_EQ(f.write(h, bytes.data(), uint32_t(bytes.size()), &written), FTF_OK);
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(pty_.receive(bytes.size()), bytes);

    pty_.send(bytes);
    ASSERT_EQ(waitForQueue(h, 256), 256u);
    char buf[300];
    uint32_t got = 0;
    ASSERT_EQ(f.read(h, buf, 256, &got), FTF_OK);
    // Built with an explicit length, because the data contains a zero byte that would otherwise
    // end the string early.
    EXPECT_EQ(std::string(buf, got), bytes);

    pty_.send("abc");
    // The bytes must have arrived before the purge; any still on their way could turn up after it
    // and break the empty read below.
    ASSERT_EQ(waitForQueue(h, 3), 3u);
    EXPECT_EQ(f.purge(h, FTF_PURGE_RX | FTF_PURGE_TX), FTF_OK);
    EXPECT_EQ(waitForQueue(h, 0), 0u);
    EXPECT_EQ(f.read(h, buf, 3, &got), FTF_OK);
    EXPECT_EQ(got, 0u);
    // A mask outside the receive and transmit bits is refused.
    EXPECT_EQ(f.purge(h, 8), FTF_INVALID_PARAMETER);
    EXPECT_EQ(f.close(h), FTF_OK);
}

// Every call on a handle, for the table below.
std::vector<std::pair<const char*, std::function<ftf_status_t(ftf_handle_t)>>> handleCalls()
{
    // Variables with static storage need no capture, so the lambdas can use them after this
    // function has returned. The output values are scratch and are not checked.
    static const Ftdi& f = Ftdi::get();
    static char buf[8] = "x";
    static uint32_t n, a, b;
    return {
        { "FT_Read", [](ftf_handle_t h) { return f.read(h, buf, 1, &n); } },
        { "FT_Write", [](ftf_handle_t h) { return f.write(h, buf, 1, &n); } },
        { "FT_GetStatus", [](ftf_handle_t h) { return f.getStatus(h, &n, &a, &b); } },
        { "FT_Purge", [](ftf_handle_t h) { return f.purge(h, 3); } },
        { "FT_ResetDevice", [](ftf_handle_t h) { return f.reset(h); } },
        { "FT_SetTimeouts", [](ftf_handle_t h) { return f.setTimeouts(h, 2, 2); } },
        { "FT_SetDivisor", [](ftf_handle_t h) { return f.setDivisor(h, 3); } },
        { "FT_SetDataCharacteristics", [](ftf_handle_t h) { return f.setData(h, 8, 0, 0); } },
        { "FT_SetFlowControl", [](ftf_handle_t h) { return f.setFlow(h, 0, 0, 0); } },
        { "FT_CyclePort", [](ftf_handle_t h) { return f.cyclePort(h); } },
    };
}

TEST_F(FakeFtdiTest, UnknownClosedAndCycledHandlesFail)
{
    ftf_handle_t closed = openPort(2);
    ASSERT_EQ(f.close(closed), FTF_OK);
    // The same port serves again because the first handle was closed; while that was open, this
    // open would be refused.
    ftf_handle_t cycled = openPort(2);
    ASSERT_EQ(f.cyclePort(cycled), FTF_OK);

    struct Case {
        const char* name;
        ftf_handle_t handle;
        ftf_status_t status;
    } const cases[] = {
        { "null", nullptr, FTF_INVALID_HANDLE },
        { "never issued", reinterpret_cast<ftf_handle_t>(uintptr_t(0xDEAD0)), FTF_INVALID_HANDLE },
        { "closed", closed, FTF_INVALID_HANDLE },
        { "cycled", cycled, FTF_IO_ERROR },
    };
    // Four handles times ten calls make 40 checks. The cycled handle must fail even in calls that
    // only change a setting, such as FT_SetTimeouts.
    for (const Case& c : cases)
        for (const auto& [call, run] : handleCalls())
            EXPECT_EQ(run(c.handle), c.status) << c.name << " " << call;
    // Closing is kept out of the table because its outcome differs: a closed handle is refused,
    // while a cycled one can still be given back.
    EXPECT_EQ(f.close(closed), FTF_INVALID_HANDLE);
    EXPECT_EQ(f.close(cycled), FTF_OK) << "a cycled port still closes";
}

TEST_F(FakeFtdiTest, VanishedTerminalGivesIoErrors)
{
    ftf_handle_t h = openPort(2);
    pty_.hangUp();
    // FT_SetTimeouts, FT_SetDivisor and FT_CyclePort are missing from this set and are not run, so
    // nothing is demanded of them after a hang-up.
    const std::set<std::string_view> io = { "FT_Read", "FT_Write", "FT_GetStatus", "FT_Purge", "FT_ResetDevice",
                                             "FT_SetDataCharacteristics", "FT_SetFlowControl" };
    for (const auto& [name, run] : handleCalls()) {
        if (io.count(name)) {
            EXPECT_EQ(run(h), FTF_IO_ERROR) << name;
        }
    }
    EXPECT_EQ(f.close(h), FTF_OK);
}

TEST_F(FakeFtdiTest, ReplugFollowsTheEnvironment)
{
    Pty other;
    // Replaces the whole value, so pty_ drops off the list at the moment the other port appears.
    // The next listing must show the change without reloading the library.
    ports_->set(other.slave() + "=55@2");
    std::vector<ftf_device_info_node> nodes = listDevices();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].LocId, 2u);
    ftf_handle_t h = nullptr;
    EXPECT_EQ(f.openEx(location(0x1234), FTF_OPEN_BY_LOCATION, &h), FTF_DEVICE_NOT_FOUND) << "unplugged";

    // With the entry back, the location that was just refused can be opened again.
    ports_->set(pty_.slave() + "=0012345@0x1234");
    EXPECT_EQ(listDevices().size(), 1u);
    ASSERT_EQ(f.openEx(location(0x1234), FTF_OPEN_BY_LOCATION, &h), FTF_OK);
    EXPECT_EQ(f.close(h), FTF_OK);
}

} // namespace
