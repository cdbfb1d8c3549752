// Discovery end to end: the search timer's ticks, the pass against simulated
// terminals, the merge, and the connection of the one terminal found.
#include "common/scopedclock.h"
#include "common/quietwatch.h"
#include "common/searchtick.h"
#include "common/simlink.h"
#include "core/discovery/devicenotice.h"
#include "core/discovery/finddevice_form.h"
#include "core/frame/gpsconfform.h"
#include "termsim/profile.h"
#include "vcl/vcl.h"
#include "vcl/dialogs_fake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

QStringList Lines(TGpsConfForm& form)
{
    // The memo holds the newest message first. After the reversal last() is the latest message,
    // which the cases below depend on.
    QStringList lines = form.HistoryMemo->Lines().ToStringList();
    std::reverse(lines.begin(), lines.end()); // oldest first
    return lines;
}

bool Logged(TGpsConfForm& form, const QString& line)
{
    // This compares whole lines, so a message with anything more or less in it does not count.
    // Cases that look for a part of a line join the lines first.
    return Lines(form).contains(line);
}

// Runs its cases once for each driver branch, with a fresh form and fresh dialogs every time.
class Discovery : public ::testing::TestWithParam<TSimBranch> {
protected:
    Discovery()
    {
        // The expected messages are in English, so the language is set before the first search
        // writes any.
        form.FLanguage = 1;
        // The connection's read runs its handshake and stops there, as the
        // "do not read" option says: these cases are about the search.
        form.UnReadBox->SetChecked(true);
        QuietDeviceWatch(form);
    }
    TScopedDialogs dialogs;
    TGpsConfForm form;
};

} // namespace

TEST_P(Discovery, FoundConnectedUnpluggedAndLost)
{
    // The simulated terminal has to be there before the tick, or the pass would find nothing to
    // connect.
    TSimLink sim(GetParam());
    SearchTick(form);
    // The same terminal is reported under a different driver name in each branch; the rest of the
    // messages are equal.
    const char* driver = GetParam() == TSimBranch::Ftdi ? "FTDI" : "MV";
    EXPECT_TRUE(Logged(form, "Search..."));
    EXPECT_TRUE(Logged(form, QString("Device 1234567 is connected. Driver %1, firmware version JUNT-12.84;").arg(driver)));
    EXPECT_TRUE(Logged(form, "Use device 1234567, firmware version JUNT-12.84;"));
    EXPECT_TRUE(Logged(form, "Device with a serial number 1234567 has successfully connected"));
    // The current device and the connected serial are separate fields, and a successful connection
    // must fill both.
    EXPECT_EQ(form.FCurrentDevice.Serial, 1234567);
    EXPECT_EQ(form.FConnectedSerial, 1234567);
    EXPECT_EQ(form.SerNum->Caption(), "1234567");
    EXPECT_TRUE(form.Button5->Enabled());
    EXPECT_EQ(form.FindDevTimer->Tag(), 0);

    form.FindDevTimer->SetEnabled(true);
    form.FindDevTimerTimer(form.FindDevTimer); // a terminal is current: the search ends
    EXPECT_FALSE(form.FindDevTimer->Enabled());
    EXPECT_EQ(Lines(form).last(), "End of search");

    sim.Unplug();
    // Called by hand in place of the system's device event. It only arms the search by setting the
    // timer's Tag to 10; the loss itself is found by the pass that follows.
    form.WMDeviceChange();
    EXPECT_EQ(Lines(form).last(), "Update device list...");
    EXPECT_EQ(form.FindDevTimer->Tag(), 10);
    SearchTick(form);
    EXPECT_TRUE(Logged(form, "Device is disconnected"));
    // With no terminal the record falls back to serial 0, device 255, dkNone and family "JUNT".
    // The family is therefore no sign that a terminal is connected; the driver kind is.
    EXPECT_EQ(form.FCurrentDevice.Serial, 0);
    EXPECT_EQ(form.FCurrentDevice.DeviceId, 255);
    EXPECT_EQ(form.FCurrentDevice.DriverKind, dkNone);
    EXPECT_EQ(form.FCurrentDevice.Firmware.Family, "JUNT");
    EXPECT_EQ(form.SerNum->Caption(), "Number");
    EXPECT_EQ(form.Panel16->Caption(), "----");
    EXPECT_EQ(form.PanelIMEI->Caption(), "IMEI");
    EXPECT_FALSE(form.Button5->Enabled());
    EXPECT_TRUE(form.FDeviceList.empty());
    // The next tick with serial 0, left by a lost terminal, says "Devices not found".
    // NothingAttached below shows the other ending, for serial -1.
    form.FindDevTimerTimer(form.FindDevTimer);
    EXPECT_EQ(Lines(form).last(), "Devices not found");
}

