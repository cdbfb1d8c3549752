/*
 * Turns a copied key record into grid text: the key is cut off, the rest goes through Base64Decode
 * and FormatJ1939Block, and the rows land in a string grid. The two key functions differ only in
 * the block they pass on.
 */
#include "config/j1939_form.h"

#include "config/decoderkeys_form.h"

#include "config/recordtext.h"
#include "core/services/codec.h"
#include "core/frame/gpsconfform.h"
#include "vcl/grids.h"

#include <cstring>

bool ApplyJ1939Record(TGpsConfForm& form, const TJ1939Block& block, const std::string& record)
{
    const size_t keyLength = std::strlen(block.Key);
    const std::string value = record.size() > keyLength ? record.substr(keyLength) : std::string();
    uint8_t buffer[1024];
    const int n = Base64Decode(value.data(), int(value.size()), buffer, int(sizeof buffer));
    // Also catches the negative error results; a record shorter than its key leaves an empty
    // value, which decodes to 0 bytes.
    if (n < block.Size) {
        form.LogText(0, "decode error, %d, %d, (%s)", n, int(value.size()) - 2, FromAnsi(record));
        return false;
    }
    TStringGrid* grid = block.Size == CanParamsBlock().Size ? form.CAN_PARAMS : form.NEW_CAN_PARAMS;
    const QStringList rows = FormatJ1939Block(block, std::span<const uint8_t>(buffer, size_t(n)), QLocale());
    // Output starts at grid row 1, and surplus rows are dropped.
    for (int r = 0; r < rows.size() && r + 1 < grid->RowCount(); ++r)
        grid->SetCells(1, r + 1, rows[r]);
    return true;
}

bool ApplyCanParamsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyJ1939Record(form, CanParamsBlock(), record.Record);
}

bool ApplyNewCanParamsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyJ1939Record(form, NewCanParamsBlock(), record.Record);
}
