#pragma once
// The update server's binary frames: "+", length, request id, type, a 16-byte
// name and its payload, CRC-8 and CR LF; the two checksums they carry and the
// sum of a firmware file's header.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

constexpr uint16_t kUpdateServerPort = 24873;
constexpr int kVersionReplyLength = 41;
constexpr int kDownloadRequestLength = 41;
// An announced image above this size is refused before anything is allocated.
constexpr int64_t kMaxFirmwareImage = 64 * 1024 * 1024;

enum TUpdateFrameType : uint8_t {
    ufVersionQuery = 0,
    ufVersionReply = 2,
    ufDownloadRequest = 4,
    ufDownloadReply = 6,
};

// CRC-8 of Dallas/Maxim (reflected 0x31, initial 0, no final inversion).
uint8_t Crc8Maxim(const void* bytes, size_t count);
// Reflected 0xEDB88320 continued from crc; start from 0xFFFFFFFF, no final
// inversion.
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t count);
// Ones'-complement sum of little-endian 16-bit words, carries added back in.
uint16_t OnesComplementSum16(const void* bytes, uint16_t count);

// A firmware name the tool accepts from the server: four capital letters, "-",
// digits, "." and digits. Anything else would become a path.
bool IsFirmwareName(const QString& name);
// Major and minor of "TAG-%d.%d"; false when the text after the first "-"
// does not start with two numbers.
bool ParseFirmwareVersion(const QString& name, int& major, int& minor);
// The model tags whose firmware the tool downloads and finds on disk.
bool IsKnownFirmwareTag(const QString& name);

// The 29-byte version query for a family name (with its ";").
QByteArray BuildVersionQuery(uint32_t requestId, const QByteArray& familyName);
// The 41-byte download request for what the version reply described.
QByteArray BuildDownloadRequest(uint32_t requestId, const QByteArray& firmwareName, uint32_t imageSize,
                                uint32_t buildTime);

struct TVersionReply {
    QString Name;
    bool HasVersion = false; // the name had a "-" followed by two numbers
    int Major = 0;
    int Minor = 0;
    uint32_t ImageSize = 0;
    uint32_t ImageCrc = 0;
    uint32_t BuildTime = 0;
};
// The version reply checked against the request id; empty when a check fails
// (why says which).
std::optional<TVersionReply> ParseVersionReply(const QByteArray& frame, uint32_t requestId, QString* why = nullptr);

struct TDownloadReply {
    QString Name;
    QByteArray Image;
};
// The download reply checked against what the version reply announced.
std::optional<TDownloadReply> ParseDownloadReply(const QByteArray& frame, uint32_t imageSize, int major, int minor,
                                                 QString* why = nullptr);

// A frame of payload length L with "+", L, id, type and the name field filled;
// the rest of the payload is zero until the caller fills it and seals it.
QByteArray UpdateFrameHead(uint32_t payloadLength, uint32_t requestId, uint8_t type, const QByteArray& name);
// Puts the CRC-8 of everything before it and CR LF into the last three bytes.
void SealUpdateFrame(QByteArray& frame);

// The 16-byte name field as text: up to the first zero byte.
QString FrameName(const QByteArray& frame);
