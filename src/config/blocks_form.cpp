/*
 * Puts the Base64 blocks of three configuration records into the main form's controls. The
 * functions taking a found record pass its text to their counterparts, which decode it with
 * DecodeBlock, read entries at fixed offsets, fill the controls and then call the form's own
 * handler. A value that fails to decode returns false before a control is touched.
 */
#include "config/blocks_form.h"

#include "config/blocks.h"
#include "config/decoderkeys_form.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "vcl/vcl.h"

#include <vector>

namespace {

// The block of a record's value into a buffer of the given size, filled with
// 0xFF first; the value ends at ";", NUL or "$". Empty on a decoding error,
// which is logged.
std::optional<std::vector<uint8_t>> DecodeBlock(TGpsConfForm& form, const std::string& record, size_t capacity)
{
    // The first "=" ends the key, so any "=" that fills the Base64 stays in the value. A record
    // without one gives an empty value.
    const size_t equals = record.find('=');
    std::string value = equals == std::string::npos ? std::string() : record.substr(equals + 1);
    // The explicit length 3 keeps the NUL in the set; without it the string would end after ";".
    value = value.substr(0, value.find_first_of(std::string(";\0$", 3)));
    // A short value leaves the tail at 0xFF, which reads as empty entries: 12 decoded bytes fill
    // two Modbus entries and the other 82 stay empty.
    std::vector<uint8_t> buffer(capacity, 0xFF);
    const int n = Base64Decode(value.data(), int(value.size()), buffer.data(), int(capacity));
    if (n < 0) {
        form.LogText(0, "decode error, %d, %d, (%s)", n, int(value.size()), value);
        return std::nullopt;
    }
    return buffer;
}

QString Hex(uint32_t v, int digits)
{
    // The digit count is a minimum width: 0x1A with 4 digits shows "001A", and a longer number is
    // not cut.
    return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool ApplyModbusExtRecord(TGpsConfForm& form, const std::string& record)
{
    const auto block = DecodeBlock(form, record, TModbusExtEntry::Capacity * TModbusExtEntry::Size);
    if (!block)
        return false;
    TStringGrid* grid = form.MODBUSSENSOR;
    // Older firmware shows fewer rows: entries go only into rows that exist.
    for (int k = 0; k < TModbusExtEntry::Capacity && 17 + k < grid->RowCount(); ++k) {
        const TModbusExtEntry e = TModbusExtEntry::Read(block->data() + k * TModbusExtEntry::Size);
        // Extension entries start at grid row 17, so a full block ends at row 100.
        const int row = 17 + k;
        // Empty entries still write blank cells, so values from an earlier record do not linger.
        const bool empty = e.Empty();
        grid->SetCells(1, row, empty ? QString() : Hex(e.Address, 2));
        grid->SetCells(2, row, empty ? QString() : Hex(e.Register, 4));
        grid->SetCells(3, row, empty ? QString() : QString::number(e.ByteCount()));
        // The command is the high half of the byte whose low half is the count: 0x34 shows count 4
        // and command "03".
        grid->SetCells(5, row, empty ? QString() : Hex(uint32_t(e.Command()), 2));
        grid->SetCells(4, row, empty ? QString() : QString::number(e.Level));
    }
    form.MODBUSSENSORClick(nullptr);
    return true;
}

bool ApplyCanExtRecord(TGpsConfForm& form, const std::string& record)
{
    const auto block = DecodeBlock(form, record, TCanExtEntry::Capacity * TCanExtEntry::Size);
    if (!block)
        return false;
    auto* grid = form.FindControl<TStringGrid>(QStringLiteral("CANEXTGRID"));
    // Entry k goes to row k + 1, leaving row 0 alone. If the grid is not found the loop is
    // skipped, yet the handler still runs and the record counts as applied.
    for (int k = 0; grid && k < TCanExtEntry::Capacity && k + 1 < grid->RowCount(); ++k) {
        const TCanExtEntry e = TCanExtEntry::Read(block->data() + k * TCanExtEntry::Size);
        const bool empty = e.Empty();
        grid->SetCells(1, k + 1, empty ? QString() : Hex(e.Id, 1));
        grid->SetCells(2, k + 1, empty ? QString() : Hex(e.Mask, 1));
        // Start bit and byte order share one byte: 0x88 gives start bit 8 and order 1.
        grid->SetCells(3, k + 1, empty ? QString() : QString::number(e.StartBit()));
        grid->SetCells(4, k + 1, empty ? QString() : QString::number(e.ByteOrder()));
        grid->SetCells(5, k + 1, empty ? QString() : QString::number(e.Type));
    }
    form.CANEXTGRIDClick(nullptr);
    return true;
}

bool ApplyVehicleDataRecord(TGpsConfForm& form, const std::string& record)
{
    const auto block = DecodeBlock(form, record, TVehicleData::Size);
    if (!block)
        return false;
    const TVehicleData d = TVehicleData::Read(block->data());
    // The VIN's own change handler composes the block again.
    auto* vin = form.FindControl<TLabeledEdit>(QStringLiteral("VIN"));
    // Read makes Vin exactly 17 characters long, which the fixed length here relies on. A VIN that
    // fails the check blanks the field.
    if (vin)
        vin->SetText(IsValidVin(d.Vin.c_str()) ? QString::fromLatin1(d.Vin.c_str(), 17) : QString());
    // A negative type selects nothing, as when a short block leaves 0xFFFFFFFF. One past the end
    // of the list falls back to item 0.
    if (auto* types = form.FindControl<TComboBox>(QStringLiteral("VHT")))
        types->SetItemIndex(d.Type < 0 ? -1 : d.Type < types->Items().Count() ? int(d.Type) : 0);
    // Bit i stands for item i, so 0x5 checks items 0 and 2. The limit of 32 keeps the shift within
    // the width of Fuels, and items beyond it are left as they were.
    if (auto* fuels = form.FindControl<TCheckListBox>(QStringLiteral("VPST")))
        for (int i = 0; i < fuels->Items().Count() && i < 32; ++i)
            fuels->SetChecked(i, (d.Fuels >> i & 1u) != 0);
    // The VIN's change composed the block before type and fuels were set.
    form.VINChange(nullptr);
    return true;
}

bool ApplyModbusExtKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyModbusExtRecord(form, record.Record);
}

bool ApplyCanExtKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyCanExtRecord(form, record.Record);
}

bool ApplyVehicleDataKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyVehicleDataRecord(form, record.Record);
}
