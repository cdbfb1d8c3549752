#pragma once
// The track memory erase without the window: one command, then single bytes
// from the terminal (a sector number each, 31 at the end) until the end
// byte, five silent reads in a row, or the limit of reads.
#include <cstdint>

inline constexpr const char* EraseCommand = "FL_ERASE_NUM,17000$";
constexpr uint8_t EraseEndByte = 31;
constexpr int EraseMaxReads = 120;
constexpr int EraseSilentLimit = 5;
constexpr int EraseSilentPauseMs = 500;

enum class TEraseStep {
    Sector,      // a sector is erased: log it, read on
    Silent,      // nothing came: pause, read on
    Finished,    // the end byte
    TimedOut,    // five silent reads in a row
    NotFinished, // the last allowed read passed without the end byte (a sector
                 // byte it brought is still logged)
};

// Follows one erase read by read.
class TEraseProgress {
public:
    // One read: whether a byte came, and which.
    TEraseStep Feed(bool gotByte, uint8_t byte = 0);
    int Reads() const { return FReads; }
    int SilentReads() const { return FSilent; }

private:
    int FReads = 0;
    int FSilent = 0;
};
