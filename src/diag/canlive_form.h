// The steps the CAN frame checks share: one exchange of the frame query, the
// frame list of a page, the CAN stream log, lamps and activity panels.
#pragma once

#include "diag/livecheck.h"

#include <QColor>

class TGpsConfForm;
class TPanel;
class TShape;
class TStringGrid;

enum class TCanPoll {
    NotOpened, // the terminal could not be opened: nothing was sent
    Bad,       // the answer was no frame list; logged
    Frames,    // frames holds the 15 frames
};

// Opens the terminal, sends the frame query (blinking the activity panels
// once it is open), reads at most 512 bytes, closes the terminal and parses.
TCanPoll PollCanFrames(TGpsConfForm& form, const QString& speed, std::initializer_list<TPanel*> activity,
                       TCanFrames& frames);
// The row of the frame's identifier in column 0 of the grid, appended when it
// is not there yet; its identifier and two words are written.
int ListCanFrame(TStringGrid& grid, const TCanFrame& frame);
// One line of the frame in the CAN stream log of the connected terminal.
void LogCanFrame(TGpsConfForm& form, const TCanFrame& frame);

void HatchLamp(TShape* lamp);
void LightLamp(TShape* lamp, const QColor& colour);
// The hidden button "CANPush" of the CAN J1939 page: one poll per click.
void AddCanPushButton(TGpsConfForm& form);
// The start and stop captions of the checks, in the window's language.
QString StartCaption(const TGpsConfForm& form);
QString StopCaption(const TGpsConfForm& form);
