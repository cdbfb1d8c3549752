// The terminal's report of its GSM connection work ("GSMSTAGE=...") and the
// texts of the error codes it can carry.
#pragma once

#include <cstdint>

struct TGsmStage {
    int32_t Top = 0;     // highest stage reached, or an error code
    int32_t Sim = 0;     // SIM in use: 0 first, 1 second
    int32_t Current = 0; // current stage, or an error code
    int32_t Signal = 99; // 0..31, 99 not known
    int32_t Spare = 99;
};

// "GSMSTAGE=" or "GSM2STAGE=" at the answer's start with at least three of
// its five numbers; false leaves stage as it was.
bool ParseGsmStage(const char* answer, TGsmStage& stage);

// The Russian text of an error code (the key of its translation).
const char* GsmErrorKey(uint32_t code);
