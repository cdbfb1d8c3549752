// The CAN composers: the 48 vehicle states of CANCON, the free parameters of
// the CANEXT block, and the bus speed shown on three pages.
#include "config/blocks.h"
#include "config/recordtext.h"
#include "pages/composer_page.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QFocusEvent>
#include <map>
#include <tuple>
#include <vector>

namespace {

// CANCON with 48 elements: those given by state, and each state's initial
// element elsewhere.
std::string CanCon(std::map<int, std::string> elements = {}, const char* first = "0,24")
{
    // Builds all 48 elements, joined by ":" and closed by ";". {{3, "18FEF1,6"}} gives
    // "CANCON=0,24:0,0:0,0:18FEF1,6:0,0:" and so on. The argument first counts only when elements
    // has no entry for state 0.
    std::string r = "CANCON=";
    for (int k = 0; k < 48; ++k)
        r += (elements.count(k) ? elements[k] : k == 0 ? std::string(first) : std::string("0,0")) +
             (k < 47 ? ":" : ";");
    return r;
}

// The bytes of a CANEXT preview's block.
std::vector<uint8_t> Block(const QString& preview)
{
    std::string value = preview.toStdString();
    // These checks do not stop the function: it returns a value, which the fatal ASSERT macros do
    // not allow.
    EXPECT_EQ(value.rfind("CANEXT=", 0), 0u) << value;
    EXPECT_EQ(value.back(), ';') << value;
    // Drops the 7 characters of "CANEXT=" and the closing ";". For "CANEXT=;" the length is 8 - 8
    // = 0, so an empty block decodes to no bytes.
    value = value.substr(7, value.size() - 8);
    std::vector<uint8_t> bytes(TCanExtEntry::Capacity * TCanExtEntry::Size);
    const int n = Base64Decode(value.data(), int(value.size()), bytes.data(), int(bytes.size()));
    EXPECT_GE(n, 0) << value;
    // A failed decode returns a negative count; clamped to 0 it yields an empty vector instead of
    // a huge size after the cast.
    bytes.resize(size_t(std::max(n, 0)));
    return bytes;
}

// An unused row that lies before a used one still takes its 11 bytes, all FF, because an entry's
// place in the block is its row number.
const std::vector<uint8_t> EmptyEntry = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::vector<uint8_t> Entries(std::initializer_list<std::vector<uint8_t>> entries)
{
    std::vector<uint8_t> bytes;
    for (const auto& e : entries)
        bytes.insert(bytes.end(), e.begin(), e.end());
    return bytes;
}

class CanComposers : public ComposerPage {
protected:
    static TLabeledEdit* State(const TGpsConfForm& f, const char* prefix, int k)
    {
        return Control<TLabeledEdit>(f, QLatin1String(prefix) + QString::number(k));
    }
    // Cells of a grid row from column 1 on.
    static void Row(TGpsConfForm& f, int row, const QStringList& cells)
    {
        // A list shorter than the row leaves the later cells as they were, so {"0"} replaces the
        // identifier alone.
        for (int c = 0; c < cells.size(); ++c)
            f.CANEXTGRID->SetCells(c + 1, row, cells[c]);
    }
    // A user's click on the grid, as the table's binding delivers it.
    static void ClickGrid(TGpsConfForm& f) { emit f.CANEXTGRID->cellClicked(1, 1); }
};

TEST_F(CanComposers, StatesRecordFollowsItsEdits)
{
    struct TCase {
        const char* Name;
        std::vector<std::tuple<const char*, int, const char*>> Edits;
        std::string Record;
    };
    // Bit numbers are taken modulo 64: 70 gives 6 and -1 gives 63. Text is read up to the first
    // character that does not fit, so "1fx" gives 1F and "12b" gives 12, while "xyz" and an empty
    // field give 0. The identifier 98FEF100 needs all 32 bits, unsigned.
    const TCase cases[] = {
        {"initial page, run by the writer", {}, CanCon()},
        {"bit number modulo 64", {{"CANAID_", 3, "18FEF1"}, {"CANABIT_", 3, "70"}}, CanCon({{3, "18FEF1,6"}})},
        {"identifier not hexadecimal", {{"CANAID_", 0, "xyz"}}, CanCon()},
        {"lower case, digits before a stray letter", {{"CANAID_", 47, "1fx"}, {"CANABIT_", 47, "12b"}},
         CanCon({{47, "1F,12"}})},
        {"negative bit, empty bit", {{"CANABIT_", 1, "-1"}, {"CANABIT_", 0, ""}}, CanCon({{1, "0,63"}}, "0,0")},
        {"eight-digit identifier", {{"CANAID_", 10, "98FEF100"}, {"CANABIT_", 10, "63"}},
         CanCon({{10, "98FEF100,63"}})},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        for (const auto& [prefix, k, text] : c.Edits)
            State(*f, prefix, k)->SetText(QString::fromLatin1(text));
        // Setting a text composes the record by itself; with no edits nothing has run yet, so the
        // handler is called directly.
        if (c.Edits.empty())
            f->CANAID_0Change(nullptr);
        EXPECT_EQ(f->CANCON->Text().toStdString(), c.Record) << c.Name;
    }
}

TEST_F(CanComposers, StatesClearCopyAndDecode)
{
    State(*form, "CANAID_", 5)->SetText(QStringLiteral("1A"));
    State(*form, "CANABIT_", 5)->SetText(QStringLiteral("9"));
    form->Button98->Click();
    // Clearing does not restore the initial page: state 0 goes to "0,0", not back to "0,24".
    EXPECT_EQ(form->CANCON->Text().toStdString(), CanCon({}, "0,0"));
    EXPECT_EQ(State(*form, "CANABIT_", 0)->Text(), QStringLiteral("0"));

    const TScopedClipboard clipboard;
    State(*form, "CANAID_", 2)->SetText(QStringLiteral("ABC"));
    form->Button97->Click();
    EXPECT_EQ(clipboard.AsText().toStdString(), CanCon({{2, "ABC,0"}}, "0,0"));

    ASSERT_TRUE(KeyDecoded("CANCON="));
    auto fresh = NewWindow();
    fresh->CANCON->SetText(form->CANCON->Text());
    fresh->Button96->Click();
    const QString states = QStringLiteral("^CANA(ID|BIT)_\\d+\\.");
    // A fresh window starts state 0 with bit 24, so an empty difference also shows that decoding
    // writes the zeros of the record into the fields.
    EXPECT_EQ(SnapshotDiff(Lines(*form, states), Lines(*fresh, states)), QString());
}

TEST_F(CanComposers, ExtensionBlockFollowsTheGrid)
{
    struct TCase {
        const char* Name;
        std::map<int, QStringList> Rows;
        std::vector<uint8_t> Bytes;
    };
    // Little-endian fields: 18FEF100 becomes 00 F1 FE 18, the mask FF becomes FF 00 00 00, start
    // bit 8 with the fourth cell's 1 in bit 7 becomes 88, and 2 becomes 02 00.
    const std::vector<uint8_t> row3 = {0x00, 0xF1, 0xFE, 0x18, 0xFF, 0x00, 0x00, 0x00, 0x88, 0x02, 0x00};
    // The block ends with the last row in use, so unused rows after it add nothing. Oversized
    // numbers keep their low bits: start bit 300 leaves 2C, with bit 7 set AC, and 70000 is 11170
    // in hexadecimal, stored as 70 11. Cells that do not read fill their bytes with FF.
    const TCase cases[] = {
        {"no row in use", {}, {}},
        {"row 3 only: rows 1 and 2 go as empty entries",
         {{3, {"18FEF100", "FF", "8", "1", "2"}}}, Entries({EmptyEntry, EmptyEntry, row3})},
        {"identifier 0 is not in use", {{1, {"18FEF100", "FF", "8", "1", "2"}}, {2, {"0", "FF", "8", "1", "2"}}},
         Entries({row3})},
        {"start bit above 127 keeps bit 7, above 255 its low 8 bits",
         {{1, {"1", "FFFFFF00", "200", "0", "65535"}}, {2, {"2", "x", "300", "3", "70000"}}},
         Entries({{0x01, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0xC8, 0xFF, 0xFF},
                  {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xAC, 0x70, 0x11}})},
        {"cells that do not read", {{1, {"7", "", "", "", "z"}}},
         Entries({{0x07, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}})},
        {"the last row", {{50, {"1FFFFFFF", "0", "0", "0", "0"}}},
         [] {
             std::vector<uint8_t> b;
             for (int i = 0; i < 49; ++i)
                 b.insert(b.end(), EmptyEntry.begin(), EmptyEntry.end());
             // Cells holding "0" go out as zero bytes, unlike unreadable ones. With the 49 empty
             // entries ahead the block is 50 * 11 = 550 bytes.
             b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0x1F, 0, 0, 0, 0, 0, 0, 0});
             return b;
         }()},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        for (const auto& [row, cells] : c.Rows)
            Row(*f, row, cells);
        ClickGrid(*f);
        EXPECT_EQ(Block(f->CANEXT->Text()), c.Bytes) << c.Name;
    }

    // Three entries: 33 bytes, 44 Base64 characters.
    auto f = NewWindow();
    Row(*f, 3, {"18FEF100", "FF", "8", "1", "2"});
    ClickGrid(*f);
    // 33 divides by 3, so the Base64 text needs no "=" padding.
    EXPECT_EQ(f->CANEXT->Text().size(), qsizetype(7 + 44 + 1));
    // The 22 FF bytes of the two empty entries make 176 bits: 29 times "/" covers 174, and the
    // last two ones with four zero bits of the identifier give "w".
    EXPECT_EQ(f->CANEXT->Text(), QStringLiteral("CANEXT=/////////////////////////////wDx/hj/AAAAiAIA;"));

    // Typing into a cell composes nothing; leaving the grid does.
    Row(*f, 3, {"0"});
    // Still the three entries composed before the edit, although the grid now has no row in use.
    EXPECT_EQ(Block(f->CANEXT->Text()).size(), 33u);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event is handed straight to the grid and handled before the call returns, so neither a
    // shown window nor real keyboard focus is needed.
    QCoreApplication::sendEvent(f->CANEXTGRID, &out);
    EXPECT_EQ(f->CANEXT->Text(), QStringLiteral("CANEXT=;"));
}

