// Pictures of the input and output test and the accelerometer page while
// their checks run against the simulated terminal. Only when a folder is
// named.
#include "common/shots_fixture.h"
#include "diag_fixture.h"

namespace {

// The form stays in one piece across the languages: the checks start in the first pass, keep
// running through the next, and stop only after the last picture.
class IoLiveShots : public ShotsTest<DiagTest> {};

TEST_F(IoLiveShots, Screenshots)
{
    TermSim::Profile p;
    p.serial = "0250006";
    p.bench.power = 400;
    p.bench.ain1 = 512;
    p.bench.ain2 = 300;
    p.bench.reserve = 420;
    p.bench.inputs = {1, 0, 1, 0, 0, 1, 0, 0};
    p.bench.counterSteps = {10, 0, 5, 0, 20, 0, 0, 40};
    p.bench.tickStep = 200;
    p.bench.engineSpeed100 = 152000;
    p.bench.accelSamples = {{12, -40, 70}};
    Attach(p);
    form->FFirmwareNumber = 1284;

    InEachLanguage([&](const QString& tag) {
        form->PageControl1->setCurrentWidget(form->TabSheet39);
        form->OutBox->SetChecked(true);
        // ProgramClick toggles the test, so an unguarded click in the second language would stop
        // it.
        if (!form->WorkBox->Checked())
            form->ProgramClick(nullptr);
        // Ten ticks give two frequency ticks, after the 5th and the 10th. The first only takes the
        // counts; the second has five steps of 200 ticks to divide by.
        for (int i = 0; i < 10; ++i) {
            form->ButtonWorkClick(nullptr);
            if (i % 5 == 4)
                form->Timer8Timer(nullptr);
        }
        ShootPage("TabSheet39", "running", tag);

        form->PageControl1->setCurrentWidget(form->TabSheet42);
        if (!form->TimerAccel->Enabled())
            form->ButtonStartAxelClick(nullptr);
        form->TimerAccelTimer(nullptr);
        ShootPage("TabSheet42", "running", tag);
    });
    form->WorkBox->SetChecked(false);
    if (form->TimerAccel->Enabled())
        form->ButtonStartAxelClick(nullptr);
}

} // namespace
