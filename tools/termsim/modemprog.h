// The terminal's pass-through programming mode for its GSM modem: it takes
// the modem image record by record in "GSMRAW" frames, echoes each frame it
// took, and tells the tool through "GSMWAIT" when the modem has the record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

struct Profile;

struct ModemProgramming {
    // How the terminal behaves (a test sets these).
    int enterAnswer = 1;       // "TELITENTER=<n>;": 1 or 2 (second modem version); 0 refuses
    bool lateOffReport = false; // the switch-off's late "WORKGSM=0,0" comes before the answer
    int dropEchoes = 0;        // the next n frames are taken but not echoed
    int busyWaits = 0;         // each record: "GSMWAIT=0" this many times before "GSMWAIT=1"
    bool waitSilent = false;   // no answer to "GSMWAIT"
    bool waitFatal = false;    // "GSMWAIT=2"
    bool silentFrames = false; // frames are neither taken nor echoed

    // What it received.
    bool active = false;
    int lastSequence = -1;              // of the last frame taken
    std::vector<int> sequences;         // every frame taken, repeats included
    std::vector<std::string> records;   // data of each record the modem has taken
    std::string current;                // the record being received
    int busyLeft = -1;                  // "GSMWAIT=0" answers left for the current record
};

// "TELITENTER;": into programming mode.
std::optional<std::string> ModemEnter(Profile& profile, std::string_view body);
// A 595-byte frame, whole (its last byte may be "$" or CR).
std::optional<std::string> ModemFrame(Profile& profile, std::string_view frame);
// "GSMWAIT": has the modem taken the record.
std::optional<std::string> ModemWait(Profile& profile, std::string_view body);
// "$PMTK104*37\r\n": the receiver's acknowledgement.
std::optional<std::string> ReceiverCommand(Profile& profile, std::string_view body);

} // namespace TermSim
