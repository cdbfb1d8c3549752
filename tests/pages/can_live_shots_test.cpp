// Pictures of the CAN J1939 and CAN extensions pages and the main CAN
// protocol-setup page while their checks run against the simulated terminal's bus. Only when a folder
// is named.
#include "common/shots_fixture.h"

namespace {

class CanLiveChecks : public ShotsTest<> {};

TEST_F(CanLiveChecks, Screenshots)
{
    TermSim::Profile p;
    p.serial = "0250000";
    p.canPolls = {{{0x18FEF100, 0x00140000, 0x00500000}, {0x0CF00400, 0x00910000, 0x20}, {0x18FEEE00, 0x2C006478, 0},
                   {0x18FEE500, 0x00001F40, 0}, {0x18FEE900, 0, 0x00002710}, {0x18FEC100, 0x00100000, 0},
                   {0x18FEF500, 0x80000064, 0x25}, {0x18FEF200, 0x00000014, 0x00330000}, {0x18FEFC17, 0x0000C800, 0},
                   {0x18FEEF00, 0x19000000, 0}, {0x18FEF700, 0, 0x01180000}, {0x0CF00300, 0x00283206, 0}}};
    Attach(p);
    // The checks go on ticking while the pictures are taken.
    form->CANConstScan->SetChecked(true);
    form->Button8Click(nullptr);
    form->Timer1Timer(nullptr);
    form->StartMainCanTestClick(nullptr);
    form->CANCustomClick(nullptr);

    // Switched as the menu does, so the labels the protocol pages repeat
    // from the J1939 page follow too; the running checks keep their captions.
    for (int language : {0, 1}) {
        language == 0 ? form->N5Click(form->N5) : form->English1Click(form->English1);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet27", "TabSheet12", "TabSheet23"})
            ShootPage(sheet, "running", QLatin1String(tag));
    }
    form->Timer1->SetEnabled(false);
    form->Timer4->SetEnabled(false);
}

} // namespace
