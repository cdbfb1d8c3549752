/*
 * Plays the terminal's flash, memory card and cameras from the Storage model inside a Profile. A
 * command handler parses its numbers from the command body, looks up the model and returns the
 * complete answer bytes, or nullopt when the body does not parse or no camera is present. Faults
 * are counters in the same model: an affected answer takes one off, and at zero the normal answer
 * returns, so repeated reads are not free of side effects. Slot and page images are computed on
 * demand from the stored shots and pages.
 */
#include "termsim/storage.h"

#include "termsim/profile.h"

#include <charconv>
#include <cstdio>

namespace TermSim {

namespace {

constexpr uint32_t kSlotSize = 65536;
constexpr size_t kBlock = 512;
constexpr size_t kPage = 528;

// Writes the low byte first, so 0x1234 in two bytes becomes 34 12. It overwrites in place and
// never grows out, so at + width must lie within the string.
void PutLe(std::string& out, size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// The CRC as the terminal stores it: high byte first.
std::string CrcBytes(std::string_view bytes)
{
    const uint16_t crc = ModbusCrc(bytes);
    return {char(crc >> 8), char(crc & 0xFF)};
}

// The header is 23 bytes: 21 of fields, with the unset ones left zero, and the CRC over exactly
// those 21. The fields must therefore be complete before CrcBytes runs.
std::string ShotHeader(const CameraShot& shot)
{
    std::string h(21, '\0');
    h[0] = 'Z';
    h[1] = 'D';
    h[2] = 'S';
    h[4] = char(shot.tag);
    PutLe(h, 5, shot.dosTime, 4);
    PutLe(h, 9, shot.number, 2);
    PutLe(h, 11, uint32_t(shot.data.size()), 4);
    std::string crc = CrcBytes(h);
    // XOR with a nonzero constant changes the byte whatever its value, so the CRC is sure not to
    // fit.
    if (shot.badCrc)
        crc[0] = char(crc[0] ^ 0x5A);
    return h + crc;
}

// Bytes [offset, offset + length) of a slot.
std::string SlotBytes(const Storage& storage, int slot, uint32_t offset, size_t length)
{
    std::string out(length, char(0xFF));
    const auto it = storage.flash.shots.find(slot);
    if (it == storage.flash.shots.end())
        return out;
    const std::string header = ShotHeader(it->second);
    const std::string& data = it->second.data;
    // The header fills bytes 0 to 22 and the data begins at 512; the gap and the space after the
    // data keep the 0xFF of erased flash. Byte 600 of a slot is thus data[88].
    for (size_t i = 0; i < length; ++i) {
        const size_t at = offset + i;
        if (at < header.size())
            out[i] = header[at];
        else if (at >= kBlock && at - kBlock < data.size())
            out[i] = data[at - kBlock];
    }
    return out;
}

// The number after a fixed prefix and before the next ',' or ';'.
bool NumberAfter(std::string_view body, size_t from, int base, uint32_t& value, size_t* end = nullptr)
{
    const char* first = body.data() + from;
    const char* last = body.data() + body.size();
    const auto [p, ec] = std::from_chars(first, last, value, base);
    if (ec != std::errc() || p == first)
        return false;
    if (end)
        *end = size_t(p - body.data());
    return true;
}

// Casting const away is sound because root itself is passed as non-const. The pointer leads into a
// children vector and dies when that vector grows or is cleared.
CardEntry* FindMutable(CardEntry& root, std::string_view path)
{
    return const_cast<CardEntry*>(FindCardEntry(root, path));
}

// format must hold exactly one int conversion; output beyond 63 characters is cut.
std::string Answer(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

uint16_t ModbusCrc(std::string_view bytes)
{
    uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and would disturb the high
        // half of crc.
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

std::string SlotImage(const Storage& storage, int slot)
{
    return SlotBytes(storage, slot, 0, kSlotSize);
}

std::string PageBytes(const Storage& storage, int page)
{
    const auto it = storage.flash.pages.find(page);
    if (it != storage.flash.pages.end()) {
        std::string bytes = it->second;
        // A stored page may have any length: a short one is filled up with 0xFF, a long one is cut
        // to 528 bytes.
        bytes.resize(kPage, char(0xFF));
        return bytes;
    }
    std::string bytes(kPage, '\0');
    // Page 3 starts at 21 (0x15) and counts up, wrapping after 255. Neighbouring pages differ by 7
    // in every byte, so a page delivered in place of another shows; the pattern repeats every 256
    // pages.
    for (size_t i = 0; i < kPage; ++i)
        bytes[i] = char((page * 7 + int(i)) & 0xFF);
    return bytes;
}

// Walks down one name per pass: "\A\B" looks up "A" and leaves "\B" for the next pass. Names must
// match exactly, case included. A path without the leading backslash gives null, and a trailing
// one asks for a child with an empty name.
const CardEntry* FindCardEntry(const CardEntry& root, std::string_view path)
{
    const CardEntry* at = &root;
    while (!path.empty()) {
        if (path[0] != '\\')
            return nullptr;
        path.remove_prefix(1);
        const size_t cut = path.find('\\');
        const std::string_view name = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut);
        const CardEntry* next = nullptr;
        for (const CardEntry& child : at->children)
            if (child.name == name)
                next = &child;
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

std::optional<std::string> FlashBlock(Profile& profile, std::string_view body)
{
    uint32_t address = 0;
    if (!NumberAfter(body, std::string_view("vReadDataFromSST1,").size(), 10, address))
        return std::nullopt;
    // Address 131584 is 2 * 65536 + 512, so it reads slot 2 from offset 512, the first data byte
    // of the shot.
    std::string block = SlotBytes(profile.storage, int(address / kSlotSize), address % kSlotSize, kBlock);
    auto fault = profile.storage.flash.shortBlocks.find(address);
    if (fault != profile.storage.flash.shortBlocks.end() && fault->second > 0) {
        --fault->second;
        block.resize(100);
    }
    return block;
}

std::optional<std::string> FlashPageCount(Profile& profile, std::string_view)
{
    std::string word(4, '\0');
    PutLe(word, 0, profile.storage.flash.pageWord, 4);
    return word;
}

// A normal answer is 530 bytes, the page and two CRC bytes. The short answer is tested first, so
// while it applies the CRC fault of the same page is not used up.
std::optional<std::string> FlashPage(Profile& profile, std::string_view body)
{
    uint32_t page = 0;
    if (!NumberAfter(body, std::string_view("FL_READ_CRC,").size(), 10, page))
        return std::nullopt;
    FlashModel& flash = profile.storage.flash;
    const std::string bytes = PageBytes(profile.storage, int(page));
    auto cut = flash.pageShortAnswers.find(int(page));
    if (cut != flash.pageShortAnswers.end() && cut->second > 0) {
        --cut->second;
        return bytes;
    }
    std::string crc = CrcBytes(bytes);
    auto bad = flash.pageCrcFaults.find(int(page));
    if (bad != flash.pageCrcFaults.end() && bad->second > 0) {
        --bad->second;
        crc[1] = char(crc[1] ^ 0x01);
    }
    return bytes + crc;
}

std::optional<std::string> CardListEntry(Profile& profile, std::string_view body)
{
    // "READDIR=" + five digits + "," + path
    uint32_t index = 0;
    size_t end = 0;
    // The number starts behind the 8 characters of "READDIR=". The path is all that follows the
    // comma; unlike in READFILE, no closing ";" is taken off.
    if (!NumberAfter(body, 8, 10, index, &end) || end >= body.size() || body[end] != ',')
        return std::nullopt;
    const std::string_view path = body.substr(end + 1);
    CardModel& card = profile.storage.card;
    if (!card.present)
        return std::string("READDIR=OPEN ERR 12;");
    // Busy faults go by index alone, so one is spent whatever the path is and before the folder is
    // looked up.
    auto busy = card.busyEntries.find(int(index));
    if (busy != card.busyEntries.end() && busy->second > 0) {
        --busy->second;
        return std::string("READDIR=SEM ERR 10;");
    }
    const CardEntry* folder = FindCardEntry(card.root, path);
    if (!folder || !folder->folder)
        return std::string("READDIR=OPEN ERR 5;");
    if (index == 0)
        return std::string("READDIR=OPEN ERR 19;");
    if (index > folder->children.size()) {
        if (!card.endless)
            return std::string("READDIR=NO FILE;");
        return Answer("READDIR=%9d,", 0) + Answer("F%05d.BIN;", int(index));
    }
    // Indexes on the wire start at 1, so index 1 is children[0]; 0 was answered with an error
    // above.
    const CardEntry& e = folder->children[index - 1];
    if (e.folder)
        return "READDIR=D," + e.name + ";";
    return Answer("READDIR=%9d,", int(e.data.size())) + e.name + ";";
}

std::optional<std::string> CardFileBlock(Profile& profile, std::string_view body)
{
    // "READFILE=" + offset (8 hex) + "," + length (4 hex) + "," + path + ";"
    uint32_t offset = 0;
    uint32_t length = 0;
    size_t end = 0;
    if (!NumberAfter(body, 9, 16, offset, &end) || end >= body.size() || body[end] != ',' ||
        !NumberAfter(body, end + 1, 16, length, &end) || end >= body.size() || body[end] != ',' ||
        !body.ends_with(';'))
        return std::nullopt;
    // The size - end - 2 drops the comma and the closing ";". It cannot go below zero, because the
    // comma at end and the ";" checked above are two different characters.
    const std::string path(body.substr(end + 1, body.size() - end - 2));
    CardModel& card = profile.storage.card;
    auto busy = card.busyReads.find(path);
    if (busy != card.busyReads.end() && busy->second > 0) {
        --busy->second;
        return std::string("READFILE=SEM ERR 10;");
    }
    const CardEntry* file = FindCardEntry(card.root, path);
    if (!card.present || !file || file->folder)
        return std::string("READFILE=OPEN ERR 4;");
    auto wrong = card.wrongOffsetReads.find(path);
    // Only the offset printed in the answer is moved, by 0x200; the data still comes from the
    // offset asked for.
    const bool shifted = wrong != card.wrongOffsetReads.end() && wrong->second > 0;
    if (shifted)
        --wrong->second;
    std::string data(length, '\0');
    // substr throws when the offset lies beyond the data, hence the test. A read past the end
    // returns zeros under a normal header, so the end of the file shows only in the size that
    // READDIR gives.
    if (offset < file->data.size())
        data = file->data.substr(offset, length);
    data.resize(length, '\0');
    char head[20];
    std::snprintf(head, sizeof head, "READFILE=%08X,", shifted ? offset + 0x200 : offset);
    return head + data;
}

std::optional<std::string> CardTest(Profile& profile, std::string_view)
{
    const CardModel& card = profile.storage.card;
    if (!card.present)
        return Answer("TESTSD=%d;", 3);
    if (card.testCode != 0)
        return Answer("TESTSD=%d;", card.testCode);
    return std::string("TESTSD=0,13,Hello world!;");
}

std::optional<std::string> CardFormat(Profile& profile, std::string_view)
{
    CardModel& card = profile.storage.card;
    if (!card.present)
        return Answer("FORMATSD=%d;", 3);
    if (card.formatCode != 0)
        return Answer("FORMATSD=%d;", card.formatCode);
    // The root entry stays and its children go. The shot counter is not reset, so later photos
    // continue the numbering.
    card.root.children.clear();
    return std::string("FORMATSD=0;");
}

std::optional<std::string> CameraSet(Profile& profile, std::string_view body)
{
    uint32_t n = 0;
    if (!profile.storage.cameraPresent || !NumberAfter(body, 10, 10, n))
        return std::nullopt;
    profile.storage.cameraNumbers.push_back(int(n));
    return Answer("CAMERASET=%d;", int(n));
}

// The shot lands on the card in "\PHOTO" (made when missing).
std::optional<std::string> CameraShotCommand(Profile& profile, std::string_view body)
{
    uint32_t n = 0;
    if (!profile.storage.cameraPresent || !NumberAfter(body, 10, 10, n))
        return std::nullopt;
    CardModel& card = profile.storage.card;
    CardEntry* photo = FindMutable(card.root, "\\PHOTO");
    if (!photo) {
        card.root.children.push_back({"PHOTO", true, {}, {}});
        // The pointer is taken after push_back, which may move the entries.
        photo = &card.root.children.back();
    }
    ++card.shots;
    char name[32];
    std::snprintf(name, sizeof name, "CAM%02u_%04d.JPG", n, card.shots);
    // The length 12 covers the JPEG start bytes FF D8 FF E0, " shot " and the end marker FF D9.
    // With n = 1 the first shot is named "CAM01_0001.JPG".
    photo->children.push_back({name, false, std::string("\xFF\xD8\xFF\xE0 shot \xFF\xD9", 12), {}});
    return Answer("PHOTOMAKE=%d,2;", int(n));
}

} // namespace TermSim
