// The decoder's key registry: every key a configuration text can carry, in the
// one order the decoder looks them up, each with the block it belongs to and
// the function that puts its value into the window. One engine,
// TGpsConfForm::ApplyConfigText, walks the registry; no row looks up, logs or
// counts anything by itself.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class TGpsConfForm;

// A record the decoder found, as the lookup copied it (8-bit text).
struct TFoundRecord {
    // The whole configuration text, for the few keys whose rule looks at
    // another key of the same text.
    std::string_view Text;
    // Key, "=" and value, without the terminator.
    std::string Record;
    size_t KeyLength = 0;

    std::string_view Value() const { return std::string_view(Record).substr(KeyLength); }
};

// Puts a found record into the window; true when its value was applied.
using TKeyApply = bool (*)(TGpsConfForm& form, const TFoundRecord& record);

enum class TKeyRule {
    // Found makes the text count as holding settings, whatever the value.
    Plain,
    // The terminal's identity: applied only while no terminal is current (the
    // connected terminal's own identity is not overwritten by a file), yet a
    // found record still counts.
    Identity,
    // Counts only when its value was applied whole.
    AppliedOnly,
};

struct TDecoderKey {
    const char* Key;   // with its "="
    const char* Group; // the block of settings it belongs to
    TKeyApply Apply;   // null: this block is not decoded yet
    TKeyRule Rule = TKeyRule::Plain;
    // A page handler run with no sender after the key was found, whatever
    // its value did.
    void (TGpsConfForm::*Then)(QObject*) = nullptr;
};

// The registry, in the decoder's order.
const std::vector<TDecoderKey>& DecoderKeys();

struct TDecoderKeyCount {
    int Built = 0;
    int NotBuilt = 0;
};
TDecoderKeyCount CountDecoderKeys();

// The registry's blocks, each in its own file, in the decoder's order.
std::span<const TDecoderKey> DecoderKeysFrame();   // identity, servers, J1939 and setting blocks
std::span<const TDecoderKey> DecoderKeysServers(); // periods, servers, Iridium, options
std::span<const TDecoderKey> DecoderKeysInputs();  // inputs, buses, dynamic points, events
std::span<const TDecoderKey> DecoderKeysCan();     // second SIM, CAN tuning, cameras

// The frame's own keys (decoder_form.cpp).
bool ApplyHardwareKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyVersionKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyIpKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyModem2IpKey(TGpsConfForm& form, const TFoundRecord& record);

// The J1939 tables and the setting blocks (j1939_form.cpp, blocks_form.cpp).
bool ApplyCanParamsKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyNewCanParamsKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyModbusExtKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyCanExtKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyVehicleDataKey(TGpsConfForm& form, const TFoundRecord& record);

// The string sensors of the command-string pages (string_sensors_form.cpp).
bool ApplyStrunaConfKey(TGpsConfForm& form, const TFoundRecord& record);
bool ApplyIglaConfKey(TGpsConfForm& form, const TFoundRecord& record);
