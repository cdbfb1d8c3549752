// What one simulated terminal is: identity, protection, configuration lock and
// settings. A profile file names them as "key=value" lines:
//
//   serial=1234567          decimal text, leading zeros kept
//   version=JUNT-12.84;     the answer to the version query, without line end
//   hardware=E0004C5F       hardware word, hexadecimal
//   protection=0            level 0-3
//   password=00000000       the terminal's 8-character password
//   lockmask=00000000       configuration lock mask, hexadecimal
//   hideversion=0           1: no answer to the version query
//   modemerror=0            1: "ERROR;" to the modem identity queries and the
//                           accelerometer recalibration
//   imei=356938035643809    the answer to "GIMEI$" (firmware 9.70 on asks it)
//   loader=ZDBL-2.07        the answer to "GLOADER$" (firmware 10.32 on)
//   zqc=seed.zqc            settings seed; relative to the profile's folder
//   onewire=28AB01020304059C the ROM code on the 1-Wire line, 16 hexadecimal
//                           digits; empty: nothing connected
//   onewireanswer=normal    normal, long, short or error (see OneWireAnswer)
//   canscript=bus.can       the CAN bus the terminal hears (see LoadCanScript);
//                           relative to the profile's folder
//   canvin=...              the identities the bus answers "GVIN;" and
//   cancin=...              "GCIN;" with
//   legacy=configured       old-protocol settings: "configured" seeds a set
//                           of values (see SeedLegacySettings), "empty"
//                           leaves every setting unset
//
// Blank lines and lines beginning with "#" are ignored.
#pragma once

#include "termsim/livesensors.h"
#include "termsim/livevehicle.h"
#include "termsim/modem.h"
#include "termsim/modemprog.h"
#include "termsim/iobench.h"
#include "termsim/settings_store.h"
#include "termsim/storage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TermSim {

// The erase of the track memory as the terminal plays it: one byte per
// erased sector, numbered from firstSector, then the end byte 31.
struct EraseScript {
    int sectors = 4;
    int firstSector = 0;
    int gapMs = 20;      // pause before each byte
    int stallAfter = -1; // n >= 0: fall silent after n sector bytes
    bool endByte = true; // false: the sectors come, the end byte never does
};

// Bytes the terminal sends after its answer, each after its own pause.
struct TimedBytes {
    int pauseMs = 0;
    std::string bytes;
};

// How the terminal answers "G1WIRE$".
enum class OneWireAnswer {
    Normal, // "1WIRE=", the ROM code, ":true;"; nothing connected: ":false;"
    Long,   // the normal answer followed by a line end and more text
    Short,  // the normal answer without its last byte
    Error,  // a 20-byte answer that is not a 1-Wire record
};

// One frame of the CAN bus: identifier (0 = empty slot) and the two data words.
struct CanFrame {
    uint32_t id = 0;
    uint32_t a = 0;
    uint32_t b = 0;
};

struct Profile {
    std::string serial = "1234567";
    std::string version = "JUNT-12.84;";
    uint32_t hardware = 0;
    int protectionLevel = 0;
    std::string password = "00000000";
    uint32_t lockMask = 0;
    std::string lockCode; // the code of the latest "EELOCK=" (lifts it again)
    bool refuseLock = false; // answer "EELOCK=" with a garbled echo and keep the mask
    // Setters honour the protection: level 2 refuses every setting, level 1
    // and lock bit 1 the server's (the answer is the record kept).
    bool enforceProtection = false;
    std::string installer; // who set the protection (four-field command)
    EraseScript erase;
    // A protected terminal may keep its version to itself; discovery then
    // learns only its protection.
    bool hideVersion = false;
    // The satellite modem or the accelerometer does not answer the terminal:
    // their queries and commands get an error line.
    bool modemError = false;
    SettingsStore settings;
    // The raw 8-byte ROM code of the device on the 1-Wire line; empty: none.
    std::string oneWireRom;
    OneWireAnswer oneWireAnswer = OneWireAnswer::Normal;
    // Set by a right "ENTERSPASSWORD=" for this connection: kept across the
    // tool's reopenings, as the terminal keeps it until it is unplugged.
    bool unlocked = false;
    // The old per-parameter protocol (firmware below 50): the raw answer to
    // each query, by its command without "$" ("GSM_GET_PIN"); the setters
    // update them. A query without an entry answers "not set".
    std::map<std::string, std::string> legacy;
    // Filled by a command whose answer takes time (the erase); the terminal
    // plays it after the answer and empties it.
    std::vector<TimedBytes> pendingOutput;
    // The CAN bus: the frames each "CANTEST" answer reports in turn, one list
    // of up to 15 a poll, then again from the first; empty: a silent bus.
    std::vector<std::vector<CanFrame>> canPolls;
    size_t canPoll = 0;
    std::string canVin;
    std::string canCin;
    // Tachograph, passenger counters, fuel dispensers.
    VehicleSide vehicle;
    // The modem's programming mode.
    ModemProgramming modemProgramming;
    // Wi-Fi, RS-485 fuel-level, Bluetooth and 1-Wire sensors.
    LiveSensors sensors;
    // Flash, memory card and cameras.
    Storage storage;
    // The GSM modem behind "WORKGSM=", "TOGLEBUTTON" and "GSMCOMMAND=".
    Modem modem;
    // Inputs, outputs, fix, clock and accelerometer of the bench tests.
    IoBench bench;
};

// Reads a CAN script: one frame a line, "<id> <A> <B>" in hexadecimal; a line
// "--" ends one poll's frames; blank lines and "#" lines are ignored.
bool LoadCanScript(const std::string& path, Profile& profile, std::string* error);

// The firmware number of the version text (major x 100 + minor, in 16 bits as
// the tool takes it), 0 when the text holds none.
int FirmwareNumber(const Profile& profile);

// Applies one "key=value" setting (the keys of the file above) to the profile;
// false with a reason in error for an unknown key or a bad value. A "zqc"
// path is taken relative to baseDir when it is not absolute.
bool ApplyProfileSetting(Profile& profile, const std::string& key, const std::string& value,
                         const std::string& baseDir, std::string* error,
                         std::vector<std::string>* problems = nullptr);

// Fills the old-protocol answers with a configured terminal's settings.
void SeedLegacySettings(Profile& profile);

// Reads a profile file. Bad lines fail the load with the line number in error;
// lines of the .zqc seed that are not records only add to problems.
bool LoadProfileFile(const std::string& path, Profile& profile, std::string* error,
                     std::vector<std::string>* problems = nullptr);

} // namespace TermSim
