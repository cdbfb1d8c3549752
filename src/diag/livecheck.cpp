/*
 * Does the common work of the live checks: it takes the terminal's CAN answer apart, appends lines
 * to log files and turns raw numbers into text. ParseCanTest fills the frames, whose fields are
 * then picked out with Bytes. AppendLiveLog puts a time stamp before its text and leaves the
 * writing to AppendLiveLine. The stamp depends on LiveClockStart, which SetLiveClockStart changes
 * for all later lines.
 */
#include "diag/livecheck.h"

#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/services/messagelog.h"
#include "core/services/programdir.h"
#include "core/services/textformat.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <cstring>

uint32_t TCanFrame::Bytes(int first, int count) const
{
    // At most four bytes fit, and first + count may not pass 8. Bytes 0x34, 0x12 give 0x1234.
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = v << 8 | Byte(first + i);
    return v;
}

bool ParseCanTest(const char* answer, TCanFrames& frames)
{
    static constexpr char kHead[] = "CANTEST=";
    if (std::strncmp(answer, kHead, sizeof kHead - 1) != 0)
        return false;
    const char* p = answer + sizeof kHead - 1;
    // Filled aside and copied at the end, so a failed parse leaves the caller's frames untouched.
    TCanFrames read{};
    for (TCanFrame& f : read) {
        unsigned id = 0, a = 0, b = 0;
        int used = 0;
        // %n is not counted as a conversion, hence 3. It tells how far to move p, and the next %x
        // skips the white space.
        if (ScanC(p, "%x.%x.%x%n", &id, &a, &b, &used) != 3)
            return false;
        f = {id, a, b};
        p += used;
    }
    frames = read;
    return true;
}

QByteArray CanTestQuery(bool active, const QString& speed)
{
    return QByteArray("CANTEST=") + (active ? "1" : "0") + ',' + speed.toLatin1() + ";$";
}

QString Hex8(uint32_t v)
{
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

QString BitCell(uint32_t word, int first)
{
    QString text;
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && i % 4 == 0)
            text += QLatin1Char(' ');
        text += (word >> (first + i)) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

bool AppendLiveLog(const QString& folder, const QString& fileName, const QByteArray& text)
{
    return AppendLiveLine(folder, fileName, QByteArray(ToAnsi(LiveStamp()).c_str()) + " | " + text);
}

bool AppendLiveLine(const QString& folder, const QString& fileName, const QByteArray& line)
{
    const QString dir = ProgramPath(folder);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The 2 stands for CR LF; a short write is reported as false.
    return file.write(line + "\r\n") == line.size() + 2;
}

namespace {

QDateTime LiveClockStart;

} // namespace

QString LiveStamp()
{
    if (LiveClockStart.isValid())
        return DateTimeText(LiveClockStart.addMSecs(Clock().NowMs()));
    return DateTimeText(QDateTime::currentDateTime());
}

void SetLiveClockStart(const QDateTime& start)
{
    LiveClockStart = start;
}

namespace {

// Rounds to the given number of significant digits.
double Significant(double v, int digits)
{
    // Zero has no logarithm, so it must leave before the exponent is taken.
    if (v == 0 || !std::isfinite(v))
        return v;
    const int exponent = int(std::floor(std::log10(std::fabs(v))));
    // For 1234.5 and three digits the exponent is 3 and the scale 0.1; 123.45 rounds to 123 and
    // gives 1230.
    const double scale = std::pow(10.0, digits - 1 - exponent);
    return std::round(v * scale) / scale;
}

} // namespace

QString FixedText(double v, int precision, int digits)
{
    const QLocale locale;
    return locale.toString(Significant(v, precision), 'f', digits).remove(locale.groupSeparator());
}

QString GroupedText(double v, int precision, int digits)
{
    return QLocale().toString(Significant(v, precision), 'f', digits);
}

QString GeneralText(double v)
{
    // QString::number writes a point in every locale, so the user's decimal sign is put in
    // afterwards.
    QString text = QString::number(v, 'g', 15);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

uint32_t HexFieldValue(const QString& text)
{
    if (text.isEmpty() || text.size() > 8)
        return 0;
    // Checked by hand because toUInt would also accept surrounding blanks, a sign or a 0x prefix.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return 0;
    }
    bool ok = false;
    const uint32_t v = text.toUInt(&ok, 16);
    return ok ? v : 0;
}

double LeadingNumber(const QString& text)
{
    double v = 0;
    if (ScanC(text.toLatin1().constData(), "%lf", &v) != 1)
        return 0;
    return v;
}

uint32_t TuneRaw(uint64_t data, int startBit, uint32_t mask)
{
    // Shifting a 64-bit value by a negative count or by 64 and more is undefined.
    if (startBit < 0 || startBit > 63)
        return 0;
    return uint32_t(data >> startBit) & mask;
}

QString MeasuredText(uint32_t raw, uint32_t mask, double coeff, double shift)
{
    // Otherwise raw 100 with coeff 0.5 and shift -40 reads "10 (100)".
    if (raw == mask)
        return QStringLiteral("-");
    return GeneralText(double(raw) * coeff + shift) + QStringLiteral(" (") + QString::number(int32_t(raw)) +
           QLatin1Char(')');
}

QString DiscreteText(uint32_t raw)
{
    switch (raw) {
    case 0: return QStringLiteral("false");
    case 1: return QStringLiteral("true");
    case 3: return QStringLiteral("-");
    default: return QStringLiteral("error");
    }
}