TEST_P(Discovery, TerminalGoneWithoutDeviceEventIsNoticed)
{
    TSimLink sim(GetParam());
    form.StartDeviceWatch();
    QuietDeviceWatch(form);
    form.FDeviceNotice->CheckListedDevices(); // what is listed now, the simulator's port among it
    form.FindDevTimer->SetEnabled(false); // ticks by hand
    SearchTick(form);
    ASSERT_TRUE(form.Button5->Enabled());
    // The search has to be over before the terminal goes, so that the "Update device list..."
    // further down can only come from the check of the listed devices.
    form.FindDevTimer->SetEnabled(true);
    form.FindDevTimerTimer(form.FindDevTimer);
    ASSERT_EQ(Lines(form).last(), "End of search");

    // The check compares the devices listed now with those of the check before. This call proves
    // that an unchanged list adds no message, which gives the later one its meaning.
    form.FDeviceNotice->CheckListedDevices(); // nothing changed: no notice
    EXPECT_EQ(Lines(form).last(), "End of search");

    sim.Unplug(); // the simulator ends: its port goes, no device event comes
    form.FDeviceNotice->CheckListedDevices();
    EXPECT_EQ(Lines(form).last(), "Update device list...");
    SearchTick(form);
    EXPECT_TRUE(Logged(form, "Device is disconnected"));
    // The end state must be the same as after a real device event: serial cleared, caption back,
    // button disabled and list empty.
    EXPECT_EQ(form.FConnectedSerial, 0);
    EXPECT_EQ(form.SerNum->Caption(), "Number");
    EXPECT_FALSE(form.Button5->Enabled());
    EXPECT_TRUE(form.FDeviceList.empty());
}

TEST_P(Discovery, ProtectedTerminalIsConnectedAsLock)
{
    TermSim::Profile p;
    // With its version hidden the terminal reports question marks, yet it is still connected,
    // under the family "LOCK" and not one read from the version text.
    p.hideVersion = true;
    p.protectionLevel = 1;
    p.password = "Zx9Yw8Vu";
    TSimLink sim(GetParam(), p);
    SearchTick(form);
    EXPECT_TRUE(Logged(form, QString("Device 1234567 is connected. Driver %1, firmware version ?????")
                                 .arg(GetParam() == TSimBranch::Ftdi ? "FTDI" : "MV")));
    EXPECT_EQ(form.FCurrentDevice.Firmware.Family, "LOCK");
    // The lines are joined so that the password would be found inside any message, not just as a
    // line of its own.
    EXPECT_FALSE(Lines(form).join('\n').contains("Zx9Yw8Vu"));
}

// The branch name becomes the suffix of each case's name, so a failure tells which driver it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Branches, Discovery, ::testing::Values(TSimBranch::Zdusb, TSimBranch::Ftdi),
                         [](const auto& info) { return std::string(BranchName(info.param)); });

TEST(DiscoveryCases, NothingAttached)
{
    TScopedDialogs dialogs;
    // There is no TSimLink object in this case, so the drivers are loaded explicitly.
    TSimLink::LoadDrivers();
    // Both port lists are cleared, since environment variables outlive a single test and a
    // leftover port would be probed.
    qunsetenv("ZDUSB_PORTS");
    qunsetenv("ZD_FAKE_FTDI_PORTS");
    TGpsConfForm form;
    form.FLanguage = 1;
    SearchTick(form);
    EXPECT_EQ(Lines(form).mid(Lines(form).size() - 2), QStringList({"Search...", "New devices are not found"}));
    form.FindDevTimer->SetEnabled(true);
    form.FindDevTimerTimer(form.FindDevTimer);
    EXPECT_EQ(Lines(form).last(), "End of search"); // the serial is -1, not 0
    EXPECT_FALSE(form.FindDevTimer->Enabled());
}

