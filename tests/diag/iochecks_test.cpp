// The numbers of the input and output test, the position and clock words, the
// accelerometer texts, and what the log masks.
#include "common/russianlocale.h"
#include "diag/iochecks.h"

#include <gtest/gtest.h>

// A multiplier is read whole or not at all: blanks around it are dropped, but an empty text, a
// second separator or a trailing letter gives 1, which leaves the raw reading unscaled.
TEST(IoNumbers, MultipliersTakeEitherPoint)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"0,035", 0.035}, {"0.035", 0.035}, {" 2 ", 2}, {"-1,5", -1.5}, {"", 1}, {"abc", 1}, {"1,2,3", 1}, {"1.5x", 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MultiplierValue(QString::fromLatin1(c.text)), c.value) << c.text;
    // With a comma as the desktop's decimal sign both spellings must still parse, since the stored
    // text does not follow the desktop.
    TScopedRussianLocale russian;
    EXPECT_DOUBLE_EQ(MultiplierValue(QStringLiteral("0.0098")), 0.0098);
    EXPECT_DOUBLE_EQ(MultiplierValue(QStringLiteral("0,0098")), 0.0098);
}

TEST(IoNumbers, Voltages)
{
    // Firmware 900 itself is already on the new side of the limit: 400 gives 14.0 V there and 9.3
    // V at 899.
    EXPECT_EQ(VoltText(PowerVolts(400, 900)), "14.0");
    EXPECT_EQ(VoltText(PowerVolts(0, 899)), "0.0");
    // below firmware 900 and for the backup battery the converter's curve
    EXPECT_NEAR(PowerVolts(400, 899), BackupVolts(400), 1e-12);
    EXPECT_EQ(VoltText(BackupVolts(400)), "9.3");
    // A quarter of the reading does not give a quarter of the voltage (9.3 / 4 would show 2.3), so
    // no single factor can replace the curve.
    EXPECT_EQ(VoltText(BackupVolts(100)), "2.1");
    TScopedRussianLocale russian;
    // Unlike the multipliers, the shown voltage does follow the desktop's decimal sign.
    EXPECT_EQ(VoltText(PowerVolts(400, 1284)), "14,0");
}

TEST(IoNumbers, DeviceTestAnswers)
{
    // One record serves all the scans below, and the short answer at the end relies on what the
    // full ones left in it. Reordering the scans changes the expected values.
    TDeviceTestValues v;
    // The return value is the tick count after "tt=", not a number of fields.
    EXPECT_EQ(ScanDeviceTest("400,1,0,512,1023,17,18,850,10,tt=5000;", v), 5000);
    EXPECT_EQ(v.PowerRaw, 400);
    EXPECT_EQ(v.Ain2Raw, 1023);
    EXPECT_EQ(v.Inputs34, 10);
    EXPECT_FALSE(Input3(v.Inputs34));
    EXPECT_TRUE(Input4(v.Inputs34));
    EXPECT_TRUE(Input3(11) && Input4(11));
    // no tick count, or a zero one: the PC's clock stamps the tick
    EXPECT_EQ(ScanDeviceTest("400,1,0,512,1023,17,18,850,10;", v), 0);
    EXPECT_EQ(ScanDeviceTest("400,1,0,512,1023,17,18,850,10,tt=0", v), 0);
    // a short answer changes only what it holds
    EXPECT_EQ(ScanDeviceTest("300,0,1", v), 0);
    EXPECT_EQ(v.PowerRaw, 300);
    EXPECT_EQ(v.InputState2, 1);
    EXPECT_EQ(v.Ain1Raw, 512);
    EXPECT_EQ(v.ReservRaw, 850);

    EXPECT_EQ(ScanAddTest("ADD_TEST=1,2,3,4,5,6,7,8\r\n").Count, 8);
    EXPECT_EQ(ScanAddTest("garbage").Count, 0);
    EXPECT_EQ(ScanAddTest("").Count, 0);
    // Nineteen numbers arrive and 18 are kept: the 1850 lands in the last place, index 17, and the
    // 99 is dropped.
    const TAddTestFields full = ScanAddTest("ADD_TEST=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,1850,99");
    EXPECT_EQ(full.Count, 18);
    EXPECT_EQ(full.Field[17], 1850);
}

