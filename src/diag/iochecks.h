// The numbers behind the input and output test, the antenna, position and
// clock tools and the accelerometer: what the terminal's answers mean and how
// they are shown. No controls here.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// ---- input and output test ----

// The nine DEVICE_TEST fields as the terminal sends them.
struct TDeviceTestValues {
    int32_t PowerRaw = 0, InputState1 = 0, InputState2 = 0, Ain1Raw = 0, Ain2Raw = 0;
    int32_t Counter1 = 0, Counter2 = 0, ReservRaw = 0, Inputs34 = 0;
};

// Scans a DEVICE_TEST answer into values; fields it does not hold keep what
// values had. Returns the terminal's tick count when the answer carries all
// nine fields and a positive ",tt=", else 0.
int32_t ScanDeviceTest(const char* answer, TDeviceTestValues& values);

// The 18 ADD_TEST fields (field n at index n - 1) and how many converted.
struct TAddTestFields {
    std::array<int32_t, 18> Field{};
    int Count = 0;
};
TAddTestFields ScanAddTest(const char* answer);

// Inputs 3 and 4 from the ninth DEVICE_TEST field: units and tens digits.
bool Input3(int32_t inputs34);
bool Input4(int32_t inputs34);

// A user multiplier: the edit's number with either "," or "." as the decimal
// point; 1.0 when the text is no number.
double MultiplierValue(const QString& text);
// Supply and backup voltages from the raw converter values.
double PowerVolts(int32_t raw, int32_t firmwareNumber);
double BackupVolts(int32_t raw);
// A voltage as the panels show it: one decimal, three significant digits.
QString VoltText(double v);

// A frequency of one counter between two frequency ticks, or empty text when
// the counter did not move forward (the panel then keeps its last text).
QString FrequencyText(char mark, int32_t count, int32_t previousCount, int32_t ticks, int32_t previousTicks);

// ---- antenna, position and clock ----

enum class TAntennaState { Open, Short, Connected };
TAntennaState AntennaState(uint32_t supply, bool hexlJunt);

struct TCoordinate {
    int Degrees = 0, Minutes = 0, Fraction = 0;
    char Hemisphere = 'N';
};

struct TPositionFix {
    bool Valid = false;
    int Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0;
    TCoordinate Latitude, Longitude;
};
TPositionFix DecodePosition(int32_t w1, int32_t w2, int32_t w3);
// "55 30,01232 N"
QString CoordinateText(const TCoordinate& c);
// The link that opens the fix on the map service at host.
QString MapLink(const QString& host, const TPositionFix& fix);

// The seven clock bytes as the terminal reads and sets them.
using TClockBytes = std::array<int, 7>;
// "21.11.2024 23:59:45 GMT"
QString ClockText(const TClockBytes& b);
// The bytes that set the clock to a UTC time.
TClockBytes ClockBytes(const QDateTime& utc);

// ---- accelerometer ----

// The magnitude in raw units (square root of the squared one, truncated).
int AccelMagnitude(int32_t squared);
// "2.00 g": the magnitude in g, 127 raw units being 2 g.
QString AccelGText(int32_t squared);
// The log file's name of a run started at when, for the terminal serial.
QString AccelLogName(const QString& serial, const QDateTime& when);
