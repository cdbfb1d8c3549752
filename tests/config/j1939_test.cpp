// The J1939 blocks of the CAN page: each field as its row shows it.
#include "config/j1939.h"
#include "config/j1939_form.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "vcl/dialogs_fake.h"
#include "vcl/grids.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A block whose numbers all hold their absent values and whose texts are empty.
std::vector<uint8_t> Absent(const TJ1939Block& block)
{
    // All-ones bytes give a number of whatever width its absent value. Texts need the second pass,
    // because 0xFF bytes in them would be read as characters rather than as an empty string.
    std::vector<uint8_t> bytes(size_t(block.Size), 0xFF);
    for (const TJ1939Field& f : block.Fields)
        if (f.Kind == TJ1939Field::Text)
            std::fill_n(bytes.begin() + f.Offset, f.Width, 0);
    return bytes;
}

// Writes the low byte first, so 0x0C80 with width 2 is stored as 80 0C. Nothing is checked here:
// offset + width must stay inside the vector, and width must not exceed 4, since a 32-bit value
// cannot be shifted further.
void Put(std::vector<uint8_t>& bytes, int offset, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[size_t(offset + i)] = uint8_t(value >> (8 * i));
}

TEST(J1939, LayoutsCoverEveryRowOnceAndStayInsideTheRecord)
{
    for (const TJ1939Block* block : {&CanParamsBlock(), &NewCanParamsBlock()}) {
        // Rows count from 1, so slot 0 stays unused and the extra element makes the last row a
        // valid index.
        std::vector<int> seen(size_t(block->Rows) + 1, 0);
        for (const TJ1939Field& f : block->Fields) {
            // These two checks stop the test instead of going on, because the row becomes a vector
            // index just below.
            ASSERT_GE(f.Row, 1);
            ASSERT_LE(f.Row, block->Rows);
            ++seen[size_t(f.Row)];
            EXPECT_LE(f.Offset + f.Width, block->Size) << block->Key << " row " << f.Row;
        }
        for (int r = 1; r <= block->Rows; ++r)
            EXPECT_EQ(seen[size_t(r)], 1) << block->Key << " row " << r;
    }
}

TEST(J1939, AbsentValuesShowADashAndEmptyTextsNothing)
{
    const QLocale c = QLocale::c();
    for (const TJ1939Block* block : {&CanParamsBlock(), &NewCanParamsBlock()}) {
        const QStringList rows = FormatJ1939Block(*block, Absent(*block), c);
        // The size is asserted first because the loop indexes the rows by field.
        ASSERT_EQ(rows.size(), block->Rows);
        for (const TJ1939Field& f : block->Fields)
            EXPECT_EQ(rows[f.Row - 1], f.Kind == TJ1939Field::Text ? QString() : QStringLiteral("-"))
                << block->Key << " row " << f.Row;
    }
}

TEST(J1939, FieldsShowAsTheirRowsSay)
{
    struct Case {
        const TJ1939Block* block;
        int offset;
        uint32_t value;
        int width;
        int row;
        const char* shown;
    };
    const TJ1939Block* a = &CanParamsBlock();
    const TJ1939Block* b = &NewCanParamsBlock();
    // Scaled values are rounded to three significant digits and then printed with one decimal: 251
    // * 0.4 = 100.4 shows "100.0", 254 * 0.4 = 101.6 shows "102.0", while 81 * 0.4 stays "32.4".
    // Whole-number rows drop the fraction toward zero: 0x2102 is 8450, and 8450 / 32 - 273 = -8.94
    // shows "-8". At offset 349, 0xFE is read as signed -2, but 0xFF is the absent value and not
    // -1.
    const Case cases[] = {
        {a, 0, 0x0C80, 2, 1, "12"},        {a, 0, 0x0CFF, 2, 1, "12"},     {a, 2, 0x00, 1, 2, "0"},
        {a, 2, 0x03, 1, 2, "-"},           {a, 6, 251, 1, 6, "100.0"},     {a, 6, 254, 1, 6, "102.0"},
        {a, 6, 81, 1, 6, "32.4"},          {a, 7, 3, 4, 7, "1.5"},         {a, 11, 81, 1, 8, "32.4% (81)"},
        {a, 16, 0, 1, 13, "0.0% (0)"},     {a, 17, 100, 1, 14, "3200"},    {a, 18, 7, 4, 15, "0.35"},
        {a, 22, 3, 4, 16, "15"},           {a, 26, 2, 2, 17, "80"},        {a, 30, 0x2620, 2, 18, "32"},
        {a, 30, 0x2220, 2, 18, "0"},       {a, 30, 0x2102, 2, 18, "-8"},   {a, 32, 0, 1, 19, "-40"},
        {b, 0, 25, 1, 1, "100 kPa"},       {b, 1, 0x0A, 1, 25, "A"},       {b, 2, 125, 1, 2, "0 %"},
        {b, 3, 201, 1, 3, "100 kPa"},      {b, 4, 0x2620, 2, 4, "32.0"},   {b, 8, 0x05, 1, 7, "05"},
        {b, 15, 560, 2, 14, "28.0"},       {b, 331, 8001, 2, 19, "1000"},  {b, 333, 0xAB, 4, 20, "000000AB"},
        {b, 349, 0xFE, 1, 22, "-2A"},      {b, 349, 0xFF, 1, 22, "-"},     {b, 354, 9, 2, 26, "4"},
    };
    for (const Case& c : cases) {
        // A fresh block per case keeps the other fields absent, so a value left by an earlier case
        // cannot affect the row under test.
        std::vector<uint8_t> bytes = Absent(*c.block);
        Put(bytes, c.offset, c.value, c.width);
        EXPECT_EQ(FormatJ1939Block(*c.block, bytes, QLocale::c())[c.row - 1].toStdString(), c.shown)
            << c.block->Key << " offset " << c.offset << " value " << c.value;
    }
}