TEST(IoNumbers, Frequencies)
{
    // The rate is pulses per 1,000 ticks, halved: 4 pulses in 10,000 ticks are 0.4, shown as 0.2
    // Hz. The mark is put in front unchanged. An empty text tells the caller to leave the panel
    // alone.
    struct Case {
        char mark;
        int count, previous, ticks, previousTicks;
        const char* text;
    } cases[] = {
        {'=', 120, 20, 20000, 10000, "=5.0 Hz"},   // 100 pulses in 10,000 ticks, halved
        {'~', 4, 0, 10200, 200, "~0.2 Hz"},
        {'=', 20, 20, 20000, 10000, ""},           // did not move: the panel keeps its text
        {'=', 5, 20, 20000, 10000, ""},            // went back (terminal restarted)
        {'=', 0, -20, 20000, 10000, ""},           // a count of 0 shows nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyText(c.mark, c.count, c.previous, c.ticks, c.previousTicks), c.text) << c.count;
}

TEST(GpsNumbers, AntennaThresholds)
{
    // Both limits belong to the connected range, 950 to 990, and the flag raises the upper one to
    // 1016. The supply is unsigned, so -5 wraps to a huge number and reads as open, not short.
    struct Case {
        uint32_t supply;
        bool hexlJunt;
        TAntennaState state;
    } cases[] = {{990, false, TAntennaState::Connected}, {991, false, TAntennaState::Open},
                 {949, false, TAntennaState::Short},     {950, false, TAntennaState::Connected},
                 {1000, true, TAntennaState::Connected}, {1016, true, TAntennaState::Connected},
                 {1017, true, TAntennaState::Open},      {uint32_t(-5), false, TAntennaState::Open}};
    for (const Case& c : cases)
        EXPECT_EQ(AntennaState(c.supply, c.hexlJunt), c.state) << c.supply << " " << c.hexlJunt;
}

TEST(GpsNumbers, PositionWordsAreMaskedNotShifted)
{
    // 5 June, 12:34:56, valid; year 2023 + 2
    const int32_t w1 = (1 << 27) | (5 << 21) | (6 << 17) | (12 * 3600 + 34 * 60 + 56);
    // The low bits of a coordinate are cleared in place, so 553001234 reads as 55 degrees 30,01232
    // minutes, not 30,01234. Shifting them out would change the scale of the whole number.
    const TPositionFix north = DecodePosition(w1, 553001234, 373704560 | 2);
    EXPECT_TRUE(north.Valid);
    EXPECT_EQ(north.Day, 5);
    EXPECT_EQ(north.Month, 6);
    EXPECT_EQ(north.Year, 2025);
    EXPECT_EQ(north.Hour, 12);
    EXPECT_EQ(north.Minute, 34);
    EXPECT_EQ(north.Second, 56);
    EXPECT_EQ(CoordinateText(north.Latitude), "55 30,01232 N");
    EXPECT_EQ(CoordinateText(north.Longitude), "37 37,04560 E");
    // The hemisphere is the top bit, not a two's complement sign: -1594482414 is 0x80000000 plus
    // 553001234, the same latitude turned south. Clearing bit 27 drops only the validity; the
    // coordinates are still decoded.
    const TPositionFix south = DecodePosition(w1 & ~(1 << 27), -1594482414, int32_t(0x80000000u | 373704560u));
    EXPECT_FALSE(south.Valid);
    EXPECT_EQ(CoordinateText(south.Latitude), "55 30,01232 S");
    EXPECT_EQ(CoordinateText(south.Longitude), "37 37,04560 W");
    // The link needs a point in the minutes and plus signs for the blanks, where the panel text
    // has a comma and spaces.
    EXPECT_EQ(MapLink(QStringLiteral("maps.example.org"), south),
              "http://maps.example.org/maps?f=q&source=s_q&hl=ru&geocode=&q=55+30.01232+S,37+37.04560+W");
}

TEST(GpsNumbers, ClockBytes)
{
    // The bytes are binary-coded decimal, seconds first: 69 is 0x45, so 45 seconds, and 36 is
    // 0x24, so 2024. The fourth byte, the weekday, does not reach the text.
    EXPECT_EQ(ClockText({69, 89, 35, 3, 33, 17, 36}), "21.11.2024 23:59:45 GMT");
    // tens beyond their bits are masked away
    EXPECT_EQ(ClockText({0xF9, 0xF9, 0xF3, 1, 0xF1, 0x2F, 0x99}), "31.15.2099 33:79:79 GMT");

    const TClockBytes y2100 = ClockBytes(QDateTime(QDate(2100, 1, 1), QTime(0, 0, 0), Qt::UTC));
    // 65 is 0x41: month 1 with bit 6 carrying the century, because the year byte holds two digits
    // and is 0 for 2100.
    EXPECT_EQ(y2100[5], 65);
    EXPECT_EQ(y2100[6], 0);
    EXPECT_EQ(ClockText(y2100), "01.01.2100 00:00:00 GMT");
    const TClockBytes b = ClockBytes(QDateTime(QDate(2024, 11, 24), QTime(23, 59, 45), Qt::UTC));
    EXPECT_EQ(b, (TClockBytes{69, 89, 35, 1, 0x24, 0x11, 0x24})); // a Sunday: day 1
    EXPECT_EQ(ClockText(b), "24.11.2024 23:59:45 GMT");
}

TEST(AccelNumbers, MagnitudeAndLogName)
{
    // The argument is the sum of the squared axes: the root of 16129 is 127, which stands for 2 g.
    // A negative sum gives zero instead of reaching the root.
    EXPECT_EQ(AccelGText(16129), "2.00 g");
    EXPECT_EQ(AccelMagnitude(16129), 127);
    EXPECT_EQ(AccelGText(0), "0.00 g");
    EXPECT_EQ(AccelMagnitude(0), 0);
    EXPECT_EQ(AccelGText(-4), "0.00 g");
    // The root of 12288 is about 110.85; the magnitude is cut, not rounded.
    EXPECT_EQ(AccelMagnitude(4096 + 4096 + 4096), 110);
    const QDateTime when(QDate(2026, 12, 17), QTime(9, 5, 7));
    EXPECT_EQ(AccelLogName(QStringLiteral("0250001"), when), "0250001-17.12.2026 09-05-07.txt");
    // A colon is not allowed in a Windows file name, so one in the serial number becomes a dash,
    // as in the time.
    EXPECT_EQ(AccelLogName(QStringLiteral("12:34"), when), "12-34-17.12.2026 09-05-07.txt");
}

