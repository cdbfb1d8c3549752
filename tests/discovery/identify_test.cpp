// The terminal found on USB fits the window to itself: its firmware and model
// decide the pages from the moment it is connected.
#include "common/quietwatch.h"
#include "common/searchtick.h"
#include "common/simlink.h"
#include "core/discovery/finddevice_form.h"
#include "core/frame/gpsconfform.h"
#include "vcl/dialogs_fake.h"
#include "vcl/vcl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Runs two simulated terminals through one form, one after the other, and checks that pages,
// captions and RS232 choices follow the one connected. Each SearchTick must settle
// FConnectedSerial first, which is why the serial is asserted before the pages. PageShown finds a
// page by its translated caption and treats one that isn't found as hidden; the three captions
// expected hidden for the first terminal are expected visible for the second, which shows they do
// exist.
bool PageShown(const TGpsConfForm& f, const char* caption)
{
    const TTabSheet* page = f.FindPage(f.TranslateText(QString::fromUtf8(caption)));
    return page && page->TabVisible() && page->Enabled();
}

TermSim::Profile Terminal(const char* version, const char* serial = "1234567")
{
    TermSim::Profile p;
    p.version = version;
    p.serial = serial;
    return p;
}

} // namespace

TEST(Identify, OldAndNewTerminalsOneAfterTheOther)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    form.UnReadBox->SetChecked(true); // identity and board data: terminals without settings
    QuietDeviceWatch(form);
    {
        TSimLink sim(TSimBranch::Zdusb, Terminal("DURM-9.50;"));
        SearchTick(form);
        ASSERT_EQ(form.FConnectedSerial, 1234567);
        // The number is the version without its dot: 9.50 gives 950, and 12.84 further down gives
        // 1284.
        EXPECT_EQ(form.FFirmwareNumber, 950);
        EXPECT_EQ(form.Panel16->Caption(), QStringLiteral("Ver. DURM-9.50;"));
        EXPECT_EQ(form.PanelFirmware->Caption(), QStringLiteral("DURM-9.50;"));
        EXPECT_FALSE(PageShown(form, "Приоритеты в роуминге"));
        EXPECT_FALSE(PageShown(form, "RS232"));
        EXPECT_FALSE(PageShown(form, "Тахограф"));
        EXPECT_TRUE(PageShown(form, "ГЛОНАСС")) << "the model has its own receiver";
        EXPECT_EQ(form.RS232MODE->Items().Count(), 3);
        sim.Unplug();
        // The tick after this call must bring the serial back to 0. The end of the block then
        // destroys the first link before the second one is created on the same branch.
        form.WMDeviceChange();
        SearchTick(form);
        ASSERT_EQ(form.FConnectedSerial, 0);
    }
    TSimLink sim(TSimBranch::Zdusb, Terminal("HEXL-12.84;", "1234568"));
    form.WMDeviceChange(); // plugged in
    SearchTick(form);
    ASSERT_EQ(form.FConnectedSerial, 1234568);
    EXPECT_EQ(form.FFirmwareNumber, 1284);
    EXPECT_TRUE(form.FModelHexlJunt);
    EXPECT_TRUE(PageShown(form, "Приоритеты в роуминге"));
    EXPECT_TRUE(PageShown(form, "RS232"));
    EXPECT_TRUE(PageShown(form, "Тахограф"));
    EXPECT_EQ(form.RS232MODE->Items().Count(), 10);
}
