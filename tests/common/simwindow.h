#pragma once
// A simulated terminal attached to a main window as its current, connected
// device: the window talks to it through a link whose silence costs the
// project's clock only (run the test in virtual time). Detaching closes the
// device and gives the window its own link back.
#include "common/quietlink.h"
#include "common/simlink.h"
#include "core/frame/gpsconfform.h"
#include "termsim/profile.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class TSimWindow {
public:
    TSimWindow() = default;
    ~TSimWindow() { Detach(); }
    TSimWindow(const TSimWindow&) = delete;
    TSimWindow& operator=(const TSimWindow&) = delete;

    // Starts the terminal of profile and makes it form's connected device.
    void Attach(TGpsConfForm& form, const TermSim::Profile& profile, TSimBranch branch = TSimBranch::Zdusb)
    {
        Detach();
        FSim = std::make_unique<TSimLink>(branch, profile);
        MoveTo(form);
    }
    // The same running terminal, now the connected device of another window
    // (the first one's device closed and its own link given back).
    void MoveTo(TGpsConfForm& form)
    {
        if (FForm) {
            FForm->CloseDevice(FForm->FCurrentDevice);
            FForm->SetExchangeLink(nullptr);
        }
        FQuiet = std::make_unique<TQuietSimLink>(form.ExchangeLink(), FSim->Terminal());
        form.SetExchangeLink(FQuiet.get());
        form.FCurrentDevice = FSim->Entry();
        form.FConnectedSerial = form.FCurrentDevice.Serial;
        FForm = &form;
    }
    // The window's device closed and its own link back; the terminal stopped.
    void Detach()
    {
        if (FForm) {
            FForm->CloseDevice(FForm->FCurrentDevice);
            FForm->SetExchangeLink(nullptr);
            FForm = nullptr;
        }
        FQuiet.reset();
        FSim.reset();
    }
    bool Attached() const { return FSim != nullptr; }

    TSimLink& Link() { return *FSim; }
    TermSim::Terminal& Terminal() { return FSim->Terminal(); }
    const TermSim::Terminal& Terminal() const { return FSim->Terminal(); }
    // The commands the terminal received, oldest first.
    std::vector<std::string> Sent() const { return FSim->Terminal().Commands(); }

private:
    TGpsConfForm* FForm = nullptr;
    std::unique_ptr<TSimLink> FSim;
    std::unique_ptr<TQuietSimLink> FQuiet;
};

// A terminal profile of tools/termsim/profiles by its name ("read_1284_all");
// the test fails when it cannot be read.
inline TermSim::Profile LoadSimProfile(const std::string& name)
{
    TermSim::Profile p;
    std::string error;
    const std::string path = ZD_TEST_SOURCE_DIR "/../../tools/termsim/profiles/" + name + ".profile";
    EXPECT_TRUE(TermSim::LoadProfileFile(path, p, &error)) << error;
    return p;
}
