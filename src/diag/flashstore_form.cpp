// Camera shots and record pages read from the terminal's flash, one block per
// command, on the window's thread.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/services/messagelog.h"
#include "core/services/programdir.h"
#include "diag/flashstore.h"
#include "vcl/extctrls.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <array>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Computed at compile time: each entry is the CRC of one byte value, shifted low bit first with
// the reflected polynomial 0xA001. Entry 1 is 0xC0C1.
constexpr std::array<uint16_t, 256> CrcTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        table[size_t(i)] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kCrcTable = CrcTable();

// Little-endian number of width bytes, at most four: the highest byte is taken first and moves up
// as the lower ones follow, so 34 12 gives 0x1234.
uint32_t Le(const uint8_t* p, int width)
{
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The opener lives in a function-local static, made on first use, and is handed out by reference
// so that SetFolderOpener can exchange it.
std::function<void(const QString&)>& FolderOpener()
{
    static std::function<void(const QString&)> opener = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

constexpr int kBlock = 512;
constexpr int kPage = 528;
// A page answer is the 528 bytes of the page and two bytes of CRC.
constexpr int kPageAnswer = 530;
constexpr int kSlots = 64;
constexpr uint32_t kSlotSize = 65536;

} // namespace

uint16_t Crc16Modbus(const uint8_t* data, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i)
        crc = uint16_t((crc >> 8) ^ kCrcTable[(crc ^ data[i]) & 0xFF]);
    // The usual MODBUS result for "123456789" is 0x4B37; the exchange makes it 0x374B, so callers
    // can compare it directly with a field read by Le.
    return uint16_t((crc << 8) | (crc >> 8));
}

bool ReadFlashBlock(TGpsConfForm& form, uint8_t* buffer, uint32_t address, int length)
{
    // The command goes into the form's shared FCommand and replaces what was there. It is built
    // once, as every attempt sends the same text.
    FormatCommand(form.FCommand, "vReadDataFromSST1,%u;", address);
    // The buffer is cleared first, so it holds zeros and no old data when all attempts fail.
    std::memset(buffer, 0, size_t(length));
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Leftovers of an earlier answer are purged before each attempt, or they could be taken
        // for the start of this one.
        form.PurgeCurrentDevice();
        form.SendCommand();
        char block[kBlock] = {};
        form.ReceiveOnce(block, kBlock);
        // A whole block has to arrive even when the caller wants only a few bytes of it. length
        // must not exceed 512, the size of the local block.
        if (form.FTransferCount >= kBlock) {
            std::memcpy(buffer, block, size_t(length));
            return true;
        }
        Clock().SleepMs(100);
    }
    form.LogBilingual("Ошибка отправки данных устройству", "Error sending data to the device");
    return false;
}

// Needs 23 readable bytes: the CRC covers the first 21 and is stored in the last two. No field is
// checked here, so the caller has to ask Valid() before using the others.
TShotHeader ParseShotHeader(const uint8_t* h)
{
    TShotHeader s;
    s.Tag = h[4];
    s.Packed = Le(h + 5, 4);
    s.Number = uint16_t(Le(h + 9, 2));
    s.Size = Le(h + 11, 4);
    s.StoredCrc = uint16_t(Le(h + 21, 2));
    s.Crc = Crc16Modbus(h, 21);
    return s;
}

// The file name repeats the date with a two-digit year. Serial 1234567, tag 0, number 42 and
// 12:34:56 on 7 May 2023 give "ZDDS_1234567_00_230507_123456_00042.jpg". The serial goes in as
// given, so the caller has to check it.
QString ShotRelativePath(const TShotHeader& h, const QString& serial)
{
    const std::string folders = Format("Year_%04d/Mon_%02d/Date_%02d/", h.Year(), h.Month(), h.Day());
    const std::string name = Format("ZDDS_%s_%02d_%02d%02d%02d_%02d%02d%02d_%05d.jpg", serial, int(h.Tag),
                                    h.Year() - 2000, h.Month(), h.Day(), h.Hour(), h.Minute(), h.Second(),
                                    int(h.Number));
    return QString::fromStdString(folders + name);
}

bool UsableName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Plain char may be signed; without the cast the bytes of non-Latin letters in UTF-8 would
        // be negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

bool UsableName(const QString& name)
{
    return UsableName(std::string_view(name.toStdString()));
}

TLocalCopy::TLocalCopy(const QString& path) : FPath(path), FPartial(path + QStringLiteral(".partial")) {}

