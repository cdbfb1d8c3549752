// The decoder's last keys: CAN states, second SIM, roaming lists, door
// matrix, alarm, CAN tuning, sensor buses, driving quality and cameras.
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"

namespace {

// Key, block, what applies it (null: not decoded yet), rule, handler run after it.
constexpr TDecoderKey Rows[] = {
    {"CANCON=",            "sim2",    nullptr},
    {"MODBUSTEMP1=",       "sim2",    nullptr},
    {"SIM1HOME=",          "sim2",    nullptr},
    {"SIM2HOME=",          "sim2",    nullptr},
    {"SIM1PRIORITY=",      "sim2",    nullptr},
    {"SIM2PRIORITY=",      "sim2",    nullptr},
    {"SIMSELECTMODE=",     "sim2",    nullptr},
    {"SIM2PERIODSEND=",    "sim2",    nullptr},
    {"SIM2PERIODROAMING=", "sim2",    nullptr},
    {"SIM2ROAMINGMODE=",   "sim2",    nullptr},
    {"SIM2TELNUM=",        "sim2",    nullptr}, // erased memory: raw first byte 0xFF
    {"SIM2PIN=",           "sim2",    nullptr},
    {"CANIRMA=",           "sim2",    nullptr},
    {"SIM2APNFULL=",       "sim2",    nullptr}, // quoted parts cut to the edits' limits (50, 30, 30)
    {"SIM2APNROAMING=",    "sim2",    nullptr}, // quoted parts cut to the edits' limits (50, 30, 30)
    {"CANECONOMY=",        "sim2",    nullptr},
    {"MOTION=",            "sim2",    nullptr},
    {"ALARM=",             "sim2",    nullptr},
    {"CANTUNEMAIN=",       "cantune", nullptr},
    {"CANTUNECOMMON=",     "cantune", nullptr},
    {"CANTUNEBOOL=",       "cantune", nullptr},
    {"CANTUNEOTHER=",      "cantune", nullptr, TKeyRule::AppliedOnly},
    {"TRKADDR=",           "cantune", nullptr},
    {"MVAM=",              "cantune", nullptr},
    {"MVKZ=",              "cantune", nullptr},
    {"IVE50CONF=",         "cantune", nullptr},
    {"MODBUSFORMAT=",      "cantune", nullptr},
    {"DRIVING=",           "cantune", nullptr},
    {"RS232FORMAT=",       "cantune", nullptr},
    {"MODBUSLSPERIOD=",    "cantune", nullptr}, // erased memory: raw first byte 0xFF
    {"MODBUSSENPERIOD=",   "cantune", nullptr}, // erased memory: raw first byte 0xFF
    {"ADAPTIVESENS=",      "cantune", nullptr}, // erased memory: raw first byte 0xFF
    {"STRUNACONF=",        "cantune", ApplyStrunaConfKey},
    {"IGLACONF=",          "cantune", ApplyIglaConfKey},
    {"MODBUSLSA=",         "cantune", nullptr},
    {"MODBUSSENCONF=",     "cantune", nullptr},
    {"CAMERACONFIG=",      "cantune", nullptr, TKeyRule::Plain,      &TGpsConfForm::CheckListBoxCam1Click},
};

} // namespace

std::span<const TDecoderKey> DecoderKeysCan()
{
    return Rows;
}
