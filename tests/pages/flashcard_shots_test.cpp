// Pictures of the memory-card browser with a folder listed from the simulated
// terminal's card, and of the camera page with an event list open. Only when
// a folder is named.
#include "common/pageshot.h"
#include "common/quietlink.h"
#include "common/simlink.h"
#include "core/services/clock.h"
#include "frame/frame_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class FlashCardPages : public FrameTest {};

TEST_F(FlashCardPages, Screenshots)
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
    p.serial = "0250000";
    auto file = [](const char* name, size_t size) { return TermSim::CardEntry{name, false, std::string(size, 'x'), {}}; };
    p.storage.card.root.children = {
        {"PHOTO", true, {}, {file("CAM01_0001.JPG", 48213), file("CAM01_0002.JPG", 51877), file("CAM02_0001.JPG", 39990)}},
        {"LOGS", true, {}, {}},
        file("DEBUG.TXT", 1204),
        file("TRACK.BIN", 262144),
    };
    {
        TSimLink sim(TSimBranch::Zdusb, p);
        TQuietSimLink quiet(form.ExchangeLink(), sim.Terminal());
        form.SetExchangeLink(&quiet);
        form.FCurrentDevice = sim.Entry();
        form.SerNum->SetCaption("0250000");
        form.SD_CurrenPanel->SetCaption("\\PHOTO");
        form.Button54Click(nullptr);
        form.CloseDevice(form.FCurrentDevice);
        form.SetExchangeLink(nullptr);
    }
    form.FindControl<TButton>("Eventexpand1")->Click();

    for (int language : {0, 1}) {
        language == 0 ? form.N5Click(nullptr) : form.English1Click(nullptr);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet46", "TabSheet37"})
            EXPECT_TRUE(SavePageShot(form, sheet, folder, QStringLiteral("%1_listed_%2").arg(sheet, tag))) << sheet;
    }
    SetClock(real);
}

} // namespace