TEST(DiscoveryCases, UnsupportedModelIsRejected)
{
    TScopedDialogs dialogs;
    TermSim::Profile p;
    // The terminal answers properly but its family is not a supported one. It is reported with its
    // version and kept out of the device list, so nothing can connect to it.
    p.version = "KOLT-1.10;";
    TSimLink sim(TSimBranch::Zdusb, p);
    TGpsConfForm form;
    form.FLanguage = 1;
    SearchTick(form);
    EXPECT_TRUE(Logged(form, "Device not supported"));
    EXPECT_TRUE(Logged(form, "Firmware version KOLT-1.10;"));
    EXPECT_TRUE(form.FDeviceList.empty());
    EXPECT_EQ(form.FCurrentDevice.DriverKind, dkNone);
}

// The profiles scripts/run can start the simulator with, as discovery meets them.
TEST(DiscoveryCases, ShippedSimulatorProfilesConnect)
{
    // The number is the version without its point, so "9.50" becomes 950 and "12.84" becomes 1284.
    const struct {
        const char* file;
        const char* version;
        uint16_t number;
    } cases[] = {
        {"demo.profile", "JUNT-12.84;", 1284},
        {"old.profile", "DURM-9.50;", 950},
        {"new.profile", "HEXL-12.84;", 1284},
    };
    // Dialogs, simulator and form are made anew in each round, so no profile meets the state of
    // the one before.
    for (const auto& c : cases) {
        TScopedDialogs dialogs;
        TermSim::Profile p;
        std::string error;
        const std::string path = std::string(ZD_TEST_SOURCE_DIR "/../../tools/termsim/") + c.file;
        // An assertion, not an expectation: with a profile that did not load, the checks below
        // would be about the defaults.
        ASSERT_TRUE(TermSim::LoadProfileFile(path, p, &error)) << error;
        TSimLink sim(TSimBranch::Zdusb, p);
        TGpsConfForm form;
        form.FLanguage = 1;
        form.CheckFirmware->SetChecked(false);
        form.UnReadBox->SetChecked(true); // the connection, not the read of a terminal without settings
        SearchTick(form);
        EXPECT_TRUE(Logged(form, QString("Device 1234567 is connected. Driver MV, firmware version %1").arg(c.version)))
            << c.file;
        EXPECT_EQ(form.FCurrentDevice.Serial, 1234567) << c.file;
        EXPECT_EQ(form.FCurrentDevice.Firmware.Number, c.number) << c.file;
    }
}

TEST(DiscoveryCases, TwoTerminalsConnectNone)
{
    TScopedDialogs dialogs;
    TSimLink::LoadDrivers();
    TermSim::Profile a, b;
    a.serial = "1111111";
    b.serial = "2222222";
    TermSim::Terminal ta(a), tb(b);
    ASSERT_TRUE(ta.Start());
    ASSERT_TRUE(tb.Start());
    // Entries have the form path=serial and are joined by colons. The paths are taken from the
    // terminals once both have started.
    qputenv("ZDUSB_PORTS", QByteArray::fromStdString(ta.SlavePath() + "=1111111:" + tb.SlavePath() + "=2222222"));
    TGpsConfForm form;
    form.FLanguage = 1;
    SearchTick(form);
    EXPECT_TRUE(Logged(form, "Device 1111111 is connected. Driver MV, firmware version JUNT-12.84;"));
    EXPECT_TRUE(Logged(form, "Device 2222222 is connected. Driver MV, firmware version JUNT-12.84;"));
    // Both terminals are listed, but with more than one to choose from the form picks none: the
    // driver kind stays dkNone and no "Use device" line appears.
    EXPECT_EQ(form.FDeviceList.size(), 2u);
    EXPECT_EQ(form.FCurrentDevice.DriverKind, dkNone);
    EXPECT_FALSE(Lines(form).join('\n').contains("Use device"));
    qunsetenv("ZDUSB_PORTS");
}

