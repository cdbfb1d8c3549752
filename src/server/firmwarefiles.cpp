/*
 * Builds, checks, writes and looks up firmware files in the program's firmware folder. A file
 * holds little-endian numbers: a length word, a checksum, a counted version text, a counted date
 * text, then the image up to the end. WriteFirmwareFile hands what BuildFirmwareFile lays out to
 * WriteFileReplacing, and CheckLocalFirmware walks the same layout back, so the two must change
 * together. No state is kept between calls.
 */
#include "server/firmwarefiles.h"

#include "core/services/programdir.h"
#include "server/updateprotocol.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

void PutU16(QByteArray& b, uint16_t value)
{
    char bytes[2];
    qToLittleEndian<uint16_t>(value, bytes);
    b.append(bytes, 2);
}

uint16_t U16At(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<uint16_t>(b.constData() + offset);
}

} // namespace

QString FirmwareDir()
{
    return ProgramPath(QStringLiteral("firmware"));
}

QString FirmwareFilePath(const QString& firmwareName)
{
    return FirmwareDir() + '/' + firmwareName + QStringLiteral(".eraw");
}

QString LoaderFilePath()
{
    return FirmwareDir() + QStringLiteral("/MVUSBFWLoader.exe");
}

QByteArray BuildFirmwareFile(const QByteArray& versionText, uint32_t buildTime, const QByteArray& image)
{
    const QDateTime built = QDateTime::fromSecsSinceEpoch(buildTime).toLocalTime();
    const QByteArray date = built.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toLatin1();
    QByteArray file;
    const qsizetype header = 10 + versionText.size() + date.size();
    file.reserve(header + image.size());
    char first[4];
    // The length covers header and image and carries the top bit: a 39-byte header and a 1000-byte
    // image give 1039, stored as 0x8000040F.
    qToLittleEndian<uint32_t>(uint32_t(header + image.size()) | 0x80000000u, first);
    file.append(first, 4);
    PutU16(file, 0);
    PutU16(file, uint16_t(versionText.size()));
    file.append(versionText);
    PutU16(file, uint16_t(date.size()));
    file.append(date);
    file.append(image);
    // The sum is taken while its own field at offset 4 is still zero, then stored there. The count
    // passed is the size modulo 65536, so 4464 for a 70000-byte file.
    const uint16_t sum = OnesComplementSum16(file.constData(), uint16_t(file.size() % 65536));
    qToLittleEndian<uint16_t>(sum, file.data() + 4);
    return file;
}

bool CheckLocalFirmware(const QString& firmwareName, uint32_t imageSize, uint32_t imageCrc)
{
    if (!IsFirmwareName(firmwareName))
        return false;
    QFile f(FirmwareFilePath(firmwareName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The size is tested before readAll, so an oversized file is not loaded. At least 8 bytes are
    // needed to read the version length at offset 6.
    const qint64 size = f.size();
    if (size > kMaxFirmwareImage + 0x20000)
        return false;
    const QByteArray file = f.readAll();
    if (file.size() < size || file.size() < 8)
        return false;
    const qsizetype v = U16At(file, 6);
    if (file.size() < 10 + v)
        return false;
    // With a 10-byte version and a 19-byte date, the date length is read at offset 18 and the
    // image starts at 39. A date length running past the end makes the difference below negative,
    // which matches no image size.
    const qsizetype header = 10 + v + U16At(file, 8 + v);
    if (file.size() - header != qsizetype(imageSize))
        return false;
    return Crc32Update(0xFFFFFFFFu, file.constData() + header, imageSize) == imageCrc;
}

bool WriteFileReplacing(const QString& path, const QByteArray& data, bool executable, QString* error)
{
    QSaveFile f(path);
    // The chain stops at the first failure, so a short write is never committed and the old file
    // stays.
    bool ok = f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
    if (ok && executable)
        ok = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

bool WriteFirmwareFile(const QString& firmwareName, uint32_t buildTime, const QByteArray& image, QString* error)
{
    if (!IsFirmwareName(firmwareName)) {
        if (error)
            *error = QStringLiteral("firmware name refused");
        return false;
    }
    if (!QDir().mkpath(FirmwareDir())) {
        if (error)
            *error = QStringLiteral("cannot create ") + FirmwareDir();
        return false;
    }
    return WriteFileReplacing(FirmwareFilePath(firmwareName),
                              BuildFirmwareFile(firmwareName.toLatin1(), buildTime, image), false, error);
}

std::optional<TLocalFirmware> FindNewestLocalFirmware(const QString& familyName)
{
    std::optional<TLocalFirmware> newest;
    const QString prefix = familyName.left(5);
    const QStringList names = QDir(FirmwareDir()).entryList({QStringLiteral("*.eraw")}, QDir::Files, QDir::Name);
    for (const QString& file : names) {
        if (file.left(5) != prefix || !IsKnownFirmwareTag(file))
            continue;
        // Cutting at the last dot keeps the one inside the version: "JUNT-12.60.eraw" gives
        // "JUNT-12.60".
        const QString name = file.left(file.lastIndexOf('.'));
        int major = 0, minor = 0;
        if (!IsFirmwareName(name) || !ParseFirmwareVersion(name, major, minor))
            continue;
        // The search starts from 0.0 and needs a strictly higher version: 12.60 beats 12.9,
        // because the parts compare as numbers.
        const int newestMajor = newest ? newest->Major : 0, newestMinor = newest ? newest->Minor : 0;
        if (major > newestMajor || (major == newestMajor && minor > newestMinor))
            newest = TLocalFirmware{name, major, minor};
    }
    return newest;
}
