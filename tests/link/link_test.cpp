// The link and the exchange end to end, against the terminal simulator on
// both driver branches.
#include "core/services/clock.h"
#include "core/link/driverbindings.h"
#include "core/frame/gpsconfform.h"
#include "common/quietlink.h"
#include "common/simlink.h"
#include "vcl/stdctrls.h"

#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TermSim::Profile SimProfile()
{
    TermSim::Profile p;
    p.serial = "1234567";
    p.settings.Set("PERIODWR", "30");
    return p;
}

class Link : public ::testing::TestWithParam<TSimBranch> {
protected:
    void SetUp() override
    {
        sim = std::make_unique<TSimLink>(GetParam(), SimProfile());
        form.FCurrentDevice = sim->Entry();
        form.FConnectedSerial = form.FCurrentDevice.Serial;
        ASSERT_TRUE(form.OpenCurrentDevice());
    }
    void TearDown() override { form.CloseDevice(form.FCurrentDevice); }

    std::string Query(const std::string& command, uint32_t maximum = 1200, int attempt = 0)
    {
        char answer[1201] = {};
        EXPECT_TRUE(form.SendTextCommand(command));
        form.ReadAnswer(attempt, answer, maximum);
        return std::string(answer, static_cast<size_t>(form.FTransferCount));
    }

    TGpsConfForm form;
    std::unique_ptr<TSimLink> sim;
};

} // namespace

TEST_P(Link, QueryAndAnswer)
{
    EXPECT_EQ(Query("GPERIODWR$"), "PERIODWR=30;");
    // answers in pieces are collected up to the ";"
    sim->Terminal().SetPieces(2, 30);
    EXPECT_EQ(Query("GPERIODWR$"), "PERIODWR=30;");
    sim->Terminal().ClearFaults();
    // the maximum count ends the read
    EXPECT_EQ(Query("GPERIODWR$", 5), "PERIO");
    // a silent terminal gives nothing within the budget
    sim->Terminal().SetSilence(true);
    EXPECT_EQ(Query("GPERIODWR$"), "");
    EXPECT_EQ(form.FTransferCount, 0);
}

TEST_P(Link, SettersConfirmedByEcho)
{
    TVirtualClock clock; // the pauses between attempts cost nothing
    TClock* real = SetClock(&clock);

    FormatCommand(form.FCommand, "PERIODWR=%d;$", 45);
    TSetterResult r = form.SendSetter(TEchoRule::Prefix);
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(r.Attempt, 0);
    EXPECT_EQ(r.Answer, "PERIODWR=45;");

    FormatCommand(form.FCommand, "IP=%s;$", "10.0.0.1");
    r = form.SendSetter(TEchoRule::Exact);
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(r.Answer, "IP=10.0.0.1;");

    sim->Terminal().SetOverride("PERIODWR=46;$", "PERIODWR=47;\r\n");
    FormatCommand(form.FCommand, "PERIODWR=%d;$", 46);
    r = form.SendSetter(TEchoRule::Prefix);
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Last, TEchoVerdict::Wrong);
    EXPECT_EQ(sim->Terminal().Commands().size(), 12u); // ten attempts after the two accepted setters

    sim->Terminal().SetOverride("PERIODWR=48;$", "PERIODWR;\r\n");
    FormatCommand(form.FCommand, "PERIODWR=%d;$", 48);
    r = form.SendSetter(TEchoRule::Prefix);
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Last, TEchoVerdict::Short);
    EXPECT_TRUE(r.AnythingArrived);
    SetClock(real);
}

TEST_P(Link, LateEchoIsTakenUpAfterALaterAcceptance)
{
    // the first answer comes after the budget: the second attempt's purge or its
    // read meets it, and whatever is left is drained after the acceptance
    sim->Terminal().SetDelay(400);
    FormatCommand(form.FCommand, "PERIODWR=%d;$", 50);
    const TSetterResult r = form.SendSetter(TEchoRule::Prefix);
    EXPECT_TRUE(r.Accepted);
    EXPECT_GE(r.Attempt, 1);
    sim->Terminal().ClearFaults();
    EXPECT_EQ(sim->Terminal().CurrentProfile().settings.Get("PERIODWR"), std::optional<std::string>("50"));
}

