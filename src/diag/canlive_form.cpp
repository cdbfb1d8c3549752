/*
 * Runs one frame query against the terminal and puts the result on the form or in a log.
 * PollCanFrames opens, asks, reads, closes and parses in a single call; its caller then passes the
 * frames on to ListCanFrame and LogCanFrame one at a time. Nothing is remembered here between
 * calls: what carries over stands in the grid, the lamps and the panels' colours.
 */
#include "diag/canlive_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

QColor ShadowColour() { return QApplication::palette().color(QPalette::Dark); }
QColor FaceColour() { return QApplication::palette().color(QPalette::Button); }

// True while text can still grow into a frame list: "CANTEST=" begun, then
// only hexadecimal digits, dots and white space.
bool FrameListSoFar(const char* text, uint32_t count)
{
    static constexpr char kHead[] = "CANTEST=";
    // The array size counts the terminator, so the head is 8 characters long.
    const uint32_t head = sizeof kHead - 1;
    // Compares only what has arrived: after "CANT" four characters are checked, and the list may
    // still grow.
    if (std::strncmp(text, kHead, std::min(count, head)) != 0)
        return false;
    for (uint32_t i = head; i < count; ++i) {
        // The cast matters: the character tests are undefined for negative values, which a plain
        // char may hold.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c) && c != '.' && !std::isspace(c))
            return false;
    }
    return true;
}

// The read stops at the first line end, which comes right after "CANTEST=";
// a terminal that sends the frames in more than one piece would lose them,
// so a frame list that is still short is read on while more of it arrives.
void ReadCanAnswer(TGpsConfForm& form, char* answer, uint32_t maximum)
{
    form.ReadAnswer(0, answer, maximum);
    uint32_t count = static_cast<uint32_t>(form.FTransferCount);
    TCanFrames frames;
    // Reads on only while there is room, the text still looks like a list and it does not parse
    // yet. Any other kind of answer ends the loop at once.
    while (count > 0 && count < maximum && FrameListSoFar(answer, count) && !ParseCanTest(answer, frames)) {
        // Each piece goes right behind the last one, and the room left shrinks by what has been
        // read.
        form.ReadAnswer(0, answer + count, maximum - count);
        if (form.FTransferCount <= 0)
            break;
        count += static_cast<uint32_t>(form.FTransferCount);
    }
}

} // namespace

TCanPoll PollCanFrames(TGpsConfForm& form, const QString& speed, std::initializer_list<TPanel*> activity,
                       TCanFrames& frames)
{
    if (!form.OpenCurrentDevice())
        return TCanPoll::NotOpened;
    if (activity.size() > 0) {
        // The first panel's colour decides for all, which keeps them in step even if they differed
        // before.
        const QColor next = (*activity.begin())->Color() == ShadowColour() ? FaceColour() : ShadowColour();
        for (TPanel* panel : activity)
            panel->SetColor(next);
    }
    form.SendTextCommand(CanTestQuery(form.ActiveCan->Checked(), speed).toStdString());
    char answer[513] = {};
    ReadCanAnswer(form, answer, 512);
    // Closed before parsing, so the terminal is shut whether the answer was good or bad.
    form.CloseDevice(form.FCurrentDevice);
    if (!ParseCanTest(answer, frames)) {
        form.LogBilingual("Ошибка: %s", "Error: %s", answer);
        return TCanPoll::Bad;
    }
    return TCanPoll::Frames;
}

int ListCanFrame(TStringGrid& grid, const TCanFrame& frame)
{
    const QString id = Hex8(frame.Id);
    int row = 0;
    // Stops at RowCount when the identifier is absent, which is exactly the index of the row added
    // next.
    while (row < grid.RowCount() && grid.Cells(0, row) != id)
        ++row;
    if (row == grid.RowCount())
        grid.SetRowCount(row + 1);
    grid.SetCells(0, row, id);
    grid.SetCells(1, row, Hex8(frame.A));
    grid.SetCells(2, row, Hex8(frame.B));
    return row;
}

void LogCanFrame(TGpsConfForm& form, const TCanFrame& frame)
{
    // One file per serial number. Each number is padded to eight hexadecimal digits: 0x1A2 is
    // written as 000001a2.
    AppendLiveLog(QStringLiteral("CAN"), form.SerNum->Caption() + QStringLiteral("-CANstream.txt"),
                  QByteArray(Format("%08x %08x %08x", frame.Id, frame.A, frame.B).c_str()));
}

// Changes the pattern alone, so the last colour shows through the hatching. A null lamp is
// ignored.
void HatchLamp(TShape* lamp)
{
    if (lamp)
        lamp->SetBrushStyle(Qt::BDiagPattern);
}

void LightLamp(TShape* lamp, const QColor& colour)
{
    if (!lamp)
        return;
    // The pattern must be reset as well, since a poll may have left the lamp hatched.
    lamp->SetBrushStyle(Qt::SolidPattern);
    lamp->SetBrushColor(colour);
}

QString StartCaption(const TGpsConfForm& form) { return form.TranslateText(QStringLiteral("Начать проверку")); }
QString StopCaption(const TGpsConfForm& form) { return form.TranslateText(QStringLiteral("Остановить проверку")); }
