#pragma once
// The firmware folder beside the program: ".eraw" files (a header with the
// firmware name and build date, then the image), the newest file of a family,
// and the loader program's place.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

QString FirmwareDir();
// The file of a firmware name ("JUNT-12.60" -> firmware/JUNT-12.60.eraw).
QString FirmwareFilePath(const QString& firmwareName);
QString LoaderFilePath();

// The whole file: header and image, its sum filled in. The build date is the
// build time in the PC's local time zone.
QByteArray BuildFirmwareFile(const QByteArray& versionText, uint32_t buildTime, const QByteArray& image);

// Whether the file of that name holds an image of that size and CRC-32.
bool CheckLocalFirmware(const QString& firmwareName, uint32_t imageSize, uint32_t imageCrc);

// Writes the file under a unique temporary name and renames it into place, so
// two threads of one family never interleave and a failed write leaves the
// old file as it was. The name must pass IsFirmwareName.
bool WriteFirmwareFile(const QString& firmwareName, uint32_t buildTime, const QByteArray& image,
                       QString* error = nullptr);

struct TLocalFirmware {
    QString Name;
    int Major = 0;
    int Minor = 0;
};
// The newest file whose name begins with the family's model tag and "-".
std::optional<TLocalFirmware> FindNewestLocalFirmware(const QString& familyName);

// Writes data under a unique temporary name beside path and renames it into
// place; with executable the file may be run by its owner.
bool WriteFileReplacing(const QString& path, const QByteArray& data, bool executable, QString* error);