bool TLocalCopy::Open()
{
    // Something other than a file under the name could never be replaced.
    const QFileInfo target(FPath);
    if (target.exists() && !target.isFile())
        return false;
    // A partial file left by an earlier attempt is emptied, so old and new data do not mix.
    return FPartial.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool TLocalCopy::Write(const char* data, qint64 size)
{
    // A short write, as on a full disk, counts as a failure.
    return FPartial.write(data, size) == size;
}

bool TLocalCopy::Commit()
{
    // On disk before the rename, so a crash leaves the old file or the new one.
    const bool written = FPartial.flush() && ::fsync(FPartial.handle()) == 0;
    // The handle is needed for the sync above, so the file is closed only after it. The rename
    // then replaces an existing file in one step.
    FPartial.close();
    return written && std::rename(QFile::encodeName(FPartial.fileName()).constData(),
                                  QFile::encodeName(FPath).constData()) == 0;
}

// Also serves after a failed Commit, when the file is closed already. Whether something exists
// under the final name chooses the message, as only then is there an earlier file to speak of.
void TLocalCopy::KeepPartial(TGpsConfForm& form)
{
    FPartial.close();
    const QString partial = QDir::toNativeSeparators(FPartial.fileName());
    const QString whole = QDir::toNativeSeparators(FPath);
    if (QFile::exists(FPath))
        form.LogBilingual("Копирование прервано: полученные данные сохранены в %s, прежний файл %s не изменён",
                          "The copy stopped early: what came is kept in %s, the earlier file %s is left as it was",
                          partial, whole);
    else
        form.LogBilingual("Копирование прервано: полученные данные сохранены в %s, файл %s не создан",
                          "The copy stopped early: what came is kept in %s, the file %s is not made", partial, whole);
}

void OpenFolder(const QString& path)
{
    // An empty function is allowed as opener and means that nothing is opened.
    if (FolderOpener())
        FolderOpener()(path);
}

std::function<void(const QString&)> SetFolderOpener(std::function<void(const QString&)> opener)
{
    // After the exchange the parameter holds the former opener; returning it lets the caller put
    // it back later.
    std::swap(FolderOpener(), opener);
    return opener;
}

// Every slot with a valid header becomes a JPEG under "CAM", sorted by date.
void TGpsConfForm::Button38Click(TObject*)
{
    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Ошибка при открытии порта USB", "Error opening USB port");
    } else {
        LogTextPlain("Start: %s", DateTimeText(QDateTime::currentDateTime()));
        const QString serial = SerNum->Caption();
        for (int slot = 0; slot < kSlots; ++slot) {
            uint8_t header[23];
            // No answer after ten attempts ends the whole run, as the following slots would most
            // likely wait in vain too. A slot with a wrong CRC is only passed over.
            if (!ReadFlashBlock(*this, header, uint32_t(slot) * kSlotSize, sizeof header))
                break;
            const TShotHeader h = ParseShotHeader(header);
            if (!h.Valid()) {
                LogTextPlain("Shot %d error, Wrong CRC %04X (calc %04X), %d,%d, %d\r\n", slot, int(h.StoredCrc),
                             int(h.Crc), 23, 2, 21);
                continue;
            }
            LogTextPlain("Shot %05d OK, size %05d, pieces %d, year %04d, Mon %02d, Date %02d, Time %02d%02d%02d\r\n",
                         int(h.Number), h.Size, h.Pieces(), h.Year(), h.Month(), h.Day(), h.Hour(), h.Minute(),
                         h.Second());
            const QString relative = ShotRelativePath(h, serial);
            // The serial is the one part not made of numbers here.
            QString path = ProgramPath(QStringLiteral("CAM")) + QLatin1Char('/') + relative;
            if (path.size() > 1023)
                path.truncate(1023);
            QDir().mkpath(QFileInfo(path).path());
            TLocalCopy file(path);
            if (!UsableName(serial) || !file.Open()) {
                LogTextPlain("Unable to create file %s", QDir::toNativeSeparators(path));
                Clock().SleepMs(100);
                continue;
            }
            bool whole = true;
            // Piece 0 is the header block, so the data begin with piece 1. The loop stops at the
            // first piece that cannot be read or written.
            for (int piece = 1; piece <= h.Pieces() && whole; ++piece) {
                uint8_t block[kBlock];
                // The last piece holds the remainder: 1300 bytes make pieces of 512, 512 and 276.
                // For 1024 bytes the third piece is read but adds nothing to the file.
                const int count = piece == h.Pieces() ? int(h.Size % kBlock) : kBlock;
                // The address is the slot's start plus the piece's offset: slot 2, piece 1 is
                // 131072 + 512 = 131584. If the read fails, the write is not tried.
                whole = ReadFlashBlock(*this, block, uint32_t(slot) * kSlotSize + uint32_t(piece) * kBlock, kBlock) &&
                        file.Write(reinterpret_cast<const char*>(block), count);
            }
            if (whole && !file.Commit()) {
                LogTextPlain("Unable to create file %s", QDir::toNativeSeparators(path));
                whole = false;
            }
            // Covers both a broken transfer and a failed Commit; the run then goes on with the
            // next slot.
            if (!whole)
                file.KeepPartial(*this);
            Clock().SleepMs(100);
        }
    }
    CloseDevice(FCurrentDevice);
    LogTextPlain("Stop: %s", DateTimeText(QDateTime::currentDateTime()));
}

