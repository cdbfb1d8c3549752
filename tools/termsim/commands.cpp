#include "termsim/commands.h"

#include "termsim/framing.h"
#include "termsim/legacy.h"
#include "termsim/iobench.h"
#include "termsim/livecan.h"
#include "termsim/livevehicle.h"
#include "termsim/storage.h"
#include "termsim/modem.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <span>

namespace TermSim {

namespace {

std::string Record(std::string_view key, std::string_view value)
{
    std::string out(key);
    out += '=';
    out += value;
    out += ';';
    return out;
}

std::string HexRecord(std::string_view key, uint32_t value)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", value);
    return Record(key, hex);
}

std::optional<std::string> StoredRecord(const Profile& profile, std::string_view key)
{
    const auto value = profile.settings.Get(key);
    if (!value)
        return std::nullopt;
    return Record(key, *value);
}

// --- identity and discovery ------------------------------------------------------

std::optional<std::string> ReadVersion(Profile& profile, std::string_view)
{
    if (profile.hideVersion)
        return std::nullopt;
    return profile.version + std::string(kLineEnd);
}

// Level digit and the 8-character password, exactly 9 bytes: the tool reads
// 9 and no more.
std::optional<std::string> ProtectionQuery(Profile& profile, std::string_view)
{
    std::string password = profile.password.substr(0, 8);
    password.resize(8, '0');
    return std::to_string(profile.protectionLevel) + password;
}

std::optional<std::string> MemoryRepair(Profile&, std::string_view)
{
    return std::string("CLEARED;");
}

// --- old per-parameter protocol -----------------------------------------------------

// "SUPERPASSWORD=0;" for an unprotected terminal, else the level and who set
// it: "SUPERPASSWORD=<level>,<installer>;" (no installer: "SUPERPASSWORD=<level>;").
std::optional<std::string> ProtectionState(Profile& profile, std::string_view)
{
    if (ToolFirmwareNumber(profile) < 724)
        return std::nullopt;
    std::string answer = "SUPERPASSWORD=" + std::to_string(profile.protectionLevel);
    if (profile.protectionLevel != 0 && !profile.installer.empty())
        answer += "," + profile.installer;
    return answer + ";";
}

// "ENTERSPASSWORD=<password>;": the terminal's own password lifts the
// protection for this connection ("ENTERTRUE;"); any other is refused.
std::optional<std::string> EnterPassword(Profile& profile, std::string_view body)
{
    std::string_view password = body.substr(std::string_view("ENTERSPASSWORD=").size());
    if (!password.empty() && password.back() == ';')
        password.remove_suffix(1);
    if (password != profile.password)
        return std::string("ENTERFALSE;");
    profile.unlocked = true;
    return std::string("ENTERTRUE;");
}

// "GSM_SET_SPASSWORD,<level><8 characters>"; the fixed clearing password comes
// the same way with level 0.
std::optional<std::string> SetProtection(Profile& profile, std::string_view body)
{
    const std::string_view args = body.substr(body.find(',') + 1);
    if (args.size() != 9 || args[0] < '0' || args[0] > '3')
        return std::nullopt;
    profile.protectionLevel = args[0] - '0';
    profile.password = std::string(args.substr(1));
    return std::string("SET_OK");
}

std::string Echo(std::string_view body);

// --- protection from firmware 720 on ----------------------------------------------------

// "SUPERPASSWORD=<level>,<password>;" and, from firmware 1020, the four-field
// "SUPERPASSWORD=<level>,<password>:<third>:<installer>;". An unprotected
// terminal, or one given its own password, takes the level and password and
// echoes the command; any other is refused with the level it keeps. Older
// firmware does not know the command.
std::optional<std::string> SuperPassword(Profile& profile, std::string_view body)
{
    const int firmware = FirmwareNumber(profile);
    if (firmware < 720)
        return std::nullopt;
    std::string_view args = body.substr(std::string_view("SUPERPASSWORD=").size());
    if (!args.empty() && args.back() == ';')
        args.remove_suffix(1);
    const auto refuse = [&] { return "SUPERPASSWORD=" + std::to_string(profile.protectionLevel) + ";\r\n"; };
    if (args.size() < 2 || args[0] < '0' || args[0] > '3' || args[1] != ',')
        return refuse();
    const int level = args[0] - '0';
    std::string_view rest = args.substr(2);
    std::string_view password = rest.substr(0, rest.find(':'));
    std::string installer;
    if (firmware >= 1020 && password.size() < rest.size()) {
        const std::string_view fields = rest.substr(password.size() + 1); // "<third>:<installer>"
        const size_t colon = fields.find(':');
        if (colon != std::string_view::npos)
            installer = std::string(fields.substr(colon + 1));
    }
    if (password.size() != 8)
        return refuse();
    if (profile.protectionLevel != 0 && password != profile.password)
        return refuse();
    profile.protectionLevel = level;
    profile.password = std::string(password);
    profile.installer = level == 0 ? std::string() : installer;
    return Echo(body);
}

// --- track memory erase ----------------------------------------------------------------------

// The answer is the progress itself: one byte per sector, each after a pause,
// then the end byte 31, played after the command by the terminal.
std::optional<std::string> EraseMemory(Profile& profile, std::string_view)
{
    const EraseScript& e = profile.erase;
    profile.pendingOutput.clear();
    const int sent = e.stallAfter >= 0 && e.stallAfter < e.sectors ? e.stallAfter : e.sectors;
    for (int i = 0; i < sent; ++i)
        profile.pendingOutput.push_back({e.gapMs, std::string(1, char((e.firstSector + i) & 0xFF))});
    if (e.endByte && sent == e.sectors)
        profile.pendingOutput.push_back({e.gapMs, std::string(1, char(31))});
    return std::nullopt;
}

// --- satellite modems and the accelerometer -------------------------------------------------

constexpr std::string_view kDeviceError = "ERROR;";

// The modem's identity as the terminal learnt it from the modem; "(null)"
// while it has none.
std::optional<std::string> QueryModemIdentity(Profile& profile, std::string_view body)
{
    if (profile.modemError)
        return std::string(kDeviceError);
    std::string_view key = body.substr(1);
    key.remove_suffix(1); // ";"
    if (auto record = StoredRecord(profile, key))
        return record;
    return Record(key, "(null)");
}

std::optional<std::string> Recalibrate(Profile& profile, std::string_view)
{
    if (profile.modemError)
        return std::string(kDeviceError);
    return std::string("RECALIBRATION=OK;");
}

// --- settings queries -------------------------------------------------------------------

std::optional<std::string> QueryStored(Profile& profile, std::string_view body)
{
    return StoredRecord(profile, body.substr(1));
}

// A terminal from firmware 9.70 on tells its modem's IMEI, and from 10.32 on
// its boot loader's version: what the profile or the seed names, else these.
std::optional<std::string> QueryBoardIdentity(Profile& profile, std::string_view body)
{
    const std::string_view key = body.substr(1);
    if (auto record = StoredRecord(profile, key))
        return record;
    const int firmware = ToolFirmwareNumber(profile);
    if (key == "IMEI" && firmware >= 970)
        return Record(key, "356938035643809");
    if (key == "LOADER" && firmware >= 1032)
        return Record(key, "ZDBL-2.07");
    return std::nullopt;
}

std::optional<std::string> QueryHardware(Profile& profile, std::string_view)
{
    return HexRecord("HARDWARE", profile.hardware);
}

std::optional<std::string> QueryLockMask(Profile& profile, std::string_view)
{
    return HexRecord("EELOCK", profile.lockMask);
}

// The J1939 blocks as the bus gives them: the stored record, else a block of
// all ones (every value not available), in Base64.
std::string AllOnesBase64(size_t bytes)
{
    std::string text;
    for (size_t i = 0; i + 3 <= bytes; i += 3)
        text += "////";
    if (bytes % 3 == 1)
        text += "/w==";
    else if (bytes % 3 == 2)
        text += "//8=";
    return text;
}

std::optional<std::string> QueryCanParams(Profile& profile, std::string_view)
{
    if (auto record = StoredRecord(profile, "CANPARAMS"))
        return record;
    return Record("CANPARAMS", AllOnesBase64(282));
}

std::optional<std::string> QueryNewCanParams(Profile& profile, std::string_view)
{
    if (auto record = StoredRecord(profile, "NEWCANPARAMS"))
        return record;
    return Record("NEWCANPARAMS", AllOnesBase64(356));
}

// The tool asks "GSPEEDLAGS" for the SPEEDFLAGS record.
std::optional<std::string> QuerySpeedFlags(Profile& profile, std::string_view)
{
    return StoredRecord(profile, "SPEEDFLAGS");
}

// The setting is written as APCOUT485 by newer firmware and as HISENSE by one
// version; the tool reads either record.
std::optional<std::string> QueryHiSense(Profile& profile, std::string_view)
{
    if (auto record = StoredRecord(profile, "APCOUT485"))
        return record;
    return StoredRecord(profile, "HISENSE");
}

// A PIN of either SIM card stored with its protection flag ("1234,1") is
// answered without it: the flag does not fit the tool's read of the first,
// and four 0xFF bytes stay the second's "no PIN" marker.
std::optional<std::string> QueryPin(Profile& profile, std::string_view body)
{
    const std::string_view key = body.substr(1);
    const auto value = profile.settings.Get(key);
    if (!value)
        return std::nullopt;
    return Record(key, value->substr(0, value->find(',')));
}

// --- live Modbus readings --------------------------------------------------------------
// The readings of the Modbus check: the stored record when a test put one in
// the settings (TEMPS, MODBUSLSS, MODBUSSENS, MODBUSDRVS), else a terminal
// with no sensor on its bus.

std::optional<std::string> LiveRecord(const Profile& profile, std::string_view key, std::string_view idle)
{
    if (auto record = StoredRecord(profile, key))
        return record;
    return Record(key, idle);
}

std::optional<std::string> QueryTemps(Profile& profile, std::string_view)
{
    return LiveRecord(profile, "TEMPS",
                      "FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
}

std::optional<std::string> QueryModbusLevels(Profile& profile, std::string_view)
{
    return LiveRecord(profile, "MODBUSLSS",
                      "FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
}

std::optional<std::string> QueryModbusSensors(Profile& profile, std::string_view)
{
    return LiveRecord(profile, "MODBUSSENS",
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

std::optional<std::string> QueryModbusReaders(Profile& profile, std::string_view)
{
    return LiveRecord(profile, "MODBUSDRVS", "0,0,0,0,0,0,0,0");
}

// --- 1-Wire ---------------------------------------------------------------------------

// "1WIRE=", the eight raw ROM bytes, ":" and the status: "true;" with a device
// on the line (20 bytes), "false;" without one (21 bytes, ROM bytes zero).
std::optional<std::string> QueryOneWire(Profile& profile, std::string_view)
{
    const bool connected = profile.oneWireRom.size() == 8;
    std::string answer = "1WIRE=";
    answer += connected ? profile.oneWireRom : std::string(8, '\0');
    answer += connected ? ":true;" : ":false;";
    switch (profile.oneWireAnswer) {
    case OneWireAnswer::Normal:
        break;
    case OneWireAnswer::Long:
        answer += std::string(kLineEnd) + "1WIRE=END;" + std::string(kLineEnd);
        break;
    case OneWireAnswer::Short:
        answer.resize(19);
        break;
    case OneWireAnswer::Error:
        answer = "ERROR=1WIRE:timeout;";
        break;
    }
    return answer;
}

// --- setters ----------------------------------------------------------------------------

// Echo of a setter: the command without its end character and a line end.
// It passes the prefix rule (first L - 2 characters) and the exact rule of the
// server and PIN setters (the first L - 1 characters) alike.
std::string Echo(std::string_view body)
{
    return std::string(body) + std::string(kLineEnd);
}

// The value of "KEY=value;": up to the record's final ";" (a value may hold
// ";" of its own); a record sent without ";" keeps all.
std::string_view RecordValue(std::string_view body)
{
    std::string_view value = body.substr(body.find('=') + 1);
    if (!value.empty() && value.back() == ';')
        value.remove_suffix(1);
    return value;
}

// The server's addresses, ports, domain names and transports.
bool IsServerSetting(std::string_view key)
{
    static constexpr std::string_view keys[] = {"IP",         "PORT",         "RESIP",          "RESPORT",
                                                "MAINDOMAIN", "RESDOMAIN",    "PARALLELIP",     "PARALLELPORT",
                                                "PARALLELDOMAIN", "MAINTRANSPORT", "PARALLELTRANSPORT"};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Protection level 2 keeps every setting, level 1 and the lock's bit 1 the
// server's: the terminal answers with the record it keeps.
bool RefusesSetting(const Profile& profile, std::string_view key)
{
    if (!profile.enforceProtection)
        return false;
    if (profile.protectionLevel == 2)
        return true;
    return IsServerSetting(key) && (profile.protectionLevel == 1 || (profile.lockMask & 2u) != 0);
}

std::optional<std::string> StoreSetting(Profile& profile, std::string_view body)
{
    const std::string_view key = body.substr(0, body.find('='));
    if (RefusesSetting(profile, key))
        return Record(key, profile.settings.Get(key).value_or("")) + std::string(kLineEnd);
    profile.settings.Set(key, RecordValue(body));
    return Echo(body);
}

// "<bits>,<code>" of a lock or unlock record; false when malformed.
bool LockArguments(std::string_view body, uint32_t& bits, std::string& code)
{
    const std::string_view value = RecordValue(body);
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), bits);
    if (ec != std::errc() || end == value.data() + value.size() || *end != ',')
        return false;
    code.assign(end + 1, value.data() + value.size());
    return true;
}

// "EELOCK=<bits>,<code>;" locks configuration items; the mask only grows and
// the code is kept for the unlock.
std::optional<std::string> LockSettings(Profile& profile, std::string_view body)
{
    uint32_t bits = 0;
    std::string code;
    if (!LockArguments(body, bits, code))
        return std::nullopt;
    if (profile.refuseLock) {
        std::string garbled(body);
        std::reverse(garbled.end() - long(code.size()) - 1, garbled.end() - 1);
        if (garbled == body)
            garbled[garbled.size() - 2] ^= 1;
        return Echo(garbled);
    }
    profile.lockMask |= bits;
    profile.lockCode = code;
    return Echo(body);
}

// "EEULOCK=<bits>,<code>;" with the code of the lock clears those bits; a
// wrong code is not answered.
std::optional<std::string> UnlockSettings(Profile& profile, std::string_view body)
{
    uint32_t bits = 0;
    std::string code;
    if (!LockArguments(body, bits, code) || profile.lockCode.empty() || code != profile.lockCode)
        return std::nullopt;
    profile.lockMask &= ~bits;
    if (profile.lockMask == 0)
        profile.lockCode.clear();
    return Echo(body);
}

const CommandRow kCommands[] = {
    // discovery
    {Match::Prefix, "DEVICE_TEST,", DeviceTest},
    {Match::Exact, "FL_READ_VERSION", ReadVersion},
    {Match::Exact, "GSM_GET_SPASSWORD", ProtectionQuery},
    {Match::Exact, "ERS_MNT_QWA_LIK_VUF", MemoryRepair},
    // flash (camera shots, record pages), memory card, cameras
    {Match::Prefix, "vReadDataFromSST1,", FlashBlock},
    {Match::Exact, "FL_GET_NUM", FlashPageCount},
    {Match::Prefix, "FL_READ_CRC,", FlashPage},
    {Match::Prefix, "READDIR=", CardListEntry},
    {Match::Prefix, "READFILE=", CardFileBlock},
    {Match::Exact, "TESTSD;", CardTest},
    {Match::Exact, "FORMATSD;", CardFormat},
    {Match::Prefix, "CAMERASET=", CameraSet},
    {Match::Prefix, "PHOTOMAKE=", CameraShotCommand},
    // the bench: inputs and outputs, fix, clock, accelerometer, command console
    {Match::Exact, "ADD_TEST", AddTest},
    {Match::Exact, "GPOINT=0;", QueryPoint},
    {Match::Exact, "GTIMER", QueryClock},
    {Match::Prefix, "TIMER=", SetClock},
    {Match::Exact, "GACCELERATE", QueryAccel},
    {Match::Exact, "GVERSION;", ConsoleVersion},
    // protection state of the read handshake and the unlock for this connection
    {Match::Exact, "GSUPERPASSWORD", ProtectionState},
    {Match::Prefix, "ENTERSPASSWORD=", EnterPassword},
    // the old per-parameter protocol: protection, queries and setters
    {Match::Prefix, "GSM_SET_SPASSWORD,", SetProtection},
    {Match::Prefix, "GSM_GET_", LegacyQuery},
    {Match::Prefix, "FL_GET_", LegacyQuery},
    {Match::Prefix, "GSM_SET_", LegacySetter},
    {Match::Prefix, "FL_SET_", LegacySetter},
    {Match::Prefix, "FL_CHANGE_", LegacySetter},
    // protection from firmware 720 on, track memory erase
    {Match::Prefix, "SUPERPASSWORD=", SuperPassword},
    {Match::Exact, "FL_ERASE_NUM,17000", EraseMemory},
    // satellite modem identities, accelerometer calibration reset
    {Match::Exact, "GIRIDIUMIMEI;", QueryModemIdentity},
    {Match::Exact, "GGONETSATNUM;", QueryModemIdentity},
    {Match::Exact, "RECALIBRATION", Recalibrate},
    // queries whose answer is not simply the stored record
    {Match::Exact, "GHARDWARE", QueryHardware},
    {Match::Exact, "GIMEI", QueryBoardIdentity},
    {Match::Exact, "GLOADER", QueryBoardIdentity},
    {Match::Exact, "GEELOCK", QueryLockMask},
    {Match::Exact, "GSPEEDLAGS", QuerySpeedFlags},
    {Match::Exact, "GHISENSE", QueryHiSense},
    {Match::Exact, "GPIN", QueryPin},
    {Match::Exact, "GSIM2PIN", QueryPin},
    {Match::Exact, "G1WIRE", QueryOneWire},
    {Match::Exact, "GCANPARAMS;", QueryCanParams},
    // the CAN bus the terminal hears and the requests it hands to the bus
    {Match::Prefix, "CANTEST=", CanTest},
    {Match::Exact, "GVIN;", CanVin},
    {Match::Exact, "GCIN;", CanCin},
    {Match::Exact, "GVCH;", CanBusRequest},
    {Match::Exact, "GCANDM2;", CanBusRequest},
    {Match::Exact, "GCANFF;", CanBusRequest},
    {Match::Exact, "CLEARCANPARAMS;", ClearCanParams},
    // the modem's programming mode, the receiver's command
    {Match::Exact, "TELITENTER;", ModemEnter},
    {Match::Prefix, "GSMRAW=", ModemFrame},
    {Match::Exact, "GSMWAIT", ModemWait},
    {Match::Exact, "$PMTK104*37\r\n", ReceiverCommand},
    {Match::Exact, "GNEWCANPARAMS;", QueryNewCanParams},
    // tachograph, passenger counters, fuel dispensers
    {Match::Exact, "GTACHOINFO;", TachoInfo},
    {Match::Exact, "GPPFLOW;", PassengerFlow},
    {Match::Exact, "GZAPRAV;", DispenserLoad},
    {Match::Prefix, "G$FUEL=", ControllerLoad},
    // the sensors' live queries
    {Match::Exact, "GWIFISTAGE", WifiStage},
    {Match::Prefix, "LLSTEST=", LlsTest},
    {Match::Exact, "GBLESCAN", BleScan},
    {Match::Exact, "GBLELABELSCAN", BleLabelScan},
    {Match::Prefix, "GTEMPFROMADDR=", TempFromAddr},
    {Match::Exact, "GTEMPS;", QueryTemps},
    {Match::Exact, "GMODBUSLSS;", QueryModbusLevels},
    {Match::Exact, "GMODBUSSENS;", QueryModbusSensors},
    {Match::Exact, "GMODBUSDRVS;", QueryModbusReaders},
    // the GSM modem: power, start-up, pass-through, stages, out-of-turn sending
    {Match::Prefix, "WORKGSM=", ModemPower},
    {Match::Exact, "TOGLEBUTTON;", ModemStart},
    {Match::Prefix, "GSMCOMMAND=", ModemPassThrough},
    {Match::Prefix, "GGSMSTAGE", ModemStage},
    {Match::Exact, "GGSM2STAGE;", ModemStage},
    {Match::Exact, "DATASEND", ModemDataSend},
    {Match::Query, "", QueryStored},
    // setters with an effect of their own, then every other record
    {Match::Prefix, "EELOCK=", LockSettings},
    {Match::Prefix, "EEULOCK=", UnlockSettings},
    {Match::Setter, "", StoreSetting},
};

bool Matches(const CommandRow& row, std::string_view body)
{
    switch (row.match) {
    case Match::Exact:
        return body == row.text;
    case Match::Prefix:
        return body.starts_with(row.text);
    case Match::Query:
        return body.size() > 1 && body[0] == 'G' && IsRecordKey(body.substr(1));
    case Match::Setter: {
        const size_t eq = body.find('=');
        return eq != std::string_view::npos && IsRecordKey(body.substr(0, eq));
    }
    }
    return false;
}

} // namespace

std::optional<std::string> AnswerCommand(Profile& profile, std::string_view command, bool* known)
{
    // A modem frame's last data byte may be "$" or CR: it is taken whole.
    const std::string_view body = command.starts_with("GSMRAW=") ? command : CommandBody(command);
    for (const CommandRow& row : kCommands) {
        if (Matches(row, body)) {
            if (known)
                *known = true;
            return row.handler(profile, body);
        }
    }
    if (known)
        *known = false;
    return std::nullopt;
}

} // namespace TermSim
