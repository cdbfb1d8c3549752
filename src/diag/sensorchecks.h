// The live checks of the sensors around the terminal: Wi-Fi stages, the
// RS-485 fuel-level sensors, the Bluetooth sensors and markers it hears, and
// the 1-Wire thermometers. The answers are taken apart here; the pages are
// written by the handlers in sensorchecks_form.cpp.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// What the sensor checks keep between ticks and scans.
struct TSensorChecks {
    // The level warning was shown during the current RS-485 scan.
    bool LlsWideWarningShown = false;
    // Per sensor, the second of its last fresh reading (the one clock's seconds).
    std::array<int64_t, 8> LlsLastReadingTime{};
    // The 1-Wire slot asked last; kept across starts.
    uint32_t OneWireSlot = 0;
};

// "WIFISTAGE=<current>,<peak>": false unless both numbers convert.
bool ParseWifiStage(const char* answer, int& current, int& peak);

// One "LLSTEST=" answer; Fields counts the numbers converted, in order.
struct TLlsAnswer {
    int Fields = 0;
    std::array<int32_t, 8> Level{};
    std::array<int32_t, 8> Temper{};
    std::array<int32_t, 8> State{};
    // Missing values stay all ones, which shows "-".
    std::array<uint32_t, 8> Angle1{};
    std::array<uint32_t, 8> Angle2{};
    std::array<uint32_t, 8> Accel{};
};
TLlsAnswer ParseLlsTest(const char* answer);

// An angle ("%u"), or "-" for 255 and above.
QString LlsAngleText(uint32_t v);
// An acceleration in 1/16 g in the user's number form, or "-" for 255 and above.
QString LlsAccelText(uint32_t v);
// The level bar's scale after a level: it only grows, step by step.
int LlsBarMax(int level, int max);

// How a channel's reading stands.
enum class TLlsState { Absent, Fresh, Tolerated, Failed };
// The state byte s after age seconds without a fresh reading.
TLlsState LlsChannelState(int state, int64_t age);
inline constexpr int64_t kLlsStaleSeconds = 20;

// The entries of a Bluetooth scan answer after its key (found anywhere in
// the answer), as the lists show them: "<id> (<third>)", the identifier in
// decimal or, for markers, in upper-case hexadecimal. False when the key is
// not in the answer.
bool ParseBleScan(const char* answer, const char* key, bool hexIdentifier, QStringList& entries);

// The temperature of a "TEMPFROMADDR=" answer; false when it does not convert.
bool ParseOneWireTemp(const char* answer, float& value);
// The value as the thermometer shows it (as the float was sent, in the user's
// number form) and the track bar's position (the negated whole degrees).
QString OneWireTempText(float value);
int OneWireBarPosition(float value);
