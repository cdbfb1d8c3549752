// The EGTS packet printer: the decoded text of whole packets against reviewed
// goldens, and packets that run short or lie about their lengths: each ends
// with a clear line and a dump, and no byte past the buffer is read.
#include "common/goldenfile.h"
#include "diag/egtsprinter.h"
#include "diag/egtssample.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct TBytes {
    std::vector<uint8_t> b;
    TBytes& u8(unsigned v) { b.push_back(uint8_t(v)); return *this; }
    TBytes& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8); }
    TBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    TBytes& add(const TBytes& o) { b.insert(b.end(), o.b.begin(), o.b.end()); return *this; }
};

// Transport header without routing: PRV 1, SKID 0, the flags, HL 11, HE 0,
// FDL, PID 7, the type, HCS 0x5A.
TBytes Transport(unsigned flags, unsigned pt, unsigned fdl)
{
    return TBytes().u8(1).u8(0).u8(flags).u8(11).u8(0).u16(fdl).u16(7).u8(pt).u8(0x5A);
}

std::vector<uint8_t> WithHeaderLength(TBytes packet, uint8_t hl)
{
    packet.b[3] = hl;
    return packet.b;
}

QStringList Print(const std::vector<uint8_t>& packet, bool result = true, bool incoming = true)
{
    QStringList lines;
    for (const std::string& line : FormatEgtsPacket(packet.data(), int(packet.size()), result, incoming))
        lines << QString::fromStdString(line);
    return lines;
}

