// What the flash and memory-card tools share: the CRC of the terminal's flash
// blocks, the header of a camera shot, names that may become local paths, and
// the opening of a folder in the file manager.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

class TGpsConfForm;

// CRC-16/MODBUS with its two bytes exchanged, so that it equals the 16-bit
// little-endian field the terminal stores high byte first ("123456789": 0x374B).
uint16_t Crc16Modbus(const uint8_t* data, size_t length);

// One 512-byte block of flash at address; its first length bytes go to buffer.
// Ten attempts, then the error is logged and the result is false.
bool ReadFlashBlock(TGpsConfForm& form, uint8_t* buffer, uint32_t address, int length);

// The header of a shot as the tool reads it.
struct TShotHeader {
    uint8_t Tag = 0;
    uint32_t Packed = 0;
    uint16_t Number = 0;
    uint32_t Size = 0;
    uint16_t StoredCrc = 0;
    uint16_t Crc = 0;

    bool Valid() const { return StoredCrc == Crc; }
    int Year() const { return int(Packed >> 25) + 1980; }
    int Month() const { return int(Packed >> 21) & 0x0F; }
    int Day() const { return int(Packed >> 16) & 0x1F; }
    int Hour() const { return int(Packed >> 11) & 0x1F; }
    int Minute() const { return int(Packed >> 5) & 0x3F; }
    int Second() const { return int(Packed & 0x1F) * 2; }
    // Data blocks after the header block: one more than the data need when
    // the size is a multiple of 512.
    int Pieces() const { return int(Size / 512) + 1; }
};
TShotHeader ParseShotHeader(const uint8_t* header23);
// "Year_2023/Mon_05/Date_07/ZDDS_<serial>_..." below the "CAM" folder.
QString ShotRelativePath(const TShotHeader& h, const QString& serial);

// A name that may stand as one level of a local path: not empty, not "." or
// "..", without separators, drive colons or control characters.
bool UsableName(std::string_view name);
bool UsableName(const QString& name);

// A file copied from the terminal block by block. It is written as
// "<path>.partial" and renamed over path only once whole, so a copy that stops
// early never replaces an earlier whole file nor looks like a whole one.
class TLocalCopy {
public:
    explicit TLocalCopy(const QString& path);
    QString PartialPath() const { return FPartial.fileName(); }
    // Creates the partial file; false when it cannot be created.
    bool Open();
    bool Write(const char* data, qint64 size);
    // The copy is whole: it takes its place. False when it cannot, and then
    // it stays as the partial file.
    bool Commit();
    // The copy stopped early: what came stays as the partial file, and the
    // log says so and names both files.
    void KeepPartial(TGpsConfForm& form);

private:
    QString FPath;
    QFile FPartial;
};

// Opens a folder in the file manager; tests put a recorder in its place.
void OpenFolder(const QString& path);
std::function<void(const QString&)> SetFolderOpener(std::function<void(const QString&)> opener);
