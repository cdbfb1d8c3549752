/*
 * Simulates a GSM modem as a state machine driven by AT texts. ModemPower resets the state,
 * ModemStart marks the modem as started, and ModemPassThrough unwraps each AT text and gives it to
 * Modem::At, which changes flags according to the script. Stage derives the progress from those
 * flags on each call instead of storing it, and only the highest stage is remembered. The usual
 * path is power, start, PIN, "AT+CFUN=1", context, socket; a step taken too early is refused or
 * has no effect.
 */
#include "termsim/modem.h"

#include "termsim/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace TermSim {

namespace {

constexpr int kErrorPuk = 0x10005;
constexpr int kErrorNoSim = 0x10003;
constexpr int kErrorUnregistered = 0x10009;

std::string Lines(std::string_view body, std::string_view result)
{
    // A body gets its own CR LF pair on both sides, so "+CREG: 0,1" with "OK" becomes "\r\n+CREG:
    // 0,1\r\n\r\nOK\r\n".
    std::string reply;
    if (!body.empty())
        reply += "\r\n" + std::string(body) + "\r\n";
    return reply + "\r\n" + std::string(result) + "\r\n";
}

std::string Ok(std::string_view body = {}) { return Lines(body, "OK"); }
std::string CmeError(int code) { return Lines({}, "+CME ERROR: " + std::to_string(code)); }

// The arguments of a command after "=", quotes removed.
std::vector<std::string> Arguments(std::string_view text)
{
    std::vector<std::string> args;
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return args;
    std::string current;
    bool quoted = false;
    // A comma inside quotes belongs to the argument. Empty arguments are kept so that positions
    // stay fixed: "=1,,3" gives "1", "" and "3".
    for (char c : text.substr(eq + 1)) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            args.push_back(current);
            current.clear();
        } else
            current += c;
    }
    args.push_back(current);
    return args;
}

// The command as the modem matches it: its name (up to "=" or "?") in upper
// case, since a modem takes command names in any case; arguments unchanged.
std::string CommandName(std::string_view text)
{
    std::string command(text);
    // Without "=" or "?" find_first_of gives npos, and min turns that into the full length, so the
    // whole text is put in upper case.
    const size_t end = std::min(command.find_first_of("=?"), command.size());
    std::transform(command.begin(), command.begin() + std::ptrdiff_t(end), command.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return command;
}

bool Registered(const Modem& m)
{
    return m.simReady && m.configured && (m.script.registration == 1 || m.script.registration == 5);
}

} // namespace

int Modem::Stage() const
{
    // The tests run from the earliest step to the latest and the first one unmet decides, so their
    // order is the order of the stages. A locked or absent SIM must be tested before the plain
    // "not ready" case, which would otherwise hide the error code behind stage 2.
    if (!powered)
        return 0;
    if (!started)
        return 1;
    const SimCard card = script.sim[size_t(sim)];
    if (!simReady && card == SimCard::PukRequired)
        return kErrorPuk;
    if (!simReady && card == SimCard::Absent)
        return kErrorNoSim;
    if (!simReady)
        return 2;
    if (!configured)
        return 3;
    if (!Registered(*this))
        return script.registration == 3 ? kErrorUnregistered : 4;
    if (!script.gprs)
        return 5;
    if (!contextActive)
        return 6;
    return socketOpen ? 8 : 7;
}

