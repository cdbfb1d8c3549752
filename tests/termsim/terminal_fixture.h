// A simulated terminal started for one test, and the tool's side opened on it.
#pragma once

#include "pty_client.h"
#include "termsim/terminal.h"

#include <gtest/gtest.h>

#include <memory>

class SimulatedTerminal : public ::testing::Test {
protected:
    void Start(TermSim::Profile profile = {})
    {
        FTerminal = std::make_unique<TermSim::Terminal>(std::move(profile));
        std::string error;
        ASSERT_TRUE(FTerminal->Start(&error)) << error;
        FClient = std::make_unique<PtyClient>(FTerminal->SlavePath());
        ASSERT_TRUE(FClient->IsOpen()) << FTerminal->SlavePath();
    }

    // Sends one command and returns what came back once the terminal has dealt
    // with it; expected is how many bytes to wait for at most.
    std::string Exchange(const std::string& command, size_t expected = 0)
    {
        const size_t before = FTerminal->HandledCount();
        FClient->Write(command);
        EXPECT_TRUE(FTerminal->WaitHandled(before + 1, 5000)) << "command not taken";
        return FClient->Read(expected);
    }

    TermSim::Terminal& Sim() { return *FTerminal; }
    PtyClient& Client() { return *FClient; }

private:
    std::unique_ptr<TermSim::Terminal> FTerminal;
    std::unique_ptr<PtyClient> FClient;
};
