/*
 * Builds the requests sent to the update server and takes its replies apart, with the checksums
 * both need. A request starts in UpdateFrameHead, gets its numbers through PutU32 and is closed by
 * SealUpdateFrame, in that order, because the CRC-8 covers what was written before it. Numbers are
 * little-endian at fixed offsets, so the parsers check the size before they read a field. A reply
 * that fails a check gives an empty optional and, if asked for, the reason.
 */
#include "server/updateprotocol.h"

#include <QRegularExpression>
#include <QtEndian>
#include <array>

namespace {

// Before the name stand the "+" (1 byte), the length (4), the request id (4) and the type (1),
// together 10. With 16 bytes of name, the next field begins at 26.
constexpr int kNameOffset = 10;
constexpr int kNameLength = 16;

// Each entry is the CRC of one byte value after eight shifts, low bit first. Entry 0x80 shifts
// down to 1 in seven steps, and the eighth gives 0x8C.
constexpr std::array<uint8_t, 256> MakeCrc8Table()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint8_t crc = uint8_t(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint8_t((crc >> 1) ^ 0x8C) : uint8_t(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr auto kCrc8Table = MakeCrc8Table();
constexpr auto kCrc32Table = MakeCrc32Table();

// The offset is not checked: the caller must know that four bytes are there. The conversion
// accepts unaligned positions, such as 1 and 5 in the frame head.
uint32_t U32At(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<uint32_t>(b.constData() + offset);
}

void PutU32(QByteArray& b, qsizetype offset, uint32_t value)
{
    qToLittleEndian<uint32_t>(value, b.data() + offset);
}

} // namespace

QByteArray UpdateFrameHead(uint32_t payloadLength, uint32_t requestId, uint8_t type, const QByteArray& name)
{
    // The 13 bytes around the payload are the 10 of the head plus CRC-8, CR and LF. The payload
    // length includes the name field, so 16 gives the 29-byte query and 28 the 41-byte request.
    QByteArray frame(int(payloadLength) + 13, '\0');
    frame[0] = '+';
    PutU32(frame, 1, payloadLength);
    PutU32(frame, 5, requestId);
    frame[9] = char(type);
    // A longer name is cut to 16 bytes; a shorter one leaves the zeros that FrameName stops at.
    const QByteArray field = name.left(kNameLength);
    std::copy(field.begin(), field.end(), frame.begin() + kNameOffset);
    return frame;
}

namespace {

void Say(QString* why, const char* text)
{
    if (why)
        *why = QString::fromLatin1(text);
}

} // namespace

uint8_t Crc8Maxim(const void* bytes, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint8_t crc = 0;
    for (size_t i = 0; i < count; ++i)
        crc = kCrc8Table[crc ^ p[i]];
    return crc;
}

// The result can be passed back in as crc to continue over the next block, which gives the same
// value as one call over both.
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        crc = kCrc32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint16_t OnesComplementSum16(const void* bytes, uint16_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t sum = 0;
    // The index is wider than count on purpose: with count 65535 a 16-bit index would wrap from
    // 65534 to 0 and the loop would not end.
    for (uint32_t i = 0; i < count; i += 2) {
        // The last byte of an odd count is a low byte with a zero high byte. Carries are folded at
        // once: 0xFFFF + 2 = 0x10001 becomes 0x0002.
        const uint32_t word = p[i] | (i + 1 < count ? uint32_t(p[i + 1]) << 8 : 0u);
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return uint16_t(sum);
}

bool IsFirmwareName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{4}-[0-9]+\\.[0-9]+$"));
    return pattern.match(name).hasMatch();
}

// The pattern is tied to the start of the text but not to its end, so "GORT-2.15;" gives 2 and 15.
// The minor is a whole number, which makes 2.15 later than 2.5. On false, major and minor are left
// as they were.
bool ParseFirmwareVersion(const QString& name, int& major, int& minor)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?[0-9]+)\\.([+-]?[0-9]+)"));
    const qsizetype dash = name.indexOf('-');
    if (dash < 0)
        return false;
    const auto m = pattern.match(name.mid(dash + 1));
    if (!m.hasMatch())
        return false;
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    return true;
}

bool IsKnownFirmwareTag(const QString& name)
{
    for (const char* tag : {"GORT-", "HEXL-", "JUNT-", "CORV-"})
        if (name.startsWith(QLatin1String(tag)))
            return true;
    return false;
}

