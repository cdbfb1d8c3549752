// One search pass against simulated terminals: listing, merging with the known
// list, and the probe of each new terminal.
#include "common/scopedclock.h"
#include "common/simlink.h"
#include "core/discovery/finddevice_form.h"
#include "core/frame/gpsconfform.h"
#include "vcl/dialogs_fake.h"
#include "vcl/stdctrls.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Runs single search passes on their own thread against simulated terminals and checks the result
// code, the new entries, the known list and the history text. RunPass waits in 5 ms slices and
// pumps events between them, because the pass's log lines reach the form through the event loop.
// The pass works on the form's own FDeviceList, so a later pass sees what the test put there,
// while new entries stay in the returned object until the test copies them over.
std::unique_ptr<TReadVersion> RunPass(TGpsConfForm& form)
{
    auto pass = std::make_unique<TReadVersion>(&form, &form.FDeviceList, &form.DeviceListLock, form.FConnectedSerial);
    pass->start();
    while (!pass->wait(5))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents(); // the last log lines
    return pass;
}

QString Log(TGpsConfForm& form)
{
    return form.HistoryMemo->Lines().Text();
}

// Holds no state of its own: each test builds its simulator and form, and the parameter picks the
// driver branch the terminal appears on.
class SearchPass : public ::testing::TestWithParam<TSimBranch> {};

} // namespace

TEST_P(SearchPass, IdentifiesANewTerminal)
{
    TScopedDialogs dialogs;
    TSimLink sim(GetParam());
    TGpsConfForm form;
    auto pass = RunPass(form);
    EXPECT_EQ(pass->FResult, 0);
    ASSERT_EQ(pass->FNewDevices.size(), 1u);
    const TDevEntry& e = *pass->FNewDevices[0];
    EXPECT_EQ(e.Serial, 1234567);
    EXPECT_EQ(e.DriverKind, GetParam() == TSimBranch::Ftdi ? dkFtdi : dkZdusb);
    EXPECT_EQ(e.Firmware.VersionToString(), "JUNT-12.84;");
    EXPECT_EQ(e.FtHandle, nullptr); // closed again after the probe
    EXPECT_EQ(e.ZdusbHandle, 0);
    EXPECT_TRUE(Log(form).contains("1234567"));
    EXPECT_EQ(dialogs->Calls.size(), 0);

    // a terminal the list already holds is not probed again, and is not missing
    form.FDeviceList.push_back(std::make_unique<TDevEntry>(e));
    // With the log cleared, it holds just what the second pass sends, so an empty list proves that
    // the known terminal was skipped.
    sim.Terminal().ClearLog();
    pass = RunPass(form);
    EXPECT_TRUE(pass->FNewDevices.empty());
    EXPECT_FALSE(form.FDeviceList[0]->Missing);
    EXPECT_TRUE(sim.Terminal().Commands().empty());

    // unplugged: the known entry is marked missing
    sim.Unplug();
    // The pass raises a flag and leaves the entry in the list, so index 0 can still be read
    // afterwards.
    pass = RunPass(form);
    EXPECT_TRUE(form.FDeviceList[0]->Missing);
}

TEST_P(SearchPass, ProtectedTerminalBecomesLock)
{
    TScopedDialogs dialogs;
    TermSim::Profile p;
    // A hidden version doesn't fail the pass: the terminal is still reported, with LOCK as its
    // family and question marks as its version text.
    p.hideVersion = true;
    p.protectionLevel = 2;
    p.password = "Ab12Cd34";
    TSimLink sim(GetParam(), p);
    TGpsConfForm form;
    auto pass = RunPass(form);
    EXPECT_EQ(pass->FResult, 0);
    ASSERT_EQ(pass->FNewDevices.size(), 1u);
    EXPECT_EQ(pass->FNewDevices[0]->Firmware.Family, "LOCK");
    EXPECT_EQ(pass->FNewDevices[0]->Firmware.VersionToString(), "?????");
    EXPECT_TRUE(Log(form).contains(QString::fromUtf8("На приборе установлена защита")));
    // The password set in the profile must not turn up in the history.
    EXPECT_FALSE(Log(form).contains("Ab12Cd34"));
}

TEST_P(SearchPass, SilentTerminalDropsThePass)
{
    TScopedDialogs dialogs;
    TScopedVirtualClock time; // the version read's 2 s wait costs nothing
    TSimLink sim(GetParam());
    sim.Terminal().SetSilence(true);
    TGpsConfForm form;
    auto pass = RunPass(form);
    EXPECT_EQ(pass->FResult, 8);
    // On the FTDI branch the virtual clock must have moved by at least 2 * 2000 = 4000 ms. On the
    // other branch the bound is 0, so no wait is demanded there.
    EXPECT_GE(time.Clock().NowMs(), GetParam() == TSimBranch::Ftdi ? 2 * 2000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Branches, SearchPass, ::testing::Values(TSimBranch::Zdusb, TSimBranch::Ftdi),
                         [](const auto& info) { return std::string(BranchName(info.param)); });

TEST(SearchProbe, MemoryRepairOnlyForItsSerialRange)
{
    // a terminal that answers the test command but neither version nor protection
    for (const char* serial : {"20000", "1234567"}) {
        SCOPED_TRACE(serial);
        TScopedDialogs dialogs;
        TScopedVirtualClock time; // the version reads' waits cost nothing
        TermSim::Profile p;
        p.serial = serial;
        p.hideVersion = true;
        TSimLink sim(TSimBranch::Ftdi, p);
        // Hiding the version leaves the protection query answered; this override blanks that reply
        // as well.
        sim.Terminal().SetOverride("GSM_GET_SPASSWORD$", "");
        TGpsConfForm form;
        form.FConnectedSerial = 15000; // a connected terminal in the range must not decide for the probed one
        auto pass = RunPass(form);
        // A pass that judged by FConnectedSerial would see 15000 in both rounds and repair 1234567
        // too, which the checks below would catch.
        const bool repairable = std::string(serial) == "20000";
        bool repairSent = false;
        for (const auto& c : sim.Terminal().Commands())
            repairSent = repairSent || c == "ERS_MNT_QWA_LIK_VUF$";
        EXPECT_EQ(repairSent, repairable);
        EXPECT_EQ(dialogs->Calls.size(), repairable ? 1 : 0);
        if (repairable) {
            EXPECT_TRUE(dialogs->Calls[0].text.contains(QString::fromUtf8("Сбой памяти")));
        }
    }
}

TEST(SearchListing, OnlyZendorAdaptersOfFtdi)
{
    TScopedDialogs dialogs;
    TSimLink::LoadDrivers();
    TermSim::Terminal a, b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    // Entries are separated by colons and read path=serial@location, with an optional description
    // after a comma. The first entry gets the default description, the second its own, and just
    // the first may be reported.
    qputenv("ZD_FAKE_FTDI_PORTS", QByteArray::fromStdString(a.SlavePath() + "=1111111@1:" + b.SlavePath() +
                                                            "=2222222@2,Other adapter"));
    // Unset, so that no port named for the other driver can add to the result.
    qunsetenv("ZDUSB_PORTS");
    TGpsConfForm form;
    auto pass = RunPass(form);
    ASSERT_EQ(pass->FNewDevices.size(), 1u);
    EXPECT_EQ(pass->FNewDevices[0]->Serial, 1111111);
    EXPECT_EQ(pass->FNewDevices[0]->LocationId, 1u);
    // The environment belongs to the whole process; left set, the variable would offer these ports
    // to later tests.
    qunsetenv("ZD_FAKE_FTDI_PORTS");
}
