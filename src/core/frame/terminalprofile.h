// What the connected terminal is, as far as the window's rules care: every
// page, control, read query, write block and save entry that depends on the
// terminal asks this one value, through small gates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct TTerminalProfile {
    // Firmware number: major x 10 + minor, x 10 once more when the minor
    // number has two digits (11.45 is 1145, 7.3 is 73); 9999 until known.
    int32_t FirmwareNumber = 9999;
    // Model tag of the version text ("JUNT"); empty until known.
    std::string ModelTag;
    // 1 when the terminal has an internal GLONASS receiver (model tag, then
    // the hardware word).
    int InternalGlonass = 0;
    bool ModelHexlJunt = false;
    // Optional hardware counts only when its bit of HardwareMask is set.
    bool HardwareGated = false;
    // The terminal's "HARDWARE=%X;" word; 0 until a terminal was read.
    uint32_t HardwareMask = 0;
    // Hardware variants told apart by the serial number.
    bool SerialRangeA = false;
    bool SerialRangeB = false;
    // Configuration lock mask of the terminal; filled by the read.
    uint32_t LockMask = 0;
    // Protection level the terminal reported; -1 until asked.
    int ProtectionLevel = -1;
    // How the settings are written (0 to the terminal, 1 to the server's
    // command queue); chosen by the writer.
    int WriteMode = 0;

    // Serial-range flags of a terminal's serial number.
    void SetSerial(int32_t serial);
};

// A version text taken apart: "JUNT-12.84;" is tag JUNT, 12, 84.
struct TVersionIdentity {
    std::string ModelTag;
    int Major = 0;
    int Minor = 0;
};

// Reads a version text with the model tags the tool knows, tried in a fixed
// order; what follows the minor number is not examined. False (and nothing
// written) when no tag is followed by two numbers.
bool ParseVersionIdentity(const std::string& text, TVersionIdentity& identity);
int32_t FirmwareNumberOf(int major, int minor);
// Firmware number and model flags of a terminal's version answer (the
// hardware word and the serial ranges stay as they are): only DURM counts as
// a model with its own receiver here.
void ApplyVersionIdentity(const TVersionIdentity& identity, TTerminalProfile& profile);

// A condition on the profile. Gates combine with &&, || and !.
class TGate {
public:
    using TTest = std::function<bool(const TTerminalProfile&)>;
    explicit TGate(TTest test) : FTest(std::move(test)) {}
    bool operator()(const TTerminalProfile& p) const { return FTest(p); }
    friend TGate operator&&(TGate a, TGate b);
    friend TGate operator||(TGate a, TGate b);
    friend TGate operator!(TGate a);

private:
    TTest FTest;
};

TGate Always();
// FW >= a.
TGate Fw(int32_t a);
// FW < b.
TGate FwBelow(int32_t b);
// a <= FW < b.
TGate FwIn(int32_t a, int32_t b);
// a <= FW < 1100 or FW >= c: the 10.x line got a feature from 10.(a - 1000),
// the 11.x and later lines from c.
TGate FwLines(int32_t a, int32_t c);
// Bit n of the hardware word set.
TGate Hw(int bit);
TGate HardwareGated();
TGate SerialRangeA();
TGate SerialRangeB();
