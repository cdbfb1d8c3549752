// The terminal's storage as the service tool reaches it: the flash with its
// camera slots and record pages, the memory card with its folder tree, and
// the cameras on the RS-485 bus. Faults are set per slot, page, folder or file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

// One camera shot in a flash slot.
struct CameraShot {
    uint8_t tag = 1;        // header byte 4
    uint32_t dosTime = 0;   // packed date and time
    uint16_t number = 0;
    std::string data;       // the JPEG bytes; the size field says data.size()
    bool badCrc = false;    // the header's CRC does not fit
};

// One entry of the memory card; a folder has children, a file data.
struct CardEntry {
    std::string name;
    bool folder = false;
    std::string data;
    std::vector<CardEntry> children;
};

struct FlashModel {
    // Slot (0-63) -> shot; a slot not here is erased (all 0xFF).
    std::map<int, CameraShot> shots;
    // Block reads of the flash that answer short, by address, counted down.
    std::map<uint32_t, int> shortBlocks;
    // The answer word of the page count; its bits 16-30 are the last page.
    uint32_t pageWord = 0;
    // Page contents (528 bytes each); a page not here holds a pattern of its number.
    std::map<int, std::string> pages;
    // Answers with a wrong CRC, by page, counted down (a large count: a dead page).
    std::map<int, int> pageCrcFaults;
    // Answers cut to 528 bytes (no CRC), by page, counted down.
    std::map<int, int> pageShortAnswers;
};

struct CardModel {
    bool present = true;     // false: every folder answers "OPEN ERR 12"
    CardEntry root{"", true, {}, {}};
    // The next n listing answers are "READDIR=SEM ERR 10" (busy), by index.
    std::map<int, int> busyEntries;
    // The next n block reads of a file (by card path) answer busy.
    std::map<std::string, int> busyReads;
    // The next n block reads of a file answer with the wrong offset.
    std::map<std::string, int> wrongOffsetReads;
    // The listing never ends: past the real entries every index is a file.
    bool endless = false;
    int testCode = 0;        // "TESTSD" result; 0: the card works
    int formatCode = 0;      // "FORMATSD" result
    int shots = 0;           // shots taken on command so far
};

struct Storage {
    FlashModel flash;
    CardModel card;
    // Bus numbers the cameras were given ("CAMERASET"); 0: none connected.
    std::vector<int> cameraNumbers;
    bool cameraPresent = true;
};

// CRC-16/MODBUS of the bytes, as the standard computes it (0x4B37 for "123456789").
uint16_t ModbusCrc(std::string_view bytes);
// The 64 KiB of one flash slot: header block and data as the terminal keeps them.
std::string SlotImage(const Storage& storage, int slot);
// The 528 bytes of one record page.
std::string PageBytes(const Storage& storage, int page);
// The entry at a card path ("" root, "\A\B"), or null.
const CardEntry* FindCardEntry(const CardEntry& root, std::string_view path);

struct Profile;
// "vReadDataFromSST1,<address>;": 512 bytes of flash.
std::optional<std::string> FlashBlock(Profile& profile, std::string_view body);
// "FL_GET_NUM": the page word; "FL_READ_CRC,<page>;": the page and its CRC.
std::optional<std::string> FlashPageCount(Profile& profile, std::string_view body);
std::optional<std::string> FlashPage(Profile& profile, std::string_view body);
// "READDIR=<index>,<path>", "READFILE=<offset>,<length>,<path>;".
std::optional<std::string> CardListEntry(Profile& profile, std::string_view body);
std::optional<std::string> CardFileBlock(Profile& profile, std::string_view body);
// "TESTSD;$", "FORMATSD;$".
std::optional<std::string> CardTest(Profile& profile, std::string_view body);
std::optional<std::string> CardFormat(Profile& profile, std::string_view body);
// "CAMERASET=<n>;$", "PHOTOMAKE=<n>,2;".
std::optional<std::string> CameraSet(Profile& profile, std::string_view body);
std::optional<std::string> CameraShotCommand(Profile& profile, std::string_view body);

} // namespace TermSim
