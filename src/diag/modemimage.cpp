/*
 * Takes the modem image apart and packs it for the wire. ReadHeader must run first, as it leaves
 * the file at the first record; ReadRecord then gives one record per call, and BuildFrame wraps a
 * piece of its data.
 */
#include "diag/modemimage.h"

#include <algorithm>
#include <cstring>

namespace modemimage {
namespace {

std::string PaddedText(const char* bytes, size_t size)
{
    // A text filling the whole field has no closing zero, so the size bounds the search.
    return std::string(bytes, strnlen(bytes, size));
}

} // namespace

THeaderRead ReadHeader(std::FILE* file, THeader& header)
{
    uint8_t length[2];
    char name[32];
    char target[32];
    if (std::fread(length, 1, 2, file) != 2 || std::fread(name, 1, 32, file) != 32
        || std::fread(target, 1, 32, file) != 32)
        return THeaderRead::Short;
    header.Length = uint16_t(length[0] | (length[1] << 8));
    header.Name = PaddedText(name, sizeof name);
    header.Target = PaddedText(target, sizeof target);
    if (header.Length < HeaderFixedBytes)
        return THeaderRead::BadLength;
    // Read instead of skipped with a seek, which could pass the end of the file without an error.
    std::vector<uint8_t> rest(header.Length - HeaderFixedBytes);
    if (!rest.empty() && std::fread(rest.data(), 1, rest.size(), file) != rest.size())
        return THeaderRead::ShortRest;
    return THeaderRead::Ok;
}

TRecordRead ReadRecord(std::FILE* file, TRecord& record)
{
    record.Data.clear();
    const size_t got = std::fread(record.LengthBytes, 1, 2, file);
    if (got == 0)
        return TRecordRead::End;
    if (got == 1)
        return TRecordRead::CutLength;
    record.N = uint16_t(record.LengthBytes[0] | (record.LengthBytes[1] << 8));
    // Widened before adding: N = 65535 means 65536 bytes.
    record.Data.resize(size_t(record.N) + 1);
    const size_t read = std::fread(record.Data.data(), 1, record.Data.size(), file);
    if (read != record.Data.size()) {
        record.Data.resize(read);
        return TRecordRead::CutData;
    }
    return TRecordRead::Ok;
}

TFrame BuildFrame(uint8_t sequence, const uint8_t* data, int length)
{
    TFrame frame;
    length = std::clamp(length, 0, PieceBytes);
    char header[32];
    // Sequence 255 with length 580 gives 15 characters, and 15 + 580 exactly fills the 595 bytes.
    frame.HeaderLength = std::snprintf(header, sizeof header, "GSMRAW=%03d,%d,", int(sequence), length);
    std::memcpy(frame.Bytes.data(), header, size_t(frame.HeaderLength));
    if (length > 0)
        std::memcpy(frame.Bytes.data() + frame.HeaderLength, data, size_t(length));
    frame.DataLength = length;
    // Sequence 7 is sent as 007 but echoed as 7.
    frame.Echo = "GSMRAW=" + std::to_string(int(sequence));
    return frame;
}

} // namespace modemimage
