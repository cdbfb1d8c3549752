// Pictures of the GSM check page midway through the wizard (the modem on,
// the PIN entered, set up and registered) and of the GSM ONLINE page after
// one poll, against the simulated modem. Only when a folder is named.
#include "common/shots_fixture.h"

namespace {

class GsmChecks : public ShotsTest<> {};

TEST_F(GsmChecks, Screenshots)
{
    TermSim::Profile p;
    p.serial = "0250002";
    p.modem.script.pin = {"0624", "0624"};
    form->PIN->SetText("0624");
    form->Apn->SetText("internet");
    form->ip->SetText("203.0.113.5");
    form->port->SetText("2225");
    form->GSMCallNum->SetText("+79160000000");
    form->Edit1Change(nullptr);
    Attach(p);
    form->GSMOffClick(nullptr);
    form->GSMOnClick(nullptr);
    form->GSMEnterPinClick(nullptr);
    form->GSMEnterConfigClick(nullptr);
    form->GSMCheckRegisterClick(nullptr);
    form->StartStopGSMClick(nullptr);
    form->TimerGSMTimer(nullptr);
    form->TimerGSM->SetEnabled(false);
    terminal.Detach();

    ShootPages({"TabSheet40", "TabSheet45"}, "midway");
}

} // namespace
