/*
 * Converts between day counts, QDateTime and the server's date texts, and takes a file's bytes out
 * of a BSON answer. Both directions of the date conversion count from DayZero, and the text
 * functions are built on them. ReadDownloadedFile validates the whole document before walking it,
 * then hands iterators down to ReadDevice and ReadFiles, which fill one common buffer and stop at
 * the first member of a wrong type.
 */
#include "server/serverdata.h"

#include "core/services/textformat.h"

#include <bson/bson.h>
#include <cmath>

namespace {

const QDate DayZero(1899, 12, 30);

} // namespace

QDateTime DateTimeFromDays(TDateTime value)
{
    // Rounding to whole milliseconds first keeps floating-point noise out of the split. 1.5 gives
    // 129600000 ms, which is day 1 and 43200000 ms, or 31 December 1899 at 12:00.
    const qint64 ms = std::llround(value * 86400000.0);
    qint64 days = ms / 86400000;
    qint64 rest = ms % 86400000;
    // Division truncates towards zero, so a time before DayZero leaves a negative rest. -0.25
    // gives day 0 and -21600000 ms, which becomes day -1 and 64800000 ms, or 29 December at 18:00.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    return QDateTime(DayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

TDateTime DaysFromDateTime(const QDateTime& value)
{
    return double(DayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QString DateTimeToIso(TDateTime value)
{
    const QDateTime local = DateTimeFromDays(value);
    const int offset = local.offsetFromUtc();
    // The sign is printed separately, so the minutes are taken from the absolute offset: -12600
    // seconds are 210 minutes and give "-03:30".
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        + QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

TDateTime ParseServerDate(const QString& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, offH = 0, offM = 0;
    const QByteArray bytes = text.toLatin1();
    const int read = ScanC(bytes.constData(), "%d-%d-%dT%d:%d:%d.%d +%d:%d", &y, &mo, &d, &h, &mi, &s, &ms, &offH, &offM);
    if (read < 6)
        return 0;
    const QDate date(y, mo, d);
    if (!date.isValid() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return 0;
    TDateTime value = DaysFromDateTime(QDateTime(date, QTime(h, mi, s, ms)));
    // Eight numbers reach as far as the offset's hours; missing offset minutes stay 0. "+03:30"
    // adds 3/24 + 30/1440, about 0.1458 day.
    if (read >= 8)
        value = value + offH / 24.0 + offM / 1440.0;
    return value;
}

namespace {

// Expects an iterator already inside the "datafiles" array. Each "content" replaces the one before
// it, and other members are skipped.
bool ReadFiles(bson_iter_t& files, QByteArray* content, QString* error)
{
    while (bson_iter_next(&files)) {
        bson_iter_t file;
        if (!BSON_ITER_HOLDS_DOCUMENT(&files) || !bson_iter_recurse(&files, &file)) {
            *error = QStringLiteral("A file of the answer is not an object");
            return false;
        }
        while (bson_iter_next(&file)) {
            if (strcmp(bson_iter_key(&file), "content") != 0)
                continue;
            if (!BSON_ITER_HOLDS_BINARY(&file)) {
                *error = QStringLiteral("The member \"content\" is not binary data");
                return false;
            }
            bson_subtype_t subtype;
            uint32_t length = 0;
            const uint8_t* data = nullptr;
            bson_iter_binary(&file, &subtype, &length, &data);
            *content = QByteArray(reinterpret_cast<const char*>(data), int(length));
            // Because of this byte even a file of length zero leaves the buffer non-empty, which
            // is how ReadDownloadedFile tells it from no file at all.
            content->append('\0');
        }
    }
    return true;
}

// "device_id" and "result" are checked for their type only. A device without "datafiles" is
// accepted and leaves content as it was.
bool ReadDevice(bson_iter_t& device, QByteArray* content, QString* error)
{
    while (bson_iter_next(&device)) {
        const char* key = bson_iter_key(&device);
        if (strcmp(key, "device_id") == 0) {
            if (!BSON_ITER_HOLDS_NUMBER(&device)) {
                *error = QStringLiteral("The member \"device_id\" is not a number");
                return false;
            }
        } else if (strcmp(key, "result") == 0) {
            if (!BSON_ITER_HOLDS_UTF8(&device)) {
                *error = QStringLiteral("The member \"result\" is not a text");
                return false;
            }
        } else if (strcmp(key, "datafiles") == 0) {
            bson_iter_t files;
            if (!BSON_ITER_HOLDS_ARRAY(&device) || !bson_iter_recurse(&device, &files)) {
                *error = QStringLiteral("The member \"datafiles\" is not an array");
                return false;
            }
            if (!ReadFiles(files, content, error))
                return false;
        }
    }
    return true;
}

} // namespace

bool ReadDownloadedFile(const QByteArray& raw, QByteArray* content, QString* error)
{
    bson_t doc;
    // Stays 0 when the raw bytes cannot be taken as a document at all, before validation has run.
    size_t offset = 0;
    // The document borrows the bytes of raw without copying them, so raw must stay unchanged while
    // the iterators are in use.
    if (!bson_init_static(&doc, reinterpret_cast<const uint8_t*>(raw.constData()), size_t(raw.size()))
        || !bson_validate(&doc, BSON_VALIDATE_NONE, &offset)) {
        *error = QStringLiteral("The answer is not a valid BSON document (byte %1)").arg(offset);
        return false;
    }
    bson_iter_t top;
    bson_iter_init(&top, &doc);
    while (bson_iter_next(&top)) {
        if (!BSON_ITER_HOLDS_ARRAY(&top))
            continue;
        bson_iter_t devices;
        bson_iter_recurse(&top, &devices);
        // Collected apart from the caller's buffer, so an error in a later device leaves *content
        // untouched.
        QByteArray found;
        while (bson_iter_next(&devices)) {
            bson_iter_t device;
            if (!BSON_ITER_HOLDS_DOCUMENT(&devices) || !bson_iter_recurse(&devices, &device)) {
                *error = QStringLiteral("A device of the answer is not an object");
                return false;
            }
            if (!ReadDevice(device, &found, error))
                return false;
        }
        // An answer without a file is still a success: the result is true and *content keeps what
        // it held. Callers therefore empty their buffer before the download.
        if (!found.isEmpty())
            *content = found;
        return true;
    }
    *error = QStringLiteral("The answer holds no device list");
    return false;
}
