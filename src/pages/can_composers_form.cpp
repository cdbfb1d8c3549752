// The free CAN protocol setup: the 48 vehicle states ("CANCON="), the free
// parameters packed into the CAN extension block ("CANEXT="), and the bus
// speed shown on three CAN pages.
#include "config/blocks.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/composer_form.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

// Builds two record texts from the controls of the CAN pages and copies one speed choice to two
// other lists. The state edits rewrite the whole CANCON text at each change, while the grid of
// free parameters is packed into bytes and encoded when it is clicked or left. Each record field
// also has buttons that decode, copy or reset it, and those start from the field or end by filling
// it. This count fixes the length of CANCON, the loop that zeroes the edits and the two rows per
// state in CanStatesRows, so they must change together.
constexpr int StateCount = 48;

// States are counted from 0, and the prefix already holds the underscore: "CANABIT_" and 7 give
// "CANABIT_7". The result may be null, and both callers check for it.
TLabeledEdit* StateEdit(const TGpsConfForm& form, const char* prefix, int k)
{
    return form.FindControl<TLabeledEdit>(QLatin1String(prefix) + QString::number(k));
}

// One grid row as the terminal keeps it; a cell that does not read takes the
// value of an unused entry (the byte order: 0).
TCanExtEntry GridEntry(const TStringGrid& grid, int row)
{
    // Columns 1 to 5 hold the identifier, mask, start, byte order and type; column 0 is not read.
    TCanExtEntry e;
    // An identifier typed as FFFFFFFF gives the same value as a cell that does not read, so the
    // two cannot be told apart afterwards. The mask behaves alike.
    e.Id = HexField32(grid.Cells(1, row), 0xFFFFFFFF);
    e.Mask = HexField32(grid.Cells(2, row), 0xFFFFFFFF);
    // One byte carries two values: the start in bits 0 to 6 and the byte order in bit 7. Start 12
    // with order 1 gives 12 | 128 = 140, and with order 0 it stays 12. Only the lowest bit of the
    // order counts. A start that does not read gives 255, which has bit 7 set already, so the
    // order then makes no difference.
    e.StartAndOrder = uint8_t(IntField(grid.Cells(3, row), 255) | ((IntField(grid.Cells(4, row), 0) & 1) << 7));
    // Only the low 16 bits are kept, and a cell that does not read gives 65535.
    e.Type = uint16_t(IntField(grid.Cells(5, row), 0xFFFF));
    return e;
}

}   // namespace

// CANCON=id0,bit0:id1,bit1: ... :id47,bit47; with each bit number taken modulo 64.
void TGpsConfForm::CANAID_0Change(TObject*)
{
    // The text is rebuilt from all states at every change, whichever edit raised it, which is why
    // one handler serves all the edits and ignores its argument.
    std::string record = "CANCON=";
    for (int k = 0; k < StateCount; ++k) {
        const TLabeledEdit* id = StateEdit(*this, "CANAID_", k);
        const TLabeledEdit* bit = StateEdit(*this, "CANABIT_", k);
        // Leaves before the field is touched, so a half-made page cannot replace the existing text
        // with a short record.
        if (!id || !bit)
            return;   // the state panels are not made yet
        // The identifier is written in upper-case hex without leading zeros. The mask keeps the
        // bit number within 0 to 63: identifier "1a0" with bit 70 gives "1A0,6", since 70 & 63 is
        // 6, and bit 64 becomes 0. Text that does not read counts as 0, so an empty state is
        // "0,0".
        record += Format("%X,%d", ScanHexField(id->Text(), 0), ScanIntField(bit->Text(), 0) & 63);
        // Unused states are written too, because an entry is known only by its position. The first
        // 47 entries end with a colon and the last, at k = 47, with the semicolon that closes the
        // record.
        record += k + 1 < StateCount ? ':' : ';';
    }
    CANCON->SetText(FromAnsi(record));
}

// Takes the text in the field as it stands; the state edits are not read first.
void TGpsConfForm::Button96Click(TObject*)
{
    DecodePreview(*this, *CANCON);
}

// Copies without composing, so it depends on each change of a state edit having refreshed the
// field.
void TGpsConfForm::Button97Click(TObject*)
{
    CopyPreview(*CANCON);
}

// Sets both edits of every state to zero. Each edit that really changes runs the composer, so the
// field may be rewritten many times before the last call settles it.
void TGpsConfForm::Button98Click(TObject*)
{
    // Edits that are not made yet are skipped. In that case the composer at the end returns early
    // and the field keeps its text.
    for (int k = 0; k < StateCount; ++k)
        for (const char* prefix : {"CANAID_", "CANABIT_"})
            if (TLabeledEdit* edit = StateEdit(*this, prefix, k))
                edit->SetText(QStringLiteral("0"));
    // Edits that held "0" already ran nothing.
    CANAID_0Change(nullptr);
}

