// Pictures of the GSM check page midway through the wizard (the modem on,
// the PIN entered, set up and registered) and of the GSM ONLINE page after
// one poll, against the simulated modem. Only when a folder is named.
#include "common/pageshot.h"
#include "common/quietlink.h"
#include "common/simlink.h"
#include "core/services/clock.h"
#include "frame/frame_fixture.h"

namespace {

class GsmChecks : public FrameTest {};

TEST_F(GsmChecks, Screenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    WriteQuietSettings();
    TVirtualClock clock;
    TClock* real = SetClock(&clock);
    TGpsConfForm form;
    form.resize(1280, 700);
    form.show();

    TermSim::Profile p;
    p.serial = "0250002";
    p.modem.script.pin = {"0624", "0624"};
    form.PIN->SetText("0624");
    form.Apn->SetText("internet");
    form.ip->SetText("203.0.113.5");
    form.port->SetText("2225");
    form.GSMCallNum->SetText("+79160000000");
    form.Edit1Change(nullptr);
    {
        TSimLink sim(TSimBranch::Zdusb, p);
        TQuietSimLink quiet(form.ExchangeLink(), sim.Terminal());
        form.SetExchangeLink(&quiet);
        form.FCurrentDevice = sim.Entry();
        form.SerNum->SetCaption("0250002");
        form.GSMOffClick(nullptr);
        form.GSMOnClick(nullptr);
        form.GSMEnterPinClick(nullptr);
        form.GSMEnterConfigClick(nullptr);
        form.GSMCheckRegisterClick(nullptr);
        form.StartStopGSMClick(nullptr);
        form.TimerGSMTimer(nullptr);
        form.TimerGSM->SetEnabled(false);
        form.CloseDevice(form.FCurrentDevice);
        form.SetExchangeLink(nullptr);
    }

    for (int language : {0, 1}) {
        language == 0 ? form.N5Click(nullptr) : form.English1Click(nullptr);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet40", "TabSheet45"})
            EXPECT_TRUE(SavePageShot(form, sheet, folder, QStringLiteral("%1_midway_%2").arg(sheet, tag))) << sheet;
    }
    SetClock(real);
}

} // namespace
