// The live CAN J1939 check of the pages "CAN J1939" and "Расширения CAN".
#include "config/decoderapply_form.h"
#include "core/frame/gpsconfform.h"
#include "diag/canlive_form.h"
#include "diag/j1939live.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

// Both buttons drive the same check, so their captions change together. Both must exist on the
// form before this is called.
void SetCheckCaptions(TGpsConfForm& form, const QString& caption)
{
    form.FindControl<TButton>(QStringLiteral("Button8"))->SetCaption(caption);
    form.FindControl<TButton>(QStringLiteral("Button20"))->SetCaption(caption);
}

// The lamps hatched on each successful poll. A frame that reports the value then turns its lamp
// solid green, so a lamp still hatched was not reported in the latest poll, though it keeps its
// last colour.
constexpr const char* kLamps[] = {
    "CanShape1",   "CanShape2",   "CanShape3",   "CanShape4",   "CanShape5",      "CanShape6",
    "CanShape7",   "CanShape8",   "CanShape9",   "CanShape10",  "CanShape102",    "CanShape103",
    "CanShape104", "CanShape105", "CanShape106", "CanShapeEc",  "CanShapeISOBUS", "TYREPRESSShape",
    "CanShapePALESSE", "CanShapeTACHOGRAPH",
};

// The lamps a start whitens (those of the J1939 values keep their colour).
constexpr const char* kWhitened[] = {
    "CanShape1", "CanShape2", "CanShape3",  "CanShape5",      "CanShape10",     "CanShape7",       "CanShape8",
    "CanShape9", "CanShape4", "CanShape6",  "CanShapeEc",     "TYREPRESSShape", "CanShapeISOBUS", "CanShapePALESSE",
    "CanShapeTACHOGRAPH",
};

// The first row from firstRow on whose column 0 is key; else the first empty
// one, or -1 when none is empty.
int FindOrFree(const TStringGrid& grid, int firstRow, const QString& key, bool& found)
{
    // The first empty row is only remembered while the search goes on, since the key may still
    // stand below a gap.
    int free = -1;
    for (int row = firstRow; row < grid.RowCount(); ++row) {
        const QString cell = grid.Cells(0, row);
        if (cell == key) {
            found = true;
            return row;
        }
        if (free < 0 && cell.isEmpty())
            free = row;
    }
    found = false;
    return free;
}

// Carries one change found by the decoder over to the form. The kind of change decides which
// fields of s are used.
void ShowChange(TGpsConfForm& form, const TCanShow& s)
{
    switch (s.Kind) {
    case TCanShow::Caption:
    case TCanShow::Id:
        SetControlText(form, s.Control, s.Text);
        break;
    case TCanShow::Lamp:
        LightLamp(form.FindControl<TShape>(QLatin1String(s.Control)), Qt::darkGreen);
        break;
    case TCanShow::Check:
        if (auto* box = form.FindControl<TCheckBox>(QLatin1String(s.Control))) {
            box->SetChecked(s.Checked);
            // The enabled state is touched only when the change asks for it, so otherwise the box
            // keeps the one it had.
            if (s.SetsEnabled)
                box->SetEnabled(s.Enabled);
        }
        break;
    case TCanShow::Cell:
        if (auto* grid = form.FindControl<TStringGrid>(QLatin1String(s.Control)))
            grid->SetCells(s.Col, s.Row, s.Text);
        break;
    case TCanShow::Axis: {
        // Sought down to the first equal or empty cell.
        TStringGrid& grid = *form.AxisGrid;
        // An axis is added once: an equal cell ends the search with nothing written. When the grid
        // is full and has no equal cell, the axis is left out.
        for (int row = 0; row < grid.RowCount(); ++row) {
            if (grid.Cells(0, row) == s.Text)
                break;
            if (grid.Cells(0, row).isEmpty()) {
                grid.SetCells(0, row, s.Text);
                break;
            }
        }
        break;
    }
    case TCanShow::Fuel: {
        bool found = false;
        // Row 0 is never searched or written. The found flag is not needed, as an existing row and
        // a free one are filled in the same way.
        const int row = FindOrFree(*form.FuelGrid, 1, s.Text, found);
        // No equal and no empty row: the value is dropped and the grid is not enlarged.
        if (row < 0)
            break;
        form.FuelGrid->SetCells(0, row, s.Text);
        form.FuelGrid->SetCells(1, row, s.Level);
        form.FuelGrid->SetCells(2, row, s.Raw);
        break;
    }
    case TCanShow::Isobus: {
        auto* grid = form.FindControl<TStringGrid>(QStringLiteral("StringISOBUS"));
        bool found = false;
        // A missing grid is given the same -1 as a full one, so a single test covers both.
        const int row = grid ? FindOrFree(*grid, 0, s.Text, found) : -1;
        if (row < 0)
            break;
        grid->SetCells(0, row, s.Text);
        grid->SetCells(1, row, s.Level);
        break;
    }
    }
}

} // namespace

