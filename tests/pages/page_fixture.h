#pragma once
// What the tests of the composer pages share: a fresh window in the Russian
// process locale with English log lines, a simulated terminal attached to a
// window as its current device with time in virtual time, and whether the
// decoder already puts a key onto the controls.
#include "common/russianlocale.h"
#include "common/scopedclock.h"
#include "common/simwindow.h"
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "vcl/stdctrls.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// True when the decoder's row for key (with its "=") has its apply.
inline bool DecoderKeyBuilt(const char* key)
{
    for (const TDecoderKey& row : DecoderKeys())
        if (std::strcmp(row.Key, key) == 0)
            return row.Apply != nullptr;
    return false;
}

// A terminal on the maker's branch as the window's current device, for the
// life of the object; a silent terminal's reads spend virtual time only.
class TPageTerminal {
public:
    TPageTerminal(TGpsConfForm& form, TermSim::Profile profile) : FForm(form)
    {
        profile.serial = "0250000"; // the short answer budget
        FSim.Attach(form, profile);
    }
    ~TPageTerminal()
    {
        FSim.Detach();
        FForm.FCurrentDevice = TDevEntry();
    }
    TPageTerminal(const TPageTerminal&) = delete;
    TPageTerminal& operator=(const TPageTerminal&) = delete;

    TermSim::Terminal& Sim() { return FSim.Terminal(); }
    std::vector<std::string> Sent() const { return FSim.Sent(); }

private:
    TGpsConfForm& FForm;
    TScopedVirtualClock FClock;
    TSimWindow FSim;
};

inline QString LogOf(const TGpsConfForm& form)
{
    return const_cast<TGpsConfForm&>(form).HistoryMemo->Lines().Text();
}

class ComposerPageTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = NewWindow();
    }
    static std::unique_ptr<TGpsConfForm> NewWindow()
    {
        auto f = std::make_unique<TGpsConfForm>();
        f->FLanguage = 1;
        return f;
    }

    TScopedRussianLocale russian;
    std::unique_ptr<TGpsConfForm> form;
};
