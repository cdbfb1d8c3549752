#pragma once
// A fresh main window with the quiet settings; and the same window on the
// virtual clock with a slot for a simulated terminal as its connected device.
#include "common/scopedclock.h"
#include "common/simwindow.h"
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"

#include <QString>
#include <memory>

class WindowTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
    }

    std::unique_ptr<TGpsConfForm> form;
};

// The clock turns virtual before the window is made and real again after it
// has gone.
class SimWindowTest : public WindowTest {
protected:
    void TearDown() override
    {
        terminal.Detach();
        form.reset();
    }
    // The terminal of profile attached; the window shows its serial.
    void Attach(const TermSim::Profile& p)
    {
        terminal.Attach(*form, p);
        form->SerNum->SetCaption(QString::fromStdString(p.serial));
    }

private:
    TScopedVirtualClock FClock;

protected:
    TVirtualClock& clock = FClock.Clock();
    TSimWindow terminal;
};
