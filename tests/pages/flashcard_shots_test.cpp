// Pictures of the memory-card browser with a folder listed from the simulated
// terminal's card, and of the camera page with an event list open. Only when
// a folder is named.
#include "common/shots_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class FlashCardPages : public ShotsTest<> {};

TEST_F(FlashCardPages, Screenshots)
{
    TermSim::Profile p;
    p.serial = "0250000";
    auto file = [](const char* name, size_t size) { return TermSim::CardEntry{name, false, std::string(size, 'x'), {}}; };
    p.storage.card.root.children = {
        {"PHOTO", true, {}, {file("CAM01_0001.JPG", 48213), file("CAM01_0002.JPG", 51877), file("CAM02_0001.JPG", 39990)}},
        {"LOGS", true, {}, {}},
        file("DEBUG.TXT", 1204),
        file("TRACK.BIN", 262144),
    };
    Attach(p);
    form->SD_CurrenPanel->SetCaption("\\PHOTO");
    form->Button54Click(nullptr);
    terminal.Detach();
    form->FindControl<TButton>("Eventexpand1")->Click();

    ShootPages({"TabSheet46", "TabSheet37"}, "listed");
}

} // namespace