// Attempts are paced by their answers: a short answer waits 100 ms before the
// next attempt (none after the last), a wrong one is retried at once, a late
// acceptance waits 200 ms for the earlier echoes; each answer read spends at
// most its budget (100 ms + 50 per attempt for this serial).
TEST_P(Link, AttemptsArePacedByTheirAnswers)
{
    TVirtualClock clock;
    TClock* real = SetClock(&clock);
    TQuietSimLink link(form.ExchangeLink(), sim->Terminal());
    struct Case {
        const char* name;
        std::string answer; // "-": silent
        int times;          // commands the answer is given to (-1: all)
        size_t sent;
        bool accepted;
        int64_t ms;
    } cases[] = {
        {"Silent", "-", -1, 10, false, 3250 + 9 * 100},
        {"Wrong", "PERIODWR=99;", -1, 10, false, 0},
        {"AcceptedAfterTwoSilent", "-", 2, 3, true, 100 + 150 + 2 * 100 + 200},
        {"AcceptedAtOnce", "", 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->Terminal().ClearFaults();
        if (c.times != 0)
            sim->Terminal().SetOverride("PERIODWR=45;$", c.answer == "-" ? std::string() : c.answer, c.times);
        const size_t before = sim->Terminal().Commands().size();
        FormatCommand(form.FCommand, "PERIODWR=%d;$", 45);
        const int64_t start = clock.NowMs();
        const TExchangeResult r =
            RunExchange(link, form.FCommand, EchoPolicy(TEchoRule::Prefix, form.FCommand, form.FConnectedSerial));
        EXPECT_EQ(r.Accepted, c.accepted);
        EXPECT_EQ(sim->Terminal().Commands().size() - before, c.sent);
        EXPECT_EQ(clock.NowMs() - start, c.ms);
    }
    SetClock(real);
}

TEST_P(Link, LongCommandsOnTheWire)
{
    // 64 and 128 bytes: the maker's library sends one zero byte more; FTDI sends the bytes as they are
    for (size_t length : {64u, 128u, 63u}) {
        sim->Terminal().ClearLog();
        std::string command = "X" + std::string(length - 2, 'Y') + "$";
        FormatCommand(form.FCommand, "%s", command);
        ASSERT_TRUE(form.SendCommand());
        EXPECT_EQ(form.FTransferCount, static_cast<int32_t>(length));
        ASSERT_TRUE(sim->Terminal().WaitHandled(1, 2000));
        const bool padded = GetParam() == TSimBranch::Zdusb && length % 64 == 0;
        EXPECT_EQ(sim->Terminal().RawInput(), padded ? command + std::string(1, '\0') : command) << length;
    }

    // a chunked write of 130 bytes goes as 64, 64 and 2 bytes
    sim->Terminal().ClearLog();
    const std::string big = std::string(129, 'Z') + "$";
    EXPECT_TRUE(form.WriteDeviceInChunks(form.FCurrentDevice, big.data(), static_cast<uint32_t>(big.size())));
    ASSERT_TRUE(sim->Terminal().WaitHandled(1, 2000));
    const std::string pad = GetParam() == TSimBranch::Zdusb ? std::string(1, '\0') : std::string();
    EXPECT_EQ(sim->Terminal().RawInput(), big.substr(0, 64) + pad + big.substr(64, 64) + pad + big.substr(128));
}

TEST_P(Link, GpsMouseWarningOnlyOnTheFtdiBranch)
{
    sim->Terminal().SetNmeaNoise(true);
    ASSERT_TRUE(form.SendTextCommand("GPERIODWR$"));
    ASSERT_TRUE(sim->Terminal().WaitHandled(1, 2000));
    // single reads until the answer is in; the sentences come first
    std::string got;
    for (int i = 0; i < 100 && got.find(';') == std::string::npos; ++i) {
        char buffer[2048] = {};
        form.ReceiveOnce(buffer, sizeof buffer - 1);
        got.append(buffer, static_cast<size_t>(form.FTransferCount));
        if (form.FTransferCount == 0)
            QThread::msleep(5);
    }
    ASSERT_NE(got.find("$GP"), std::string::npos);
    const bool warned = form.HistoryMemo->Lines().Text().contains("GPS");
    EXPECT_EQ(warned, GetParam() == TSimBranch::Ftdi);
}

TEST_P(Link, OpenCloseAndVanishedTerminal)
{
    TDevEntry& e = form.FCurrentDevice;
    EXPECT_TRUE(form.OpenCurrentDevice()); // already open: reused
    form.CloseDevice(e);
    EXPECT_EQ(e.FtHandle, nullptr);
    EXPECT_EQ(e.ZdusbHandle, 0);
    form.CloseDevice(e); // closing a closed entry changes nothing
    EXPECT_TRUE(form.OpenDevice(e));
    EXPECT_EQ(Query("GPERIODWR$"), "PERIODWR=30;");

    sim->Terminal().VanishAfter(1);
    EXPECT_EQ(Query("GPERIODWR$"), "");
    uint32_t written = 0;
    form.WriteDevice(e, "GPERIODWR$", 10, written); // no crash, whatever the driver says
    form.CloseDevice(e);
    sim->Unplug();
    EXPECT_FALSE(form.OpenDevice(e));
}

INSTANTIATE_TEST_SUITE_P(Branches, Link, ::testing::Values(TSimBranch::Zdusb, TSimBranch::Ftdi),
                         [](const auto& info) { return std::string(BranchName(info.param)); });

TEST(LinkLibraries, MissingLibraryFailsItsBranchCleanly)
{
    qputenv("ZD_ZDUSB_LIB", "/nonexistent/libzdusb.so");
    EXPECT_EQ(LoadZdusbDriver(), nullptr);
    EXPECT_FALSE(LastDriverLoadError().isEmpty());
    qputenv("ZD_FTD2XX_LIB", "libm.so.6"); // loads, but has none of the entry points
    EXPECT_EQ(LoadFtdiDriver(), nullptr);
    EXPECT_TRUE(LastDriverLoadError().contains("FT_Close"));
    ASSERT_FALSE(FtdiDriver.Usable());
    ASSERT_FALSE(ZdusbDriver.Usable());

    TGpsConfForm form;
    for (int32_t kind : {dkFtdi, dkZdusb, dkNone}) {
        TDevEntry e("1234567", 5, kind, 7);
        uint32_t written = 1;
        char buffer[16];
        EXPECT_FALSE(form.OpenDevice(e));
        EXPECT_FALSE(form.WriteDevice(e, "G$", 2, written));
        EXPECT_EQ(written, 0u);
        EXPECT_EQ(form.ReadDevice(e, buffer, sizeof buffer), 0u);
        EXPECT_NE(form.PurgeDevice(e), 0u);
        form.CloseDevice(e);
    }
}

TEST(LinkLibraries, PolledOpenDrainIsBounded)
{
    // a terminal that never falls silent must not hold the window at the open
    TSimLink::LoadDrivers();
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    qputenv("ZDUSB_PORTS", QByteArray::fromStdString(slave + "=7654321"));
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        const char line[] = "$GPRMC,chatter*00\r\n";
        while (!stop) {
            [[maybe_unused]] ssize_t n = ::write(master, line, sizeof line - 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    TGpsConfForm form;
    uint32_t count = 0;
    ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &count);
    std::vector<unsigned char> records(count * ZDUSB_RECORD_BYTES);
    ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, records.data(), &count);
    ASSERT_EQ(count, 1u);
    form.FCurrentDevice = TDevEntry("7654321", static_cast<uint16_t>(records[2] | records[3] << 8), dkZdusb, 0);
    EXPECT_TRUE(form.OpenCurrentDevice()); // returns although bytes keep coming
    form.CloseDevice(form.FCurrentDevice);
    stop = true;
    chatter.join();
    ::close(master);
    qunsetenv("ZDUSB_PORTS");
}