TEST_F(CanComposers, ExtensionDecodeClearAndCopy)
{
    // Rows 2 and 4 leave gaps at 1 and 3, so the record carries empty entries that decoding has to
    // turn back into unused rows.
    Row(*form, 2, {"18FEF100", "FFFFFF00", "12", "1", "7"});
    // 127 is the highest start bit that leaves bit 7 free, and 65535 the highest number the
    // two-byte last field holds.
    Row(*form, 4, {"CF00400", "FF", "127", "0", "65535"});
    ClickGrid(*form);
    const QString record = form->CANEXT->Text();

    // The record pasted into a fresh window's preview and decoded.
    auto fresh = NewWindow();
    fresh->CANEXT->SetText(record);
    fresh->Button128->Click();
    const QString grid = QStringLiteral("^CANEXTGRID\\.");
    EXPECT_EQ(SnapshotDiff(Lines(*form, grid), Lines(*fresh, grid)), QString());
    // Decoding must leave the preview equal to the pasted record, which the copy below then takes
    // from this window.
    EXPECT_EQ(fresh->CANEXT->Text(), record);

    const TScopedClipboard clipboard;
    fresh->Button129->Click();
    EXPECT_EQ(clipboard.AsText(), record);

    fresh->Button126->Click();
    EXPECT_EQ(fresh->CANEXT->Text(), QStringLiteral("CANEXT=;"));
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(fresh->CANEXTGRID->Cells(c, 2), QString()) << c;
    EXPECT_EQ(fresh->CANEXTGRID->Cells(0, 2), form->CANEXTGRID->Cells(0, 2));   // the names stay
}

TEST_F(CanComposers, SpeedIsShownOnEveryCanPage)
{
    for (int item : {3, 0, 4}) {
        form->CANSPEED->setCurrentIndex(item);   // the user's choice
        // Qt sends activated for a user's choice but not for setCurrentIndex, so the test emits it
        // to run the page's handler.
        emit form->CANSPEED->activated(item);
        EXPECT_EQ(form->ComboBox13->ItemIndex(), item);
        EXPECT_EQ(form->CAN1SPEED->ItemIndex(), item);
    }
}

}   // namespace
