/*
 * Turns the terminal's answer text and packed words into numbers, and numbers into the text the
 * panels show. The functions keep no state: whatever must last between two queries, such as
 * earlier counters or fields, is handed in by the caller. The scanners accept answers that break
 * off early. ClockText and ClockBytes are a pair and must agree on the byte layout.
 */
#include "diag/iochecks.h"

#include "core/services/textformat.h"
#include "diag/livecheck.h"

#include <QLocale>

#include <cmath>

// The first scan writes straight into v, so "5,1,0" changes three fields and leaves six. The
// second goes into scratch variables, since its count tells whether the tick stamp was there too.
int32_t ScanDeviceTest(const char* answer, TDeviceTestValues& v)
{
    // Fields the answer does not hold keep their last values.
    ScanC(answer, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &v.PowerRaw, &v.InputState1, &v.InputState2, &v.Ain1Raw,
          &v.Ain2Raw, &v.Counter1, &v.Counter2, &v.ReservRaw, &v.Inputs34);
    int f[9];
    int tt = 0;
    const int n =
        ScanC(answer, "%d,%d,%d,%d,%d,%d,%d,%d,%d,tt=%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &tt);
    return n == 10 && tt > 0 ? tt : 0;
}

TAddTestFields ScanAddTest(const char* answer)
{
    TAddTestFields r;
    auto& f = r.Field;
    r.Count = ScanC(answer, "ADD_TEST=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &f[2],
                    &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15],
                    &f[16], &f[17]);
    if (r.Count < 0)
        r.Count = 0;
    return r;
}

bool Input3(int32_t inputs34) { return uint32_t(inputs34) % 10 != 0; }
// A field of 10 means input 3 off and input 4 on; 11 means both on.
bool Input4(int32_t inputs34) { return uint32_t(inputs34) / 10 % 10 != 0; }

