// The terminal's GSM modem: power, start-up, SIM cards with PIN and PUK,
// network registration, GPRS, one TCP socket to a server and a voice call.
// The terminal hands it the AT texts of "GSMCOMMAND=" and reports how far it
// has got ("GSMSTAGE="). Tests set the script (what the SIM cards and the
// network do); the state is what the modem has been told since power-on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

struct Profile;

enum class SimCard {
    Ready,       // no PIN asked
    PinRequired, // "+CPIN: SIM PIN" until the right PIN is entered
    PukRequired, // "+CPIN: SIM PUK"; three wrong PINs lead here too
    Absent,      // "+CME ERROR: 10"
};

// What the SIM cards and the network do.
struct ModemScript {
    std::array<SimCard, 2> sim{SimCard::PinRequired, SimCard::PinRequired};
    std::array<std::string, 2> pin{"0624", "0624"};
    int registration = 1;    // the "+CREG: 0,<n>" state once the SIM is ready (1 home, 5 roaming)
    bool gprs = true;        // "+CGATT: 1"
    std::string gprsUser;    // the context's user and password; empty user: any accepted
    std::string gprsPassword;
    bool serverAccepts = true; // "AT#SD" connects, else "NO CARRIER"
    bool callAnswers = true;   // "ATD" answers "OK", else "NO CARRIER"
    std::string address = "10.64.12.7"; // the context's address
    int signal = 20;           // 0..31, 99 not known
    bool powerRefused = false; // "WORKGSM=" answers "ERROR"
    bool silent = false;       // the modem gives no reply: the terminal answers nothing
};

struct Modem {
    ModemScript script;

    bool powered = false;
    bool started = false; // "TOGLEBUTTON" done
    int sim = 0;          // the SIM chosen at power-on
    bool echo = true;     // the modem echoes commands until "ATE0"
    bool configured = false;
    bool simReady = false;
    std::array<int, 2> pinTries{3, 3};
    bool contextActive = false;
    bool socketOpen = false;
    bool online = false; // the socket's data mode, left with "+++"
    bool calling = false;
    int highest = 0;     // highest stage since power-on
    std::vector<std::string> received; // every AT text, in order

    // The modem's reply to one AT text: echo, lines and the result code.
    std::string At(std::string_view text);
    // The stage reached now (0..10), or an error code above 10.
    int Stage() const;
};

// "WORKGSM=0;" / "WORKGSM=1,<sim>;": power off or on with a SIM.
std::optional<std::string> ModemPower(Profile& profile, std::string_view body);
// "TOGLEBUTTON;": the modem's start-up.
std::optional<std::string> ModemStart(Profile& profile, std::string_view body);
// "GSMCOMMAND=<t>,<AT text>\r;": the modem's reply after "GSMCOMMAND=".
std::optional<std::string> ModemPassThrough(Profile& profile, std::string_view body);
// "GGSMSTAGE;", "GGSMSTAGE=0,<sim>", "GGSM2STAGE;": the stage report.
std::optional<std::string> ModemStage(Profile& profile, std::string_view body);
// "DATASEND": an out-of-turn transmission.
std::optional<std::string> ModemDataSend(Profile& profile, std::string_view body);

} // namespace TermSim
