#pragma once
// The modem firmware image and the frames that carry it through the terminal
// to its modem. No window here: the file is read through a plain byte source
// and frames are built into plain buffers.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace modemimage {

// Bytes of one frame on the wire, whatever its piece holds.
constexpr int FrameBytes = 595;
// Data bytes of a full piece.
constexpr int PieceBytes = 580;
// Header length field plus the image name and the target, 32 bytes each.
constexpr int HeaderFixedBytes = 66;

struct THeader {
    uint16_t Length = 0; // the whole header, this field included
    std::string Name;    // zero padding dropped
    std::string Target;
};

enum class THeaderRead {
    Ok,
    Short,      // the file ends inside the first 66 bytes
    BadLength,  // a header length below 66
    ShortRest,  // the file ends inside the header's remaining bytes
};

// Reads the header and skips what follows the target up to its length.
THeaderRead ReadHeader(std::FILE* file, THeader& header);

enum class TRecordRead {
    Ok,
    End,       // the file ended where a record would begin
    CutLength, // one stray byte where a record's length belongs
    CutData,   // fewer than n + 1 data bytes before the end of the file
};

struct TRecord {
    uint16_t N = 0;                 // the record carries N + 1 data bytes
    uint8_t LengthBytes[2] = {};    // as they stand in the file
    std::vector<uint8_t> Data;      // what was read (short when cut)
};

TRecordRead ReadRecord(std::FILE* file, TRecord& record);

// One piece of a record as a frame: "GSMRAW=" with the three-digit sequence
// number, its length, then the data and zero filler up to FrameBytes.
struct TFrame {
    std::array<char, FrameBytes> Bytes{};
    int HeaderLength = 0;
    int DataLength = 0;
    // What the terminal answers when it took the frame: "GSMRAW=" and the
    // sequence number in plain decimal.
    std::string Echo;
};

TFrame BuildFrame(uint8_t sequence, const uint8_t* data, int length);

// Full pieces and the length of the last one (0: none) of a record of
// `bytes` data bytes.
inline int FullPieces(int bytes) { return bytes / PieceBytes; }
inline int LastPieceBytes(int bytes) { return bytes % PieceBytes; }

} // namespace modemimage
