// The J1939 groups the live CAN check decodes: one frame in, the changes of
// the check pages out. Kept values live in the two J1939 table layouts and two
// values of the check's own, which the caller holds between ticks.
#pragma once

#include "diag/livecheck.h"

#include <QString>
#include <vector>

struct TJ1939Kept {
    uint8_t* CanParams;    // 282 bytes
    uint8_t* NewCanParams; // 356 bytes
    uint16_t& FuelRate;
    uint8_t& Throttle;
};

struct TCanShow {
    enum TKind {
        Caption,   // Control's caption becomes Text
        Id,        // identifier edit Control gets Text
        Lamp,      // lamp Control lit
        Check,     // check box Control: Checked, and Enabled when SetsEnabled
        Axis,      // AxisGrid: Text listed in column 0 when not yet there
        Cell,      // grid Control: cell (Col, Row) gets Text
        Fuel,      // FuelGrid: row of identifier Text gets Level and Raw
        Isobus,    // StringISOBUS: row of DDI Text gets Level (the value)
    };
    TKind Kind = Caption;
    const char* Control = "";
    QString Text;
    int Col = 0;
    int Row = 0;
    bool Checked = false;
    bool SetsEnabled = false;
    bool Enabled = true;
    QString Level;
    QString Raw;
};

// Steps of one frame after it was listed: the harvester lamp and the group's
// decoding for the firmware number given.
std::vector<TCanShow> DecodeJ1939Frame(const TCanFrame& frame, TJ1939Kept& kept, int firmware);
