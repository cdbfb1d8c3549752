/*
 * Turns the terminal's text answers into numbers, and those numbers into what the sensor pages
 * show. The parsers report failure, or how many numbers converted, so a caller can tell a cut
 * answer from a full one. The remaining functions map one reading to a caption, a bar scale, a bar
 * position or a channel state. Nothing is kept between calls: the age of a reading and the
 * previous bar scale come from the caller.
 */
#include "diag/sensorchecks.h"

#include "core/services/textformat.h"
#include "diag/livecheck.h"

#include <cmath>
#include <cstring>

bool ParseWifiStage(const char* answer, int& current, int& peak)
{
    return ScanC(answer, "WIFISTAGE=%d,%d", &current, &peak) == 2;
}

TLlsAnswer ParseLlsTest(const char* answer)
{
    TLlsAnswer a;
    a.Angle1.fill(0xFFFFFFFFu);
    a.Angle2.fill(0xFFFFFFFFu);
    a.Accel.fill(0xFFFFFFFFu);
    auto& L = a.Level;
    auto& T = a.Temper;
    auto& S = a.State;
    auto& X = a.Angle1;
    auto& Y = a.Angle2;
    auto& G = a.Accel;
    // The order of the conversions gives Fields its meaning: 16 covers all eight level and
    // temperature pairs, 24 the states as well.
    const int n = ScanC(answer,
                        "LLSTEST=%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:"
                        "%d,%d,%d,%d,%d,%d,%d,%d:%x,%x,%x,%x,%x,%x,%x,%x:%x,%x,%x,%x,%x,%x,%x,%x:"
                        "%x,%x,%x,%x,%x,%x,%x,%x",
                        &L[0], &T[0], &L[1], &T[1], &L[2], &T[2], &L[3], &T[3], &L[4], &T[4], &L[5], &T[5], &L[6],
                        &T[6], &L[7], &T[7], &S[0], &S[1], &S[2], &S[3], &S[4], &S[5], &S[6], &S[7], &X[0], &X[1],
                        &X[2], &X[3], &X[4], &X[5], &X[6], &X[7], &Y[0], &Y[1], &Y[2], &Y[3], &Y[4], &Y[5], &Y[6],
                        &Y[7], &G[0], &G[1], &G[2], &G[3], &G[4], &G[5], &G[6], &G[7]);
    a.Fields = n > 0 ? n : 0;
    return a;
}

QString LlsAngleText(uint32_t v)
{
    return v >= 255 ? QStringLiteral("-") : QString::number(v);
}

QString LlsAccelText(uint32_t v)
{
    // A raw 16 gives 1 and a raw 254 gives 15.875.
    return v >= 255 ? QStringLiteral("-") : GeneralText(v * 0.0625);
}

int LlsBarMax(int level, int max)
{
    // The tests run in rising order, so one call can climb several steps: level 20000 with max
    // 1024 passes 4096 and 16384 and returns 65536.
    if (level > 1024 && max == 1024)
        max = 4096;
    if (level > 4096 && max == 4096)
        max = 16384;
    if (level > 16384 && max == 16384)
        max = 65536;
    return max;
}

TLlsState LlsChannelState(int state, int64_t age)
{
    if (state == 1)
        return TLlsState::Fresh;
    // At 20 seconds state 3 is still tolerated, at 21 it has failed.
    if (state == 3 && age <= kLlsStaleSeconds)
        return TLlsState::Tolerated;
    return TLlsState::Failed;
}

bool ParseBleScan(const char* answer, const char* key, bool hexIdentifier, QStringList& entries)
{
    const char* at = std::strstr(answer, key);
    if (!at)
        return false;
    // Cleared only once the key is found, so an answer without it leaves the caller's list alone.
    entries.clear();
    const char* p = at + std::strlen(key);
    for (;;) {
        int id = 0;
        int second = 0;
        int third = 0;
        const int got = hexIdentifier ? ScanC(p, "%X:%d:%d", reinterpret_cast<unsigned*>(&id), &second, &third)
                                      : ScanC(p, "%d:%d:%d", &id, &second, &third);
        // For "12:500:7,0:0:0;" the first entry becomes "12 (7)", the second is dropped for its
        // zero identifier, and the empty rest ends the loop here.
        if (got != 3)
            break;
        // A second number of 60,000 or more (a negative one too) is no sensor heard.
        if (uint32_t(second) < 60000 && id != 0)
            entries << (hexIdentifier ? QString::number(uint32_t(id), 16).toUpper() : QString::number(id)) +
                           QStringLiteral(" (%1)").arg(third);
        const char* next = std::strpbrk(p, ",;");
        if (!next)
            break;
        p = next + 1;
    }
    return true;
}

bool ParseOneWireTemp(const char* answer, float& value)
{
    return ScanC(answer, "TEMPFROMADDR=%f", &value) == 1;
}

QString OneWireTempText(float value)
{
    // The float's own shortest digits: 23.9 shows as 23.9, not as the
    // nearest double's 23.8999996185303.
    return GeneralText(QString::number(value, 'g', 7).toDouble());
}

int OneWireBarPosition(float value)
{
    // The fraction is cut toward zero: 23.9 gives -23 and -5.5 gives 5.
    return -int(std::trunc(value));
}