// The packet at the very end of a readable page with an unreadable page after
// it: a read past its last byte stops the test.
class TGuardedBuffer {
public:
    explicit TGuardedBuffer(const std::vector<uint8_t>& bytes)
    {
        FPage = size_t(sysconf(_SC_PAGESIZE));
        FBase = static_cast<uint8_t*>(mmap(nullptr, 2 * FPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(FBase + FPage, FPage, PROT_NONE);
        FData = FBase + FPage - bytes.size();
        std::memcpy(FData, bytes.data(), bytes.size());
    }
    ~TGuardedBuffer() { munmap(FBase, 2 * FPage); }
    const uint8_t* Data() const { return FData; }

private:
    size_t FPage = 0;
    uint8_t* FBase = nullptr;
    uint8_t* FData = nullptr;
};

} // namespace

TEST(EgtsPrinter, ValidPacketsMatchTheirGoldens)
{
    // A data packet: one record with object and time, subrecords of a wrong-
    // length response (the next follows 7 bytes on), a response, two fuel
    // levels (raw and value) and a position shown as raw data.
    TBytes subs;
    subs.u8(0).u16(4).u16(9).u8(0).u8(0xEE);
    subs.u8(0).u16(3).u16(5).u8(0);
    subs.u8(27).u16(6).u8(0x0A).u16(0x0102).u8(0xAA).u8(0xBB).u8(0xCC);
    subs.u8(27).u16(7).u8(0x51).u16(1).u32(4660);
    subs.u8(16).u16(2).u8(0x12).u8(0x34);
    TBytes record;
    record.u16(unsigned(subs.b.size())).u16(3).u8(0x05).u32(1234567).u32(0).u8(2).u8(2).add(subs);
    TBytes data = Transport(0x03, 1, unsigned(record.b.size()));
    data.add(record).u16(0xBEEF);

    // A response packet with routing: the response fields, then a record with
    // an event identifier and a time of 2020-02-29 12:34:56.
    TBytes rsubs;
    rsubs.u8(0).u16(3).u16(1).u8(0);
    TBytes rrecord;
    rrecord.u16(unsigned(rsubs.b.size())).u16(1).u8(0x86).u32(99).u32(320675696).u8(1).u8(1).add(rsubs);
    TBytes response;
    response.u8(1).u8(0).u8(0x20).u8(16).u8(0).u16(unsigned(3 + rrecord.b.size())).u16(8).u8(0);
    response.u16(10).u16(20).u8(5).u8(0x77).u16(77).u8(0).add(rrecord).u16(0);

    QStringList lines = Print(data.b, true, true);
    lines += Print(response.b, false, false);
    ExpectGoldenFile(ZD_TEST_SOURCE_DIR "/golden/egts_packets.txt", lines);
}

TEST(EgtsPrinter, SampleFillsItsSizeAndDecodesToTheEnd)
{
    const std::vector<uint8_t> sample = EgtsSamplePacket();
    ASSERT_EQ(sample.size(), 6958u);
    const QStringList lines = Print(sample);
    EXPECT_EQ(lines.filter("Невозможно").size(), 0);
    EXPECT_EQ(lines.filter("RL (Record Length)").size(), 142);
    EXPECT_TRUE(lines.contains("            TM (Time): 472000060 (15-12-2024 23:07:40)"));
}

TEST(EgtsPrinter, ShortOrLyingPacketsEndWithTheirLineAndADump)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    auto withRecord = [](const TBytes& record) {
        return Transport(0x03, 1, unsigned(record.b.size())).add(record).u16(0).b;
    };
    auto record = [](unsigned rl, unsigned rfl, const TBytes& rest) {
        return TBytes().u16(rl).u16(1).u8(rfl).add(rest);
    };
    const std::vector<Case> cases = {
        {"12 bytes", TBytes().u32(1).u32(2).u32(3).b, "Длина пакета меньше минимального размера заголовка"},
        {"routing past the end", TBytes().u8(1).u8(0).u8(0x20).u8(16).u8(0).u16(0).u16(1).u8(1).u16(1).u16(2).b,
         "Невозможно декодировать: размер пакета меньше требуемого"},
        {"response with a lying header length", WithHeaderLength(Transport(0x03, 0, 3).u16(5).u8(0).u16(0), 200),
         "Невозможно декодировать: размер пакета меньше требуемого"},
        {"response cut by the end", WithHeaderLength(Transport(0x03, 0, 1).u8(5).u16(0), 0),
         "Невозможно декодировать: размер пакета меньше требуемого"},
        {"record header of 5 bytes", withRecord(TBytes().u16(0).u16(1).u8(0)),
         "Невозможно декодировать: размер пакета меньше требуемого"},
        {"optional fields past the end", withRecord(record(0, 0x07, TBytes().u32(1).u8(2).u8(2))),
         "Невозможно декодировать заголовок: размер пакета меньше требуемого"},
        {"record length past the end", withRecord(record(1000, 0, TBytes().u8(2).u8(2).u8(16).u16(1).u8(9))),
         "Невозможно декодировать подзаписи: размер пакета меньше требуемого"},
        {"subrecord past its record", withRecord(record(6, 0, TBytes().u8(2).u8(2).u8(16).u16(40).u8(1).u8(2).u8(3))),
         "Невозможно декодировать подзаписи: размер пакета меньше требуемого"},
        {"subrecord header cut by its record", withRecord(record(2, 0, TBytes().u8(2).u8(2).u8(16).u8(0))),
         "Невозможно декодировать подзаписи: размер пакета меньше требуемого"},
        {"fuel level shorter than its header", withRecord(record(5, 0, TBytes().u8(2).u8(2).u8(27).u16(2).u8(0).u8(0))),
         "Невозможно декодировать подзаписи: размер пакета меньше требуемого"},
        {"fuel level value cut", withRecord(record(8, 0, TBytes().u8(2).u8(2).u8(27).u16(5).u8(0).u16(1).u16(7))),
         "Невозможно декодировать подзаписи: размер пакета меньше требуемого"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TGuardedBuffer guarded(c.bytes);
        QStringList lines;
        for (const std::string& line : FormatEgtsPacket(guarded.Data(), int(c.bytes.size()), true, true))
            lines << QString::fromStdString(line);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.at(lines.size() - 3).trimmed(), QString::fromUtf8(c.line));
        EXPECT_EQ(lines.at(lines.size() - 2).trimmed(), "Дамп пакета:");
        // the dump is the last line: the bytes decoded, in upper-case pairs
        const QString dump = lines.last().trimmed();
        EXPECT_TRUE(dump.isEmpty() || QRegularExpression("^[0-9A-F]{2}( [0-9A-F]{2})*$").match(dump).hasMatch()) << dump.toStdString();
    }
}
