// The decoder's first keys: the terminal's identity, the main server
// addresses, the J1939 tables and the setting blocks in Base64.
#include "config/decoderkeys_form.h"

namespace {

// Key, block, what applies it (null: not decoded yet), rule, handler run after it.
constexpr TDecoderKey Rows[] = {
    {"HARDWARE=",     "frame",  ApplyHardwareKey, TKeyRule::Identity},
    {"VERSION=",      "frame",  ApplyVersionKey,  TKeyRule::Identity},
    {"IP=",           "frame",  ApplyIpKey},
    {"MODEM2IP=",     "frame",  ApplyModem2IpKey},
    {"CANPARAMS=",    "j1939",  ApplyCanParamsKey},
    {"NEWCANPARAMS=", "j1939",  ApplyNewCanParamsKey},
    {"MODBUSEXT=",    "blocks", ApplyModbusExtKey},
    {"CANEXT=",       "blocks", ApplyCanExtKey},
    {"VEHICLEDATA=",  "blocks", ApplyVehicleDataKey}, // the composer runs again once type and fuels are set
};

} // namespace

std::span<const TDecoderKey> DecoderKeysFrame()
{
    return Rows;
}