// Starts or stops the check for either button; whether Timer1 is enabled tells which is due.
void TGpsConfForm::Button8Click(TObject*)
{
    if (Timer1->Enabled()) {
        SetCheckCaptions(*this, StartCaption(*this));
        Timer1->SetEnabled(false);
        return;
    }
    SetCheckCaptions(*this, StopCaption(*this));
    for (const char* name : kWhitened)
        if (auto* lamp = FindControl<TShape>(QLatin1String(name)))
            lamp->SetBrushColor(Qt::white);
    // The tag counts down the ticks left, so it must be set anew before each start.
    Timer1->SetTag(30);
    Timer1->SetEnabled(true);
}

void TGpsConfForm::Timer1Timer(TObject*)
{
    Timer1->SetTag(Timer1->Tag() - 1);
    // From 30 the tag reaches 0 on the 30th tick, and the timer stops. With CANConstScan ticked
    // the count runs on below zero, so once that is unticked the check ends at the next tick.
    if (Timer1->Tag() <= 0 && !FindControl<TCheckBox>(QStringLiteral("CANConstScan"))->Checked()) {
        Timer1->SetEnabled(false);
        SetCheckCaptions(*this, StartCaption(*this));
    }
    // Comes after the stop test, so the last tick still polls: 30 polls in a normal run.
    CANPushClick(nullptr);
}

// One poll, used by the timer and by the hidden CANPush button alike, so it must also work while
// the timer is off.
void TGpsConfForm::CANPushClick(TObject*)
{
    TCanFrames frames;
    const TCanPoll poll =
        PollCanFrames(*this, QStringLiteral("250"),
                      {FindControl<TPanel>(QStringLiteral("Panel99")), FindControl<TPanel>(QStringLiteral("Panel112"))},
                      frames);
    // A terminal that does not open ends the check. A bad answer only returns below, leaving lamps
    // and timer alone, so the next tick tries again.
    if (poll == TCanPoll::NotOpened) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        Timer1->SetEnabled(false);
        SetCheckCaptions(*this, StartCaption(*this));
        return;
    }
    if (poll != TCanPoll::Frames)
        return;
    // Hatching must come before the frames are decoded, or it would cover the lamps they light.
    for (const char* name : kLamps)
        HatchLamp(FindControl<TShape>(QLatin1String(name)));
    // Built once, ahead of the loop, so that all frames of this poll are decoded against the same
    // kept values.
    TJ1939Kept kept{CanParamsLive, NewCanParamsLive, CanFuelRateLive, CanThrottleLive};
    for (const TCanFrame& frame : frames) {
        // An entry with identifier 0 is neither listed, logged nor decoded.
        if (frame.Id == 0)
            continue;
        // Listing and logging do not depend on the decoder, so frames it draws nothing from are
        // recorded too.
        ListCanFrame(*CANGrid, frame);
        LogCanFrame(*this, frame);
        for (const TCanShow& s : DecodeJ1939Frame(frame, kept, FFirmwareNumber))
            ShowChange(*this, s);
    }
}

void AddCanPushButton(TGpsConfForm& form)
{
    // One poll on demand, never shown: it sits beside the check's own button.
    auto* push = new TButton(form.Button8->parentWidget());
    push->setObjectName(QStringLiteral("CANPush"));
    push->SetCaption(QStringLiteral("Пыщь!"));
    push->SetVisible(false);
    // The handler holds the form by reference, so the form must outlive the button.
    push->OnClick = [&form](TObject* sender) { form.CANPushClick(sender); };
    form.AddControls(push);
}

// Button8 and Button20 share a handler. CANPush has no row because AddCanPushButton sets its click
// directly.
constexpr TEventBinding CanJ1939Rows[] = {
    {"Button8",  TEventKind::Click, &TGpsConfForm::Button8Click},
    {"Button20", TEventKind::Click, &TGpsConfForm::Button8Click},
    {"Timer1",   TEventKind::Timer, &TGpsConfForm::Timer1Timer},
};
// Needs extern, as a namespace-scope const would otherwise not be visible to the linker.
extern const TEventTable CanJ1939Events = CanJ1939Rows;
