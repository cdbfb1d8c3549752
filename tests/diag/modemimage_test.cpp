// The modem image as the reprogramming reads it, and the frames that carry
// its records: sizes, headers and the cases where the file runs short.
#include "diag/modemimage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace modemimage;

namespace {

// The fixed part of a header: a length stored low byte first and two zero-padded names of 32
// bytes, 2 + 32 + 32 = 66. For a larger length the caller appends the remaining bytes itself.
std::string Header(uint16_t length)
{
    std::string h;
    h += char(length & 0xFF);
    h += char(length >> 8);
    h += std::string("IMG").append(29, '\0');
    h += std::string("MODEM").append(27, '\0');
    return h;
}

struct TMemFile {
    explicit TMemFile(std::string bytes) : Bytes(std::move(bytes))
    {
        // The stream reads straight from Bytes, so the string must stay unchanged and alive while
        // the file is open; the destructor closes it before the members go.
        File = fmemopen(Bytes.data(), Bytes.size(), "rb");
    }
    ~TMemFile() { std::fclose(File); }
    std::string Bytes;
    std::FILE* File = nullptr;
};

} // namespace

TEST(ModemFrames, PiecesOfARecordAndTheirHeaders)
{
    struct Case {
        int bytes, full, last;
    };
    // Records are cut into pieces of 580 bytes. 65536 is 112 x 580 + 576, and an exact multiple
    // leaves no last piece.
    for (const Case c : {Case{580, 1, 0}, Case{581, 1, 1}, Case{1, 0, 1}, Case{1160, 2, 0}, Case{65536, 112, 576}}) {
        EXPECT_EQ(FullPieces(c.bytes), c.full) << c.bytes;
        EXPECT_EQ(LastPieceBytes(c.bytes), c.last) << c.bytes;
    }

    const std::string data(580, '$');
    const TFrame full = BuildFrame(7, reinterpret_cast<const uint8_t*>(data.data()), 580);
    // The sequence number is padded to three digits here but not in the echo. The 15 header bytes
    // and 580 data bytes fill the frame.
    EXPECT_EQ(std::string(full.Bytes.data(), 15), "GSMRAW=007,580,");
    EXPECT_EQ(full.HeaderLength + full.DataLength, FrameBytes);
    EXPECT_EQ(full.Echo, "GSMRAW=7");

    const uint8_t one = 0x5A;
    const TFrame last = BuildFrame(0, &one, 1);
    EXPECT_EQ(std::string(last.Bytes.data(), 13), "GSMRAW=000,1,");
    // The length is not padded, so a one-digit length puts the data at offset 13.
    EXPECT_EQ(uint8_t(last.Bytes[13]), 0x5A);
    EXPECT_EQ(last.Echo, "GSMRAW=0");
    EXPECT_EQ(last.Bytes.size(), size_t(FrameBytes)); // still sent whole
}

TEST(ModemImage, HeaderAndRecordsAsTheFileHoldsThem)
{
    // A record's length field holds its size minus one: 2 announces "abc" and 0 announces "Z". The
    // explicit size 8 keeps the embedded zeros, and the literal is split because "\x00abc" would
    // read as one hexadecimal escape.
    TMemFile image(Header(70) + "xyzw" + std::string("\x02\x00" "abc" "\x00\x00" "Z", 8));
    THeader header;
    ASSERT_EQ(ReadHeader(image.File, header), THeaderRead::Ok);
    EXPECT_EQ(header.Length, 70);
    EXPECT_EQ(header.Name, "IMG");
    EXPECT_EQ(header.Target, "MODEM");
    TRecord record;
    ASSERT_EQ(ReadRecord(image.File, record), TRecordRead::Ok);
    EXPECT_EQ(std::string(record.Data.begin(), record.Data.end()), "abc");
    ASSERT_EQ(ReadRecord(image.File, record), TRecordRead::Ok);
    // N keeps the number as stored, one less than the size of Data.
    EXPECT_EQ(record.N, 0);
    EXPECT_EQ(std::string(record.Data.begin(), record.Data.end()), "Z");
    EXPECT_EQ(ReadRecord(image.File, record), TRecordRead::End);
}

TEST(ModemImage, FilesThatRunShort)
{
    struct Case {
        const char* name;
        std::string bytes;
        THeaderRead header;
        TRecordRead record; // of the first record, when the header is whole
    };
    const Case cases[] = {
        {"inside the first 66 bytes", Header(66).substr(0, 40), THeaderRead::Short, TRecordRead::End},
        {"header length below 66", Header(10) + std::string("\x00\x00" "A", 3), THeaderRead::BadLength, TRecordRead::End},
        {"inside the rest of the header", Header(80) + "abc", THeaderRead::ShortRest, TRecordRead::End},
        {"a stray byte for a length", Header(66) + "\x05", THeaderRead::Ok, TRecordRead::CutLength},
        {"data cut by the end", Header(66) + std::string("\x09\x00" "abc", 5), THeaderRead::Ok, TRecordRead::CutData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemFile image(c.bytes);
        THeader header;
        ASSERT_EQ(ReadHeader(image.File, header), c.header);
        // Without a whole header there is no record to read, so the record column of these cases
        // is a filler.
        if (c.header != THeaderRead::Ok)
            continue;
        TRecord record;
        EXPECT_EQ(ReadRecord(image.File, record), c.record);
        if (c.record == TRecordRead::CutData) {
            // The length field 9 announces ten bytes; Data is left with the three that were there.
            EXPECT_EQ(record.Data.size(), 3u);
        }
    }
}