std::string Modem::At(std::string_view typed)
{
    received.emplace_back(typed);
    const std::string echoed = echo ? std::string(typed) + "\r" : std::string();
    const std::string command = CommandName(typed);
    const std::string_view text = command;
    // Stage is read when the reply is made, after the command has changed the state, so a step
    // just reached counts at once. Error codes lie above 10 and are kept out of highest.
    const auto reply = [&](const std::string& r) {
        const int stage = Stage();
        if (stage <= 10 && stage > highest)
            highest = stage;
        return echoed + r;
    };
    SimCard& card = script.sim[size_t(sim)];

    if (text == "+++") {
        // Leaves data mode only; socketOpen stays set, so the stage remains 8.
        online = false;
        return reply(Ok());
    }
    if (text == "AT")
        return reply(Ok());
    if (text == "AT+CSQ")
        return reply(Ok("+CSQ: " + std::to_string(script.signal) + ",0"));
    // Returns directly instead of through reply, so the answer to "ATE0" itself already comes
    // without an echo.
    if (text == "ATE0") {
        echo = false;
        return Ok();
    }
    if (text == "AT+CPIN?") {
        if (card == SimCard::Absent)
            return reply(CmeError(10));
        if (simReady || card == SimCard::Ready)
            return reply(Ok("+CPIN: READY"));
        return reply(Ok(card == SimCard::PukRequired ? "+CPIN: SIM PUK" : "+CPIN: SIM PIN"));
    }
    if (text.starts_with("AT+CPIN=")) {
        const std::vector<std::string> args = Arguments(text);
        if (card == SimCard::Absent)
            return reply(CmeError(10));
        if (card == SimCard::PukRequired)
            return reply(CmeError(12)); // SIM PUK required
        if (simReady || card == SimCard::Ready)
            return reply(CmeError(3)); // operation not allowed: no PIN is asked
        int& tries = pinTries[size_t(sim)];
        if (!args.empty() && args[0] == script.pin[size_t(sim)]) {
            simReady = true;
            tries = 3;
            return reply(Ok());
        }
        // Tries go 3, 2, 1, 0: the third wrong PIN locks the card but still answers 16, and the
        // next attempt gets 12. card refers into the script, which ModemPower carries over, so the
        // lock outlasts a power cycle.
        if (--tries <= 0)
            card = SimCard::PukRequired;
        return reply(CmeError(16));
    }
    if (text == "AT+CREG?") {
        // State 0 until the SIM is usable, 2 until "AT+CFUN=1" has taken effect, then the script's
        // value.
        const int state = simReady || card == SimCard::Ready ? (configured ? script.registration : 2) : 0;
        return reply(Ok("+CREG: 0," + std::to_string(state)));
    }
    if (text == "AT+CGATT?")
        return reply(Ok(std::string("+CGATT: ") + (Registered(*this) && script.gprs ? "1" : "0")));
    if (text.starts_with("AT+CGDCONT=") || text.starts_with("AT#SCFG="))
        return reply(Ok());
    if (text.starts_with("AT#SGACT=")) {
        if (contextActive)
            return reply(CmeError(553));
        if (!Registered(*this) || !script.gprs)
            return reply(CmeError(555)); // activation failed
        const std::vector<std::string> args = Arguments(text);
        // User and password are the third and fourth arguments, and are compared only when the
        // script names a user.
        if (!script.gprsUser.empty() &&
            (args.size() < 4 || args[2] != script.gprsUser || args[3] != script.gprsPassword))
            return reply(CmeError(555));
        contextActive = true;
        return reply(Ok("#SGACT: " + script.address));
    }
    if (text.starts_with("AT#SD=")) {
        if (!contextActive || !script.serverAccepts)
            return reply(Lines({}, "NO CARRIER"));
        socketOpen = true;
        online = true;
        return reply(Lines({}, "CONNECT"));
    }
    if (text.starts_with("AT#SH=")) {
        socketOpen = false;
        online = false;
        return reply(Ok());
    }
    if (text.starts_with("ATD")) {
        if (!Registered(*this) || !script.callAnswers)
            return reply(Lines({}, "NO CARRIER"));
        calling = true;
        return reply(Ok());
    }
    if (text == "AT+CFUN=1") {
        // Sent before the PIN is accepted, this answers "OK" but leaves configured false, so it
        // must be sent again afterwards. A card without a PIN becomes ready here, not at start-up.
        configured = simReady || card == SimCard::Ready;
        if (card == SimCard::Ready)
            simReady = true;
        return reply(Ok());
    }
    // Must stay after the specific commands, as the prefix matches them too.
    if (text.starts_with("AT"))
        return reply(Ok()); // the set-up commands and the rest: accepted
    return reply(Lines({}, "ERROR"));
}

std::optional<std::string> ModemPower(Profile& profile, std::string_view body)
{
    Modem& m = profile.modem;
    int on = 0, sim = 0;
    const int n = std::sscanf(std::string(body).c_str(), "WORKGSM=%d,%d", &on, &sim);
    // One number is enough: "WORKGSM=1" leaves sim at 0. A refusal returns before the reset, so
    // the old state stays.
    if (n < 1 || m.script.powerRefused)
        return std::string("ERROR;");
    // Every switch, on or off, starts from a fresh Modem; only the script and the log of received
    // texts survive.
    Modem fresh;
    fresh.script = m.script;
    fresh.received = std::move(m.received);
    m = std::move(fresh);
    if (on) {
        m.powered = true;
        m.sim = sim == 1 ? 1 : 0;
        m.highest = 1;
        return "WORKGSM=1," + std::to_string(m.sim) + ";";
    }
    return std::string("WORKGSM=0;");
}

std::optional<std::string> ModemStart(Profile& profile, std::string_view)
{
    Modem& m = profile.modem;
    if (!m.powered)
        return std::string("TOGLEBUTTON=ERROR;");
    m.started = true;
    if (m.highest < 2)
        m.highest = 2;
    return std::string("TOGLEBUTTON=OK;");
}

std::optional<std::string> ModemPassThrough(Profile& profile, std::string_view body)
{
    Modem& m = profile.modem;
    // "GSMCOMMAND=<t>,<text>" and the end the tool gave it: CR or CR LF, ";".
    const size_t comma = body.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    std::string_view text = body.substr(comma + 1);
    // The ";" is the last character and has to go first, or the CR and LF before it would not be
    // found.
    if (text.ends_with(";"))
        text.remove_suffix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    // A modem that is off or silent never sees the text: it is not logged in received and changes
    // nothing.
    if (!m.powered || !m.started || m.script.silent)
        return std::string("GSMCOMMAND=;"); // the modem said nothing
    return "GSMCOMMAND=" + m.At(text) + ";";
}

std::optional<std::string> ModemStage(Profile& profile, std::string_view body)
{
    const Modem& m = profile.modem;
    const int stage = m.Stage();
    // An error code replaces the highest stage. Otherwise the peak stays: after a socket on SIM 0
    // is closed, the report starts "GSMSTAGE=8,0,7".
    const int top = stage > 10 ? stage : std::max(m.highest, stage);
    const int signal = m.powered && m.started ? m.script.signal : 99;
    const bool second = body.starts_with("GGSM2STAGE");
    char line[96];
    std::snprintf(line, sizeof line, "%s=%d,%d,%d,%d,99;", second ? "GSM2STAGE" : "GSMSTAGE", top, m.sim, stage,
                  signal);
    return std::string(line);
}

std::optional<std::string> ModemDataSend(Profile& profile, std::string_view)
{
    // The upper bound is needed because the SIM and registration error codes are also above 7.
    return std::string(profile.modem.Stage() >= 7 && profile.modem.Stage() <= 10 ? "DATASEND=1;" : "DATASEND=0;");
}

} // namespace TermSim
