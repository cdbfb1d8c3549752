// The Modbus extension, CAN extension and vehicle data blocks into the window.
#include "config/blocks.h"
#include "config/blocks_form.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "vcl/dialogs_fake.h"
#include "vcl/vcl.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The text comes back as a C string, so it ends at the first NUL in the buffer.
std::string Encode(const std::vector<uint8_t>& bytes)
{
    // Base64 needs four characters for every three bytes, so twice the size plus 8 leaves room for
    // padding and a terminator: 6 bytes give 8 characters in a buffer of 20.
    std::vector<char> text(bytes.size() * 2 + 8);
    EXPECT_GE(Base64Encode(bytes.data(), int(bytes.size()), text.data(), int(text.size())), 0);
    return text.data();
}

// A window with scripted dialogs; the dialogs are declared before the form, so they are built
// first and destroyed last.
class Blocks : public ::testing::Test {
protected:
    // The table must be filled before a test calls Encode or applies a record.
    Blocks() { InitBase64Table(); }
    QString Cell(const char* grid, int col, int row)
    {
        return form.FindControl<TStringGrid>(QString::fromLatin1(grid))->Cells(col, row);
    }
    QString LastLog() { return form.HistoryMemo->Lines()[0]; }
    TScopedDialogs dialogs;
    TGpsConfForm form;
};

TEST_F(Blocks, ModbusEntriesFillTheirRowsAndEmptyTheRest)
{
    ASSERT_EQ(form.MODBUSSENSOR->RowCount(), 101);
    // A leftover far below the only entry shows whether the unused rows are really emptied.
    form.MODBUSSENSOR->SetCells(1, 60, QStringLiteral("7F"));
    std::vector<uint8_t> bytes(6);
    TModbusExtEntry{0x01, 0x0010, 0x32, 100}.Write(bytes.data());
    ApplyModbusExtRecord(form, "MODBUSEXT=" + Encode(bytes));
    // The third byte value 0x32 fills two cells: its low half gives the 2 in column 3, its high
    // half the 03 in column 5.
    const char* row17[] = {"01", "0010", "2", "100", "03"};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(Cell("MODBUSSENSOR", c, 17), QString::fromLatin1(row17[c - 1])) << c;
    // ASSERT stops at the first wrong cell instead of reporting up to 415 of them.
    for (int r = 18; r <= 100; ++r)
        for (int c = 1; c <= 5; ++c)
            ASSERT_EQ(Cell("MODBUSSENSOR", c, r), QString()) << r << "," << c;

    form.MODBUSSENSOR->SetCells(1, 17, QStringLiteral("01"));
    ApplyModbusExtRecord(form, "MODBUSEXT=;");
    EXPECT_EQ(Cell("MODBUSSENSOR", 1, 17), QString()) << "an empty value empties every row";

    form.MODBUSSENSOR->SetCells(1, 17, QStringLiteral("01"));
    // Five characters are not a whole number of Base64 groups; the log line gives the error code,
    // the length and the text.
    ApplyModbusExtRecord(form, "MODBUSEXT=AAAAA");
    EXPECT_EQ(LastLog(), QStringLiteral("decode error, -1, 5, (AAAAA)"));
    EXPECT_EQ(Cell("MODBUSSENSOR", 1, 17), QStringLiteral("01")) << "a bad block changes nothing";

    // Older firmware shows 17 rows: no entry goes past them.
    form.MODBUSSENSOR->SetRowCount(17);
    // With 17 rows the last index is 16, so the first entry's row, 17, does not exist and the grid
    // must not grow to hold it.
    ApplyModbusExtRecord(form, "MODBUSEXT=" + Encode(bytes) + "$");
    EXPECT_EQ(form.MODBUSSENSOR->RowCount(), 17);
}

TEST_F(Blocks, CanEntriesFillTheirRows)
{
    // Two entries of 11 bytes each.
    std::vector<uint8_t> bytes(22);
    TCanExtEntry{0x18FEF100, 0xFF, 0x88, 2}.Write(bytes.data());
    // An entry with a zero Id leaves its row blank although its other fields are set; the loop
    // below checks this from row 2 on.
    TCanExtEntry{0, 0x1, 0x1, 1}.Write(bytes.data() + 11);
    ApplyCanExtRecord(form, "CANEXT=" + Encode(bytes));
    // 0x88 is shown as two cells: start bit 8, and byte order 1 from the top bit.
    const char* row1[] = {"18FEF100", "FF", "8", "1", "2"};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(Cell("CANEXTGRID", c, 1), QString::fromLatin1(row1[c - 1])) << c;
    for (int r = 2; r <= 50; ++r)
        EXPECT_EQ(Cell("CANEXTGRID", 1, r), QString()) << r;
    // Column 0 keeps the parameter names.
    std::vector<uint8_t> big(551, 1);
    // 551 bytes are one more than 50 rows of 11 bytes, so the block is refused with -2 and row 1
    // keeps its earlier value.
    ApplyCanExtRecord(form, "CANEXT=" + Encode(big));
    EXPECT_TRUE(LastLog().startsWith(QStringLiteral("decode error, -2, "))) << LastLog().toStdString();
    EXPECT_EQ(Cell("CANEXTGRID", 1, 1), QStringLiteral("18FEF100"));
}

