#pragma once
// A simulated terminal attached to the tool through one of the two driver
// libraries, loaded as the program loads them: the maker's library finds the
// simulator through ZDUSB_PORTS, the fake D2XX library through
// ZD_FAKE_FTDI_PORTS.
#include "core/services/devrecords.h"
#include "termsim/terminal.h"

#include <memory>
#include <string>

enum class TSimBranch { Zdusb, Ftdi };
const char* BranchName(TSimBranch branch);

class TSimLink {
public:
    explicit TSimLink(TSimBranch branch, TermSim::Profile profile = {});
    ~TSimLink();

    TermSim::Terminal& Terminal() { return *FTerminal; }
    // Stops the simulator as an unplug does: waits (at most a second) until
    // its port is gone, as the system removes a pseudo-terminal's node a
    // moment after its last close, and takes the port off the libraries' lists.
    void Unplug();
    // The entry by which the tool reaches the simulator (closed).
    TDevEntry Entry() const;
    TSimBranch Branch() const { return FBranch; }
    // Loads both driver libraries into the program-wide bindings (once).
    static void LoadDrivers();

private:
    TSimBranch FBranch;
    std::unique_ptr<TermSim::Terminal> FTerminal;
    int32_t FSerial;
};