TEST(DiscoveryCases, UnstableFirmwareWarning)
{
    // Two neighbouring versions mark the border: 12.12 brings up the warning, 12.13 does not.
    for (const char* version : {"JUNT-12.12;", "JUNT-12.13;"}) {
        TScopedDialogs dialogs;
        TermSim::Profile p;
        p.version = version;
        TSimLink sim(TSimBranch::Zdusb, p);
        TGpsConfForm form;
        form.CheckFirmware->SetChecked(false);
        form.UnReadBox->SetChecked(true);
        SearchTick(form);
        EXPECT_EQ(form.FCurrentDevice.Serial, 1234567);
        const TDialogCall* call = dialogs->Last(TDialogCall::Message);
        // The pointer is tested first because there may have been no message at all, as is allowed
        // for 12.13. The warning is looked for by its Russian word; this case does not switch the
        // form to English.
        const bool warned = call && call->text.contains(QString::fromUtf8("нестабильна"));
        EXPECT_EQ(warned, std::string(version) == "JUNT-12.12;") << version;
    }
}

TEST(DiscoveryCases, ClosingDuringASearchPassEndsPromptly)
{
    TScopedDialogs dialogs;
    TSimLink sim(TSimBranch::Ftdi);
    sim.Terminal().SetSilence(true); // every probe read waits for its time-out
    // Declared outside the block so that it can still be read after the form is gone.
    QElapsedTimer t;
    {
        TGpsConfForm form;
        // The timer handler is called directly, so the pass is still running when the next lines
        // look at it.
        form.FindDevTimerTimer(form.FindDevTimer);
        ASSERT_NE(ReadVersionThread.load(), nullptr);
        // Gives the pass time to get into its reads. The clock starts after this pause, so the
        // limit covers the closing alone.
        QThread::msleep(100);
        t.start();
    } // the window is destroyed while the pass probes
    EXPECT_LT(t.elapsed(), 1500);
    // The destructor has to end the pass and clear the shared pointer; otherwise a thread could
    // outlive the form it works for.
    EXPECT_EQ(ReadVersionThread.load(), nullptr);
}

TEST(DiscoveryCases, DroppedPassStillNoticesTheLostTerminal)
{
    TScopedDialogs dialogs;
    TSimLink sim(TSimBranch::Zdusb);
    TGpsConfForm form;
    form.FLanguage = 1;
    form.UnReadBox->SetChecked(true);
    QuietDeviceWatch(form);
    // This first connection is made in real time, before the virtual clock exists, and gives the
    // form a terminal to lose.
    SearchTick(form);
    ASSERT_EQ(form.FCurrentDevice.Serial, 1234567);

    // the terminal goes; a device that never answers comes (through the D2XX
    // library, whose version read waits in virtual time)
    TermSim::Profile mute;
    mute.serial = "7777777";
    TermSim::Terminal silent(mute);
    ASSERT_TRUE(silent.Start()); // before the stop, so it cannot take the old port's name
    silent.SetSilence(true);
    sim.Unplug();
    qputenv("ZD_FAKE_FTDI_PORTS", QByteArray::fromStdString(silent.SlavePath() + "=7777777@7"));
    // From here on the mute device's time-outs pass in virtual time and do not hold up the test.
    TScopedVirtualClock time;
    form.WMDeviceChange();
    SearchTick(form);
    qunsetenv("ZD_FAKE_FTDI_PORTS");
    // The one device still present gives no answer, so the pass finds nothing to list. The loss
    // must be noticed all the same, and the old serial must not stay current.
    EXPECT_TRUE(Logged(form, "Device is disconnected"));
    EXPECT_EQ(form.FCurrentDevice.Serial, 0);
    EXPECT_TRUE(form.FDeviceList.empty());
}
