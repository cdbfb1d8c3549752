/*
 * Counts reads and silences in a row to decide, after each read, whether the erase goes on or how
 * it ended.
 */
#include "core/protection/trackerase.h"

TEraseStep TEraseProgress::Feed(bool gotByte, uint8_t byte)
{
    ++FReads;
    TEraseStep step = TEraseStep::Sector;
    if (gotByte && byte == EraseEndByte)
        return TEraseStep::Finished;
    if (gotByte) {
        FSilent = 0;
    } else if (++FSilent >= EraseSilentLimit) {
        return TEraseStep::TimedOut;
    } else {
        step = TEraseStep::Silent;
    }
    // At read 120 the limit replaces Sector or Silent; the end byte and the timeout have already
    // returned.
    return FReads >= EraseMaxReads ? TEraseStep::NotFinished : step;
}