// The record pages into "Data/<serial>/<serial>-<date>-<time>.sbin", byte for byte.
void TGpsConfForm::ReadSBINClick(TObject*)
{
    const int64_t started = Clock().NowMs() / 1000;
    // Taken before the device is opened, so the file name carries the time of the click and not
    // that of the end of the reading.
    const QDateTime now = QDateTime::currentDateTime();
    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    LogBilingual("Идёт считывание записей из прибора, пожалуйста, подождите...",
                 "Reading records is in progress, please wait ...");
    std::array<char, kPageAnswer> answer{};
    // What arrives here is not looked at; the buffer is cleared again before each page answer.
    ReceiveOnce(answer.data(), kPageAnswer);

    // The work sits in a lambda so that each early return leaves only the lambda: the elapsed time
    // is still logged and the device still closed below.
    [&] {
        FormatCommand(FCommand, "FL_GET_NUM");
        PurgeCurrentDevice();
        SendCommand();
        uint8_t word[4] = {};
        ReceiveOnce(reinterpret_cast<char*>(word), 4);
        if (FTransferCount != 4) {
            LogBilingual("Ошибка чтения числа записей", "Error reading record number");
            return;
        }
        const uint32_t v = Le(word, 4);
        LogText(1, "size %08X", v);
        // The upper half of the word without its top bit, so the number lies between 0 and 32767:
        // 0x00120034 gives 18.
        int last = int((v >> 16) & 0x7FFF);
        if (last > 20000) {
            LogBilingual("Количество страниц %d слишком большое, считываем первую тысячу",
                         "Too much pages to read (%d), read first 1000", last);
            last = 1000;
        }
        const QString serial = SerNum->Caption();
        bool isNumber = false;
        // A serial that is not a number becomes 0000000 in the file name, while the folder keeps
        // the serial's own text.
        const int serialNumber = serial.toInt(&isNumber);
        const QString folder = ProgramPath(QStringLiteral("Data")) + QLatin1Char('/') + serial;
        const QString path = folder + QLatin1Char('/') +
                             QString::fromStdString(Format("%07d-%02d%02d%02d-%02d%02d%02d.sbin",
                                                           isNumber ? serialNumber : 0, now.date().year() - 2000,
                                                           now.date().month(), now.date().day(), now.time().hour(),
                                                           now.time().minute(), now.time().second()));
        // QSaveFile writes to a temporary file and puts it under the final name on commit; leaving
        // without a commit discards it.
        QSaveFile file(path);
        // The order matters: the serial is checked first, so an unusable one creates neither a
        // folder nor a file.
        if (!UsableName(serial) || !QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)) {
            LogBilingual("Ошибка открытия файла на запись", "Error opening file");
            return;
        }
        LogBilingual("Чтение %d страниц данных, пожалуйста, подождите...", "%d pages of data to read, please wait...",
                     last);
        static const QByteArray filler(16, char(0xFF));
        // The loop includes page number last, which is also the page that gets its unused end cut
        // off.
        for (int page = 0; page <= last; ++page) {
            FormatCommand(FCommand, "FL_READ_CRC,%d;", page);
            bool done = false;
            for (int attempt = 0; attempt < 3 && !done; ++attempt) {
                PurgeCurrentDevice();
                SendCommand();
                answer.fill(0);
                ReceiveOnce(answer.data(), kPageAnswer);
                // Only a complete answer has its CRC at bytes 528 and 529; a shorter one counts as
                // a failed attempt.
                if (FTransferCount == kPageAnswer) {
                    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.data());
                    const uint16_t stored = uint16_t(Le(bytes + kPage, 2));
                    const uint16_t crc = Crc16Modbus(bytes, kPage);
                    if (stored == crc) {
                        QByteArray data(answer.data(), kPage);
                        // Erased memory at the end of the last page is cut in steps of 16 bytes,
                        // and at least 16 stay. If the last byte other than FF is the 40th, the
                        // page shrinks from 528 to 48 bytes.
                        if (page == last)
                            while (data.size() > 16 && data.endsWith(filler))
                                data.chop(16);
                        done = file.write(data) == data.size();
                    } else {
                        LogBilingual("Ошибка CRC: %04X != %04X", "CRC error: %04X != %04X", int(stored), int(crc));
                    }
                }
                if (!done) {
                    LogBilingual("Страница %d не прочитана", "Page %d not readed", page);
                    Clock().SleepMs(50);
                }
            }
            // A page given up stays in the file as erased memory, so the
            // pages after it keep their places.
            if (!done)
                file.write(QByteArray(kPage, char(0xFF)));
        }
        // An earlier write error also makes the commit fail, and then no file appears under the
        // name and the folder is not opened.
        if (!file.commit()) {
            LogBilingual("Ошибка открытия файла на запись", "Error opening file");
            return;
        }
        OpenFolder(folder);
    }();
    LogBilingual("Чтение за %d секунд", "%d seconds", int(Clock().NowMs() / 1000 - started));
    CloseDevice(FCurrentDevice);
}