// CANEXT=<Base64 of the rows up to the last one in use>; rows before it that
// are not in use travel as empty entries.
void TGpsConfForm::CANEXTGRIDClick(TObject*)
{
    // Not cleared beforehand, and it need not be: rows are written one after another from the
    // start, so every byte up to the last row in use has been filled before it is encoded.
    // Skipping the writing of empty rows would break that.
    uint8_t block[TCanExtEntry::Capacity * TCanExtEntry::Size];
    // Holds the grid row of the last entry in use. As rows are counted from 1, it is also the
    // number of entries to send, and 0 means none.
    int used = 0;
    // Entries start at grid row 1; row 0 is passed over. The first limit keeps the writing inside
    // the block, the second keeps the reading inside a grid with fewer rows.
    for (int row = 1; row <= TCanExtEntry::Capacity && row < CANEXTGRID->RowCount(); ++row) {
        const TCanExtEntry e = GridEntry(*CANEXTGRID, row);
        // Grid row 1 goes to offset 0, hence the minus one.
        e.Write(block + (row - 1) * TCanExtEntry::Size);
        // The last match wins. With rows 1 and 3 filled, used ends as 3 and three entries are
        // sent, row 2 among them, so the third parameter keeps its place.
        if (!e.Empty())
            used = row;
    }
    // Base64 makes four characters of every three bytes, rounded up, and the ending zero needs one
    // more. Raising the capacity or size of an entry means checking this length again.
    char text[1780];
    // Only the used entries are encoded, not the whole block. The output is appended as a C string
    // below, so it has to end with a zero even when no byte was given.
    Base64Encode(block, used * TCanExtEntry::Size, text, sizeof text);
    // The first part has to be a std::string, since a literal and a char array cannot be joined
    // with a plus. With no row in use the record is "CANEXT=;", the same text the clearing button
    // writes.
    CANEXT->SetText(FromAnsi(std::string("CANEXT=") + text + ";"));
}

// Decodes the text in the field, not the cells, so edits not yet composed play no part.
void TGpsConfForm::Button128Click(TObject*)
{
    DecodePreview(*this, *CANEXT);
}

// Copies what was last composed; a cell still being typed into is not in it yet.
void TGpsConfForm::Button129Click(TObject*)
{
    CopyPreview(*CANEXT);
}

// The decoder empties every row of an empty block and composes again.
void TGpsConfForm::Button126Click(TObject*)
{
    // Has to be set before the decoder runs, because the decoder works from this field. Clearing
    // the grid this way needs no second loop over its cells.
    CANEXT->SetText(QStringLiteral("CANEXT=;"));
    DecodePreview(*this, *CANEXT);
}

// Choosing an item from code runs no change handler, so the copies stop here.
void TGpsConfForm::CANSPEEDChange(TObject*)
{
    // Copies the position in the list, not the text, so the lists must hold the same speeds in the
    // same order. An index of -1, when nothing is chosen, is passed on as it is.
    ComboBox13->SetItemIndex(CANSPEED->ItemIndex());
    CAN1SPEED->SetItemIndex(CANSPEED->ItemIndex());
}

// Two rows for each state, identifier and bit, numbered 0 to 47 like the composer's loop. An edit
// left out would still be read into the record, but changing it alone would not refresh the text.
constexpr TEventBinding CanStatesRows[] = {
    {"CANAID_0",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_0",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_1",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_1",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_2",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_2",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_3",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_3",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_4",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_4",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_5",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_5",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_6",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_6",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_7",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_7",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_8",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_8",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_9",            TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_9",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_10",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_10",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_11",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_11",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_12",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_12",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_13",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_13",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_14",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_14",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_15",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_15",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_16",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_16",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_17",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_17",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_18",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_18",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_19",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_19",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_20",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_20",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_21",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_21",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_22",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_22",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_23",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_23",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_24",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_24",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_25",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_25",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_26",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_26",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_27",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_27",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_28",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_28",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_29",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_29",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_30",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_30",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_31",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_31",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_32",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_32",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_33",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_33",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_34",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_34",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_35",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_35",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_36",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_36",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_37",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_37",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_38",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_38",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_39",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_39",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_40",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_40",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_41",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_41",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_42",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_42",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_43",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_43",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_44",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_44",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_45",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_45",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_46",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_46",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANAID_47",           TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"CANABIT_47",          TEventKind::Change,     &TGpsConfForm::CANAID_0Change},
    {"Button96",            TEventKind::Click,      &TGpsConfForm::Button96Click},
    {"Button97",            TEventKind::Click,      &TGpsConfForm::Button97Click},
    {"Button98",            TEventKind::Click,      &TGpsConfForm::Button98Click},
};
// Declared extern because a const object at this level would otherwise be invisible to other
// source files; the same holds for the two tables below.
extern const TEventTable CanStatesEvents = CanStatesRows;

// Typing into a cell does not compose; a click on the grid or leaving it does.
constexpr TEventBinding CanCustomRows[] = {
    {"CANEXTGRID",          TEventKind::Click,      &TGpsConfForm::CANEXTGRIDClick},
    {"CANEXTGRID",          TEventKind::Exit,       &TGpsConfForm::CANEXTGRIDClick},
    {"Button128",           TEventKind::Click,      &TGpsConfForm::Button128Click},
    {"Button129",           TEventKind::Click,      &TGpsConfForm::Button129Click},
    {"Button126",           TEventKind::Click,      &TGpsConfForm::Button126Click},
};
// The grid is composed on leaving as well as on a click, so a value typed last reaches the record
// without another click on the grid.
extern const TEventTable CanCustomEvents = CanCustomRows;

// Of the three speed lists only CANSPEED has a row here, so this table copies the speed in one
// direction, from CANSPEED to the others.
constexpr TEventBinding CanSetupMainRows[] = {
    {"CANSPEED",            TEventKind::Change,     &TGpsConfForm::CANSPEEDChange},
    {"ButtonSaveCAN",       TEventKind::Click,      &TGpsConfForm::ButtonSaveCANClick},
};
extern const TEventTable CanSetupMainEvents = CanSetupMainRows;