void SealUpdateFrame(QByteArray& frame)
{
    // Needs a frame of at least three bytes. In the 29-byte query the CRC-8 stands at 26 and
    // covers bytes 0 to 25.
    const qsizetype crcAt = frame.size() - 3;
    frame[crcAt] = char(Crc8Maxim(frame.constData(), size_t(crcAt)));
    frame[crcAt + 1] = '\r';
    frame[crcAt + 2] = '\n';
}

QString FrameName(const QByteArray& frame)
{
    QByteArray field = frame.mid(kNameOffset, kNameLength);
    if (const qsizetype zero = field.indexOf('\0'); zero >= 0)
        field.truncate(zero);
    return QString::fromLatin1(field);
}

QByteArray BuildVersionQuery(uint32_t requestId, const QByteArray& familyName)
{
    QByteArray frame = UpdateFrameHead(16, requestId, ufVersionQuery, familyName);
    SealUpdateFrame(frame);
    return frame;
}

QByteArray BuildDownloadRequest(uint32_t requestId, const QByteArray& firmwareName, uint32_t imageSize,
                                uint32_t buildTime)
{
    QByteArray frame = UpdateFrameHead(28, requestId, ufDownloadRequest, firmwareName);
    PutU32(frame, 26, 0);
    PutU32(frame, 30, imageSize);
    PutU32(frame, 34, buildTime);
    SealUpdateFrame(frame);
    return frame;
}

std::optional<TVersionReply> ParseVersionReply(const QByteArray& frame, uint32_t requestId, QString* why)
{
    if (frame.size() != kVersionReplyLength)
        return Say(why, "short version reply"), std::nullopt;
    if (frame[0] != '+')
        return Say(why, "no start mark"), std::nullopt;
    // The CRC-8 is compared before type, id and name are looked at, so a damaged frame is reported
    // as such and not as a wrong type or id.
    if (uint8_t(frame[38]) != Crc8Maxim(frame.constData(), 38))
        return Say(why, "CRC-8 differs"), std::nullopt;
    if (uint8_t(frame[9]) != ufVersionReply)
        return Say(why, "not a version reply"), std::nullopt;
    if (U32At(frame, 5) != requestId)
        return Say(why, "another request id"), std::nullopt;
    TVersionReply reply;
    reply.Name = FrameName(frame);
    if (!IsFirmwareName(reply.Name))
        return Say(why, "firmware name refused"), std::nullopt;
    reply.HasVersion = ParseFirmwareVersion(reply.Name, reply.Major, reply.Minor);
    reply.ImageSize = U32At(frame, 26);
    reply.ImageCrc = U32At(frame, 30);
    reply.BuildTime = U32At(frame, 34);
    return reply;
}

std::optional<TDownloadReply> ParseDownloadReply(const QByteArray& frame, uint32_t imageSize, int major, int minor,
                                                 QString* why)
{
    // Computed in 64 bits, since an announced size near the 32-bit limit would wrap and let a
    // short frame through.
    const int64_t expected = int64_t(imageSize) + kDownloadRequestLength;
    if (frame.size() < expected)
        return Say(why, "short download reply"), std::nullopt;
    if (frame[0] != '+')
        return Say(why, "no start mark"), std::nullopt;
    // The 28 payload bytes besides the image are the name (16), two numbers (8) and the CRC-32
    // (4). An image of 1000 bytes thus has length 1028 in a frame of 1041.
    if (int64_t(U32At(frame, 1)) - 28 != int64_t(imageSize))
        return Say(why, "length differs from the announced size"), std::nullopt;
    if (uint8_t(frame[9]) != ufDownloadReply)
        return Say(why, "not a download reply"), std::nullopt;
    TDownloadReply reply;
    reply.Name = FrameName(frame);
    int replyMajor = 0, replyMinor = 0;
    if (!IsFirmwareName(reply.Name) || !IsKnownFirmwareTag(reply.Name))
        return Say(why, "firmware name refused"), std::nullopt;
    if (!ParseFirmwareVersion(reply.Name, replyMajor, replyMinor) || replyMajor != major || replyMinor != minor)
        return Say(why, "version differs from the version reply"), std::nullopt;
    const char* image = frame.constData() + 34;
    // The image begins at 34 and its CRC-32 follows directly, at 1034 for an image of 1000 bytes.
    if (Crc32Update(0xFFFFFFFFu, image, imageSize) != U32At(frame, 34 + qsizetype(imageSize)))
        return Say(why, "CRC-32 differs"), std::nullopt;
    reply.Image = QByteArray(image, qsizetype(imageSize));
    return reply;
}
