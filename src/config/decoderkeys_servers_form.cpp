// The decoder's keys of periods, servers, passwords, SIM and phone numbers,
// the Iridium modem, options, interfaces and reserve servers.
#include "config/decoderkeys_form.h"

namespace {

// Key, block, what applies it (null: not decoded yet), rule, handler run after it.
constexpr TDecoderKey Rows[] = {
    {"PERIODWR=",          "servers", nullptr},
    {"MODBUSCOMMANDS=",    "servers", nullptr},
    {"CAMERAPERIOD=",      "servers", nullptr},
    {"RFIDMASK=",          "servers", nullptr},
    {"PERIODCOUNT12=",     "servers", nullptr},
    {"PERIODCOUNT34=",     "servers", nullptr},
    {"PERIODANALOG=",      "servers", nullptr},
    {"PERIODSEND=",        "servers", nullptr},
    {"MODEM2PERIODSEND=",  "servers", nullptr},
    {"PORT=",              "servers", nullptr},
    {"MODEM2PORT=",        "servers", nullptr},
    {"PASSWORD=",          "servers", nullptr},
    {"ALIAS=",             "servers", nullptr}, // erased memory: raw first byte 0xFF
    {"WIFISSID=",          "servers", nullptr}, // erased memory: raw first byte 0xFF
    {"WIFIKEY=",           "servers", nullptr}, // erased memory: raw first byte 0xFF
    {"WIFIPERIODSEND=",    "servers", nullptr},
    {"EELOCK=",            "servers", nullptr}, // counts, never applied: the lock mask is the terminal's own answer
    {"WIFICONF=",          "servers", nullptr},
    {"PIN=",               "servers", nullptr},
    {"MODEM2PIN=",         "servers", nullptr},
    {"TID=",               "servers", nullptr},
    {"APNFULL=",           "servers", nullptr}, // quoted parts cut to the edits' limits (50, 30, 30)
    {"MODEM2APN=",         "servers", nullptr}, // quoted parts cut to the edits' limits (50, 30, 30)
    {"TELSMS1=",           "servers", nullptr},
    {"TELSMS2=",           "servers", nullptr}, // erased memory: raw first byte 0xFF
    {"TELSMS3=",           "servers", nullptr}, // erased memory: raw first byte 0xFF
    {"TELSMS4=",           "servers", nullptr}, // erased memory: raw first byte 0xFF
    {"INALIAS1=",          "servers", nullptr},
    {"INALIAS2=",          "servers", nullptr},
    {"INALIAS3=",          "servers", nullptr},
    {"INALIAS4=",          "servers", nullptr},
    {"MODEWR=",            "servers", nullptr},
    {"MAINTRANSPORT=",     "servers", nullptr},
    {"MODEM2TRANSPORT=",   "servers", nullptr},
    {"SDDEBUG=",           "servers", nullptr},
    {"GONETSCONF=",        "servers", nullptr},
    {"IRIDIUMCONF=",       "iridium", nullptr},
    {"TACHOMODE=",         "options", nullptr},
    {"SENDALL=",           "options", nullptr},
    {"NTRIP=",             "options", nullptr}, // fields cut to 63 characters
    {"MODBUSID=",          "options", nullptr},
    {"RS232MODE=",         "options", nullptr},
    {"RS232SPEED=",        "options", nullptr},
    {"PARALLELTRANSPORT=", "options", nullptr},
    {"MODE1=",             "options", nullptr},
    {"MODEWIDE=",          "options", nullptr},
    {"MODETN=",            "options", nullptr},
    {"DISTANCE=",          "options", nullptr},
    {"CANACTIVE=",         "options", nullptr},
    {"CANALL=",            "options", nullptr},
    {"LLSWIDE=",           "options", nullptr},
    {"ZDHIP=",             "options", nullptr},
    {"SSL=",               "options", nullptr},
    {"PPIRMA=",            "options", nullptr},
    {"APCOUT485=",         "options", nullptr},
    {"HISENSE=",           "options", nullptr},
    {"P285=",              "options", nullptr},
    {"FULLONLINE=",        "options", nullptr},
    {"TELUP1=",            "options", nullptr},
    {"TELUP2=",            "options", nullptr},
    {"RINGOUT=",           "options", nullptr},
    {"ONLYBUTTON=",        "options", nullptr},
    {"TELNUM=",            "options", nullptr},
    {"MODEM2TELNUM=",      "options", nullptr},
    {"MODEM2DIAL=",        "options", nullptr},
    {"TELAKN=",            "options", nullptr},
    {"RESIP=",             "options", nullptr},
    {"MODEM2RESIP=",       "options", nullptr},
    {"PARALLELIP=",        "options", nullptr},
    {"RESPORT=",           "options", nullptr},
    {"MODEM2RESPORT=",     "options", nullptr}, // its check reads MODEM2RESDOMAIN from the same text when it holds one
    {"PARALLELPORT=",      "options", nullptr},
    {"MICAMP=",            "options", nullptr},
    {"DYNAMP=",            "options", nullptr},
};

} // namespace

std::span<const TDecoderKey> DecoderKeysServers()
{
    return Rows;
}