TEST(J1939, NumbersFollowTheLocaleAndTextsTheirField)
{
    std::vector<uint8_t> bytes = Absent(NewCanParamsBlock());
    Put(bytes, 15, 0xFFFE, 2); // 3276.7 V: three significant digits, grouped
    Put(bytes, 4, 0x2620, 2);
    std::fill_n(bytes.begin() + 225, 104, uint8_t('7')); // no NUL: the whole field
    bytes[17] = 0xC4; // "Д" in the 8-bit code page
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QStringList rows = FormatJ1939Block(NewCanParamsBlock(), bytes, ru);
    // 65534 * 0.05 = 3276.7 rounds to 3280. The Russian locale groups thousands with a no-break
    // space, so an ordinary space here would not match.
    EXPECT_EQ(rows[13], QStringLiteral("3\u00A0280,0"));
    EXPECT_EQ(rows[3], QStringLiteral("32,0"));
    EXPECT_EQ(rows[15], QString(104, QLatin1Char('7')));
    EXPECT_EQ(rows[14], QString::fromUtf8("Д"));
}

TEST(J1939, RecordsFillTheGridOrLogWhyNot)
{
    InitBase64Table();
    TScopedDialogs dialogs;
    TGpsConfForm form;
    std::vector<uint8_t> bytes = Absent(CanParamsBlock());
    Put(bytes, 0, 0x0C80, 2);
    const std::string vin = "XTA21099043576182";
    // The 17 characters do not fill the text field; the zero bytes from Absent end the string.
    std::copy(vin.begin(), vin.end(), bytes.begin() + 182);
    std::vector<char> text(1024);
    ASSERT_GT(Base64Encode(bytes.data(), int(bytes.size()), text.data(), int(text.size())), 0);
    ASSERT_TRUE(ApplyJ1939Record(form, CanParamsBlock(), std::string("CANPARAMS=") + text.data()));
    EXPECT_EQ(form.CAN_PARAMS->Cells(1, 1), QStringLiteral("12"));
    EXPECT_EQ(form.CAN_PARAMS->Cells(1, 2), QStringLiteral("-"));
    EXPECT_EQ(form.CAN_PARAMS->Cells(1, 21), QString::fromStdString(vin));

    // One byte short: logged with the count, the value's length less 2 and the record.
    ASSERT_GT(Base64Encode(bytes.data(), 281, text.data(), int(text.size())), 0);
    const std::string shortRecord = std::string("CANPARAMS=") + text.data();
    // The first record has already filled the grid, so the check below can tell a rejected record
    // from one that cleared or overwrote cells.
    EXPECT_FALSE(ApplyJ1939Record(form, CanParamsBlock(), shortRecord));
    EXPECT_EQ(form.HistoryMemo->Lines()[0].toStdString(),
              "decode error, 281, " + std::to_string(std::strlen(text.data()) - 2) + ", (" + shortRecord + ")");
    EXPECT_EQ(form.CAN_PARAMS->Cells(1, 1), QStringLiteral("12")) << "the grid stays";

    // 375 characters are not a multiple of four, so the value is not whole Base64 and the logged
    // count is -1 instead of a byte count. The logged length is again two less: 373.
    const std::string odd = "NEWCANPARAMS=" + std::string(375, 'A');
    EXPECT_FALSE(ApplyJ1939Record(form, NewCanParamsBlock(), odd));
    EXPECT_EQ(form.HistoryMemo->Lines()[0].toStdString(), "decode error, -1, 373, (" + odd + ")");
}

} // namespace