TEST_F(Blocks, VehicleDataSetsVinTypeAndFuels)
{
    auto* vin = form.FindControl<TLabeledEdit>(QStringLiteral("VIN"));
    auto* types = form.FindControl<TComboBox>(QStringLiteral("VHT"));
    auto* fuels = form.FindControl<TCheckListBox>(QStringLiteral("VPST"));
    ASSERT_TRUE(vin && types && fuels);
    std::vector<uint8_t> bytes(25);
    TVehicleData{"XTA21099043576182", 3, 0x05}.Write(bytes.data());
    ApplyVehicleDataRecord(form, "VEHICLEDATA=" + Encode(bytes));
    EXPECT_EQ(vin->Text(), QStringLiteral("XTA21099043576182"));
    EXPECT_EQ(types->ItemIndex(), 3);
    // 0x05 has bits 0 and 2 set, and each bit ticks the item of the same index.
    for (int i = 0; i < fuels->Items().Count(); ++i)
        EXPECT_EQ(fuels->Checked(i), i == 0 || i == 2) << i;

    // The lower-case x makes the whole VIN unacceptable, so the edit is emptied rather than left
    // with the previous VIN.
    TVehicleData{"xTA21099043576182", 20, 0}.Write(bytes.data());
    ApplyVehicleDataRecord(form, "VEHICLEDATA=" + Encode(bytes));
    EXPECT_EQ(vin->Text(), QString());
    EXPECT_EQ(types->ItemIndex(), 0) << "a type past the list chooses its first item";

    // A short block reads the rest as 0xFF: type -1, every fuel ticked.
    ApplyVehicleDataRecord(form, "VEHICLEDATA=" + Encode(std::vector<uint8_t>(3, 'A')));
    EXPECT_EQ(types->ItemIndex(), -1);
    for (int i = 0; i < fuels->Items().Count(); ++i)
        EXPECT_TRUE(fuels->Checked(i)) << i;
}

TEST(BlockLayouts, EntriesReadBackWhatTheyWrite)
{
    // One buffer, as long as the largest block, serves all three layouts, so each must be read
    // back before the next Write overwrites it.
    uint8_t b[25] = {};
    // 0x4A packs the command in its high half, 4, and the byte count in its low half, 0xA.
    const TModbusExtEntry m{0xFE, 0xBEEF, 0x4A, 0x1234};
    m.Write(b);
    const TModbusExtEntry m2 = TModbusExtEntry::Read(b);
    EXPECT_EQ(m2.Register, 0xBEEF);
    EXPECT_EQ(b[1], 0xEF) << "little-endian";
    EXPECT_EQ(m2.ByteCount(), 0xA);
    EXPECT_EQ(m2.Command(), 0x4);
    // 0x85 is 1000 0101 in binary: the top bit is byte order 1 and the low bits are start bit 5.
    const TCanExtEntry c{0x12345678, 0xFFFF0000, 0x85, 0xABCD};
    c.Write(b);
    const TCanExtEntry c2 = TCanExtEntry::Read(b);
    EXPECT_EQ(c2.Id, 0x12345678u);
    EXPECT_EQ(c2.StartBit(), 5);
    EXPECT_EQ(c2.ByteOrder(), 1);
    EXPECT_EQ(c2.Type, 0xABCD);
    const TVehicleData v{"ABCDEFGHJKLMNPRST", -1, 0x3F};
    v.Write(b);
    const TVehicleData v2 = TVehicleData::Read(b);
    EXPECT_EQ(v2.Vin, "ABCDEFGHJKLMNPRST");
    EXPECT_EQ(v2.Type, -1);
    EXPECT_EQ(v2.Fuels, 0x3Fu);
}

} // namespace

namespace {

// The decoder hands each block's record to its reader.
TEST_F(Blocks, TheDecoderPassesEachBlockToItsReader)
{
    std::vector<uint8_t> modbus(6);
    TModbusExtEntry{0x01, 0x0010, 0x32, 100}.Write(modbus.data());
    std::vector<uint8_t> can(11);
    TCanExtEntry{0x18FEF100, 0xFF, 0x88, 2}.Write(can.data());
    std::vector<uint8_t> j1939(282, 0xFF);
    j1939[0] = 0x80;
    j1939[1] = 0x0C;
    // The records are separated once by a tab and once by a line end, and the first follows a
    // number and a colon, so the decoder has to find all three.
    const std::string text = "1234567:\tMODBUSEXT=" + Encode(modbus) + ";\tCANEXT=" + Encode(can) +
                             ";\r\nCANPARAMS=" + Encode(j1939) + ";\r\n";
    EXPECT_TRUE(form.ApplyConfigText(text));
    EXPECT_EQ(Cell("MODBUSSENSOR", 1, 17), QStringLiteral("01"));
    EXPECT_EQ(Cell("CANEXTGRID", 1, 1), QStringLiteral("18FEF100"));
    EXPECT_EQ(Cell("CAN_PARAMS", 1, 1), QStringLiteral("12"));
}

} // namespace