double MultiplierValue(const QString& text)
{
    // The stored defaults are written with a comma; either point is taken so
    // that no desktop silently falls back to 1.
    bool ok = false;
    // "1,5" gives 1.5, but "1,234.5" ends up with two points, is no number and gives 1.0.
    const double v = QLocale::c().toDouble(text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok ? v : 1.0;
}

double BackupVolts(int32_t raw)
{
    const double x = raw;
    // There is no constant term, so raw 0 is 0 V; raw 200 gives about 4.50 V.
    return 8.3166445e-11 * x * x * x * x - 1.0739501e-7 * x * x * x + 4.4630191e-5 * x * x + 0.0172257 * x;
}

double PowerVolts(int32_t raw, int32_t firmwareNumber)
{
    return firmwareNumber >= 900 ? 0.035 * raw : BackupVolts(raw);
}

QString VoltText(double v) { return FixedText(v, 3, 1); }

QString FrequencyText(char mark, int32_t count, int32_t previousCount, int32_t ticks, int32_t previousTicks)
{
    const int64_t moved = int64_t(count) - previousCount;
    // Equal ticks would make the divisor below zero.
    if (count == 0 || moved <= 0 || ticks == previousTicks)
        return {};
    // 200 counts in 10000 ms give 200 * 1000 / (2 * 10000) = 10.0 Hz.
    const double hz = double(moved) * 1000.0 / (2.0 * (double(ticks) - previousTicks));
    return QString::fromStdString(FormatPrintf("%c%.1f Hz", mark, hz));
}

TAntennaState AntennaState(uint32_t supply, bool hexlJunt)
{
    // A supply of 1000 is Open normally but Connected with hexlJunt; 950 and the limit itself
    // still count as Connected.
    const uint32_t open = hexlJunt ? 1016 : 990;
    if (supply > open)
        return TAntennaState::Open;
    if (supply < 950)
        return TAntennaState::Short;
    return TAntennaState::Connected;
}

namespace {

TCoordinate DecodeCoordinate(int32_t word, char positive, char negative)
{
    // The low four bits carry other data (the year in the longitude word).
    const uint32_t v = uint32_t(word) & 0x7FFFFFF0u;
    // The parts are packed as decimal digits: 553001232 splits into 55, 30 and 01232. Bit 31 is a
    // plain hemisphere flag, already masked out of v.
    return {int(v / 10000000), int(v / 100000 % 100), int(v % 100000), word < 0 ? negative : positive};
}

} // namespace

TPositionFix DecodePosition(int32_t w1, int32_t w2, int32_t w3)
{
    TPositionFix fix;
    const uint32_t u = uint32_t(w1);
    // The low 17 bits are the second of the day: 3661 becomes 01:01:01.
    const int s = int(u & 0x1FFFF);
    fix.Hour = s / 3600;
    fix.Minute = s / 60 % 60;
    fix.Second = s % 60;
    fix.Month = int(u >> 17 & 0xF);
    fix.Day = int(u >> 21 & 0x1F);
    fix.Valid = (u >> 27 & 1) != 0;
    fix.Year = 2023 + int(uint32_t(w3) & 0xF);
    fix.Latitude = DecodeCoordinate(w2, 'N', 'S');
    fix.Longitude = DecodeCoordinate(w3, 'E', 'W');
    return fix;
}

QString CoordinateText(const TCoordinate& c)
{
    // The fraction needs all five digits: 1232 without its leading zero would read as a larger
    // fraction.
    return QString::fromStdString(FormatPrintf("%02d %02d,%05d %c", c.Degrees, c.Minutes, c.Fraction, c.Hemisphere));
}

QString MapLink(const QString& host, const TPositionFix& fix)
{
    const TCoordinate& a = fix.Latitude;
    const TCoordinate& o = fix.Longitude;
    return QStringLiteral("http://") + host + QStringLiteral("/maps?f=q&source=s_q&hl=ru&geocode=&q=") +
           QString::fromStdString(FormatPrintf("%02d+%02d.%05d+%c,%02d+%02d.%05d+%c", a.Degrees, a.Minutes, a.Fraction,
                                               a.Hemisphere, o.Degrees, o.Minutes, o.Fraction, o.Hemisphere));
}

QString ClockText(const TClockBytes& b)
{
    // Units sit in the low four bits and tens above them, so 0x59 is 59; the masks drop the
    // remaining bits. The weekday in b[3] is not shown.
    const int second = (b[0] & 0xF) + 10 * (b[0] >> 4 & 7);
    const int minute = (b[1] & 0xF) + 10 * (b[1] >> 4 & 7);
    const int hour = (b[2] & 0xF) + 10 * (b[2] >> 4 & 3);
    const int day = (b[4] & 0xF) + 10 * (b[4] >> 4 & 3);
    const int month = (b[5] & 0xF) + 10 * (b[5] >> 4 & 1);
    const int year = 2000 + 100 * (b[5] >> 6 & 3) + (b[6] & 0xF) + 10 * (b[6] >> 4 & 0xF);
    return QString::fromStdString(
        FormatPrintf("%02d.%02d.%04d %02d:%02d:%02d GMT", day, month, year, hour, minute, second));
}

TClockBytes ClockBytes(const QDateTime& utc)
{
    const QDate d = utc.date();
    const QTime t = utc.time();
    // For 2024 y is 124, which gives century bits 0 and the year byte 0x24; ClockText turns these
    // back into 2024.
    const int y = d.year() - 1900;
    // Qt counts Monday as 1 and Sunday as 7; the byte sent runs from Sunday 1 to Saturday 7.
    const int sunday0 = d.dayOfWeek() % 7;
    const auto bcd = [](int v, int tensMask) { return v % 10 + (v / 10 & tensMask) * 16; };
    return {bcd(t.second(), 7),
            bcd(t.minute(), 7),
            bcd(t.hour(), 3),
            (sunday0 + 1) & 7,
            bcd(d.day(), 3),
            bcd(d.month(), 1) + ((y / 100 - 1) % 10 & 3) * 64,
            y % 10 + y / 10 % 10 * 16};
}

int AccelMagnitude(int32_t squared)
{
    // A garbled negative square shows as zero rather than as a bad root.
    return squared > 0 ? int(std::sqrt(float(squared))) : 0;
}

QString AccelGText(int32_t squared)
{
    const double root = squared > 0 ? std::sqrt(double(squared)) : 0.0;
    return FixedText(root * (1.0 / 127) * 2, 3, 2) + QStringLiteral(" g");
}

QString AccelLogName(const QString& serial, const QDateTime& when)
{
    // The date in the one form file names use: a locale's short date may
    // carry '/' or ':'.
    QString name = serial + QLatin1Char('-') + when.toString(QStringLiteral("dd.MM.yyyy HH-mm-ss")) +
                   QStringLiteral(".txt");
    // The date pattern adds no colon, so this matters only for one in serial.
    return name.replace(QLatin1Char(':'), QLatin1Char('-'));
}
