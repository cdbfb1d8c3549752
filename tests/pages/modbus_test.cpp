// The RS-485 and Modbus pages: the extension table's record and its decode,
// the clears, the lists kept in step, the small interlocks, and the live
// Modbus check against the simulated terminal (answers, silence, garbage).
#include "common/simwindow.h"
#include "config/blocks.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "pages/modbuscheck.h"
#include "vcl/checklst.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QDir>
#include <cstring>

namespace {

// Checks the Modbus pages in three ways: by running the form's handlers on a filled grid, by
// passing answer texts straight to ReadModbusAnswer, and by polling a simulated terminal. For the
// extension table, cells go into the grid, the composer turns them into a MODBUSEXT record and the
// decode button turns a record back into cells. The live check sends its queries on each timer
// tick, which the tests trigger by hand, and its answers end up in the tables and the log files.
// Settings are written before the form is built, and the terminal is detached before the form is
// destroyed.
class ModbusPages : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        // The field is set directly, without a handler. The texts compared later, such as "Stop"
        // and "Device is not connected", are the English ones.
        form->FLanguage = 1;
    }
    void TearDown() override
    {
        // The terminal was attached to the form by reference, so the link is cut while the form
        // still exists.
        terminal.Detach();
        form.reset();
    }
    TStringGrid& Grid() { return *form->MODBUSSENSOR; }
    // Fills columns 1 to 5 in the order address, register, byte count, level, command. Address and
    // register are hexadecimal texts, the level is decimal.
    void Row(int r, const char* a, const char* reg, const char* count, const char* level, const char* cmd)
    {
        const char* cells[] = {a, reg, count, level, cmd};
        for (int c = 1; c <= 5; ++c)
            Grid().SetCells(c, r, QString::fromLatin1(cells[c - 1]));
    }
    // The record is built only when the grid's click handler runs, so the handler is called before
    // the text is read.
    std::string Composed()
    {
        form->MODBUSSENSORClick(nullptr);
        return form->MODBUSEXT->Text().toStdString();
    }
    void Attach(const TermSim::Profile& p)
    {
        terminal.Attach(*form, p);
        // The serial number is put on the form as well; the live check expects log files whose
        // names begin with it.
        form->SerNum->SetCaption(QString::fromStdString(p.serial));
    }
    QString Cell(TStringGrid* g, int c, int r) { return g->Cells(c, r); }
    QString Log() const { return form->HistoryMemo->Lines().Text(); }

    std::unique_ptr<TGpsConfForm> form;
    TSimWindow terminal;
};

TEST_F(ModbusPages, ExtensionRecordFromTheRows)
{
    // every extension row empty
    form->Button49Click(nullptr);
    EXPECT_EQ(Composed(), "MODBUSEXT=;");

    // one entry: 01 10 00 32 64 00
    Row(17, "01", "0010", "2", "100", "3");
    // Six bytes make eight Base64 characters with no padding. Register 0010 is stored low byte
    // first as 10 00 and level 100 as 64 00; the byte 32 holds command 3 in its high half and byte
    // count 2 in its low half.
    EXPECT_EQ(Composed(), "MODBUSEXT=ARAAMmQA;");

    // only row 20: three empty entries before it, carried as they are
    form->Button49Click(nullptr);
    Row(20, "05", "0001", "4", "7", "4");
    std::string record = Composed();
    uint8_t block[64] = {};
    // "MODBUSEXT=" is 10 characters long and the semicolon at the end is one more, so the value is
    // the record's length less 11.
    const std::string value = record.substr(10, record.size() - 11);
    // The extension starts at row 17, so row 20 is the fourth entry: 4 x 6 = 24 bytes. The check
    // is fatal because the lines below read these bytes.
    ASSERT_EQ(Base64Decode(value.data(), int(value.size()), block, sizeof block), 24);
    for (int k = 0; k < 3; ++k) {
        // An empty row is stored as address FF, register FFFF and level FFFF, with the same 32
        // byte that stands for command 3 and two bytes.
        const uint8_t empty[6] = {0xFF, 0xFF, 0xFF, 0x32, 0xFF, 0xFF};
        EXPECT_EQ(std::memcmp(block + 6 * k, empty, 6), 0) << k;
    }
    // Skips the three empty entries, 3 x 6 = 18 bytes.
    const TModbusExtEntry e = TModbusExtEntry::Read(block + 18);
    EXPECT_EQ(e.Address, 5);
    EXPECT_EQ(e.Register, 1);
    EXPECT_EQ(e.ByteCount(), 4);
    EXPECT_EQ(e.Command(), 4);
    EXPECT_EQ(e.Level, 7);

    // an address of 0 makes its row empty: the record ends before it
    Row(20, "0", "0001", "4", "7", "4");
    EXPECT_EQ(Composed(), "MODBUSEXT=;");

    // the last row counts too: 84 entries
    Row(100, "FE", "1", "2", "1", "3");
    record = Composed();
    // Rows 17 to 100 are 84 entries, 504 bytes, which Base64 turns into 504 / 3 x 4 = 672
    // characters. The name adds 10 and the semicolon 1.
    EXPECT_EQ(record.size(), size_t(10 + 672 + 1));
}

TEST_F(ModbusPages, DecodedRecordComposesTheSameText)
{
    Row(17, "01", "0010", "2", "100", "3");
    // Row 18 is left empty on purpose, so the round trip has to keep a gap. FFEE and 65000 both
    // need two bytes, which would expose a lost or swapped byte.
    Row(19, "AB", "FFEE", "4", "65000", "4");
    const std::string record = Composed();
    // Empties the rows first, so that what is found in them later can only come from the decoded
    // text.
    form->Button49Click(nullptr);
    EXPECT_TRUE(Grid().Cells(1, 17).isEmpty());
    // the decode button fills the rows and runs the composer
    form->MODBUSEXT->SetText(QString::fromStdString(record));
    form->Button108Click(nullptr);
    EXPECT_EQ(Grid().Cells(1, 19), "AB");
    EXPECT_EQ(Grid().Cells(2, 19), "FFEE");
    // The composer has run on the decoded rows, so equal texts mean that the grid holds everything
    // the record carried.
    EXPECT_EQ(form->MODBUSEXT->Text().toStdString(), record);
}

TEST_F(ModbusPages, ClearAndOldFirmwareRows)
{
    // Row 1 lies below the extension and gets default values from the clear, while the extension
    // rows from 17 on become empty. All five cells start with other values than the defaults.
    Row(1, "10", "20", "4", "5", "6");
    Row(17, "01", "0010", "2", "100", "3");
    form->MODBUSEXT->SetText("MODBUSEXT=ARAAMmQA;");
    form->Button49Click(nullptr);
    EXPECT_EQ(Grid().Cells(1, 1), "FF");
    EXPECT_EQ(Grid().Cells(2, 1), "FFFF");
    EXPECT_EQ(Grid().Cells(3, 1), "2");
    EXPECT_EQ(Grid().Cells(4, 1), "65535");
    EXPECT_EQ(Grid().Cells(5, 1), "6"); // the command column keeps its text
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(Grid().Cells(c, 17).isEmpty()) << c;
    // the preview waits for the next composing
    EXPECT_EQ(form->MODBUSEXT->Text(), "MODBUSEXT=ARAAMmQA;");

    // a grid of 17 rows (older firmware): neither the clear nor the composer
    // touches rows that do not exist
    Grid().SetRowCount(17);
    // With 17 rows the last index is 16, so the first extension row, 17, no longer exists.
    form->Button49Click(nullptr);
    // The missing semicolon serves as a marker: a composer that found no entries would write
    // "MODBUSEXT=;", so an unchanged text shows that it wrote nothing.
    form->MODBUSEXT->SetText("MODBUSEXT=");
    form->MODBUSSENSORClick(nullptr);
    EXPECT_EQ(form->MODBUSEXT->Text(), "MODBUSEXT=");
}

TEST_F(ModbusPages, ListsKeptInStepWithoutCascade)
{
    int runs = 0;
    for (TComboBox* list : {form->speed485, form->speed4851, form->ComboBox9, form->ComboBox11, form->MODBUSFORMAT,
                            form->MODBUSFORMAT1, form->ComboBox12}) {
        // The old handler is kept by value and called from the new one, so the lists still follow
        // each other while each run is counted.
        const TNotifyEvent old = list->OnChange;
        list->OnChange = [&runs, old](TObject* s) {
            ++runs;
            if (old)
                old(s);
        };
    }
    // Setting the index does not run the handler; only the explicit call on the next line does,
    // and it counts as one run.
    form->ComboBox9->SetItemIndex(7);
    form->ComboBox9->OnChange(form->ComboBox9);
    for (TComboBox* list : {form->speed485, form->speed4851, form->ComboBox11})
        EXPECT_EQ(list->Text(), "115200") << list->Name().toStdString();
    form->ComboBox11->SetItemIndex(0);
    form->ComboBox11->OnChange(form->ComboBox11);
    EXPECT_EQ(form->ComboBox9->Text(), "1200");
    form->ComboBox12->SetItemIndex(1);
    form->ComboBox12->OnChange(form->ComboBox12);
    EXPECT_EQ(form->MODBUSFORMAT->ItemIndex(), 1);
    EXPECT_EQ(form->MODBUSFORMAT1->ItemIndex(), 1);
    // The format is changed from the other side this time, to show that the copying works in both
    // directions.
    form->MODBUSFORMAT->SetItemIndex(2);
    form->MODBUSFORMAT->OnChange(form->MODBUSFORMAT);
    EXPECT_EQ(form->ComboBox12->ItemIndex(), 2);
    // Four handlers were called by hand. If a copied selection ran the handler of the list it went
    // to, the count would be higher and the lists could keep triggering each other.
    EXPECT_EQ(runs, 4); // only the changes made here: the copies run nothing
}

TEST_F(ModbusPages, ClearsAndInterlocks)
{
    auto* lls3 = form->FindControl<TCheckBox>("LLS3");
    ASSERT_NE(lls3, nullptr);
    // From here on the controls are moved away from their cleared state; speed item 0 is 1200, so
    // the 19200 seen later has to come from the clear.
    lls3->SetChecked(true);
    form->RASHIRWRITE->SetChecked(true);
    form->LLSPeriod1234->SetText("30");
    form->MODBUSIDREAD->SetChecked(true);
    EXPECT_TRUE(form->MODBUSID->Enabled());
    form->speed485->SetItemIndex(0);
    form->Clean485Click(nullptr);
    EXPECT_FALSE(lls3->Checked());
    EXPECT_FALSE(form->RASHIRWRITE->Checked());
    EXPECT_EQ(form->LLSPeriod1234->Text(), "0");
    EXPECT_EQ(form->RASHIRPERIOD->Text(), "0");
    EXPECT_EQ(form->speed485->Text(), "19200");
    EXPECT_FALSE(form->MODBUSIDREAD->Checked());
    // Clearing the tick also locks the field that the tick had opened.
    EXPECT_FALSE(form->MODBUSID->Enabled());

    // One address and one register field, with different numbers, stand for their two families.
    // They clear to different texts, FF and FFFF.
    auto* a2 = form->FindControl<TLabeledEdit>("MODBUSLLSA2");
    auto* r8 = form->FindControl<TLabeledEdit>("MODBUSLLSR8");
    ASSERT_TRUE(a2 && r8);
    a2->SetText("10");
    r8->SetText("0001");
    form->MODBUSLSPERIOD->SetText("60");
    // The temperature period is not part of what Button39 clears and must keep its 30.
    form->TEMPERPERIOD1->SetText("30");
    form->Button39Click(nullptr);
    EXPECT_EQ(a2->Text(), "FF");
    EXPECT_EQ(r8->Text(), "FFFF");
    EXPECT_EQ(form->MODBUSLSPERIOD->Text(), "0");
    EXPECT_EQ(form->TEMPERPERIOD1->Text(), "30");

    form->LLSWIDE->SetChecked(false);
    form->ZDHIP->SetChecked(true);
    EXPECT_TRUE(form->LLSWIDE->Checked());
    form->ZDHIP->SetChecked(false);
    EXPECT_TRUE(form->LLSWIDE->Checked()); // unticking takes nothing back

    // Unlike the ZDHIP rule above, HISENSE1 follows HISENSE both when it is ticked and when it is
    // cleared.
    form->HISENSE->SetChecked(true);
    EXPECT_TRUE(form->HISENSE1->Checked());
    form->HISENSE->SetChecked(false);
    EXPECT_FALSE(form->HISENSE1->Checked());

    // The label click is checked against the state just before it, so the test does not depend on
    // what the clears left behind.
    const bool was = form->RASHIRWRITE->Checked();
    form->Label179Click(nullptr);
    EXPECT_NE(form->RASHIRWRITE->Checked(), was);
    form->LLSPeriod5678->SetText("15");
    form->Label133Click(nullptr);
    EXPECT_EQ(form->LLSPeriod5678->Text(), "0");
}

// Item 5 of CheckListBox1 forces the ZDHIP protocol and the longest level
// recording period; ZDHIP forces the wide level records.
TEST_F(ModbusPages, TheZdhipRuleFollowsItemFiveOfTheHiddenList)
{
    // The first two fields are the inputs and the other three the expected outcome. With item 5
    // set, an unticked ZDHIP is ticked again and the period goes from 60 to 65535. With the item
    // clear, a ticked ZDHIP only widens the level records and the period stays 60.
    struct Case {
        bool item5;
        bool zdhip;
        bool zdhipAfter;
        const char* period;
        bool wide;
    } cases[] = {
        {true, false, true, "65535", true},
        {true, true, true, "65535", true},
        {false, false, false, "60", false},
        {false, true, true, "60", true},
    };
    auto* list = form->FindControl<TCheckListBox>(QStringLiteral("CheckListBox1"));
    ASSERT_NE(list, nullptr);
    // Index 5 is the last of six items. The check is fatal because the loop below uses that index.
    ASSERT_EQ(list->Items().Count(), 6);
    EXPECT_FALSE(list->Visible());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item5 << c.zdhip);
        // The item first: the box's own click runs the rule as well.
        list->SetChecked(5, c.item5);
        form->ZDHIP->SetChecked(c.zdhip);
        // Ticking ZDHIP may already have run the rule, so the wide flag and the period are put
        // back here, and the results below come from the explicit ZDHIPClick call.
        form->LLSWIDE->SetChecked(false);
        form->MODBUSLSPERIOD->SetText("60");
        form->ZDHIPClick(nullptr);
        EXPECT_EQ(form->ZDHIP->Checked(), c.zdhipAfter);
        EXPECT_EQ(form->MODBUSLSPERIOD->Text(), c.period);
        EXPECT_EQ(form->LLSWIDE->Checked(), c.wide);
    }
    list->SetChecked(5, false);
}

TEST(ModbusAnswers, CellsOfEachAnswer)
{
    // The values are hexadecimal, counted in sixteenths of a degree from 0370, which reads 0. So
    // 0490 is 0x120 = 288 steps, or 18 degrees, and 0491 is 289 / 16 = 18.0625. FFFF means no
    // value and is shown as a dash. The part after the colon becomes the second row.
    auto temps = ReadModbusAnswer(TModbusQuery::Temps,
                                  "TEMPS=0490,FFFF,0370,FFFF,FFFF,FFFF,FFFF,FFFF:0491,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF;");
    ASSERT_TRUE(temps);
    EXPECT_EQ(temps->Tables[0][0][0], "18");
    EXPECT_EQ(temps->Tables[0][0][1], "-");
    EXPECT_EQ(temps->Tables[0][0][2], "0");
    EXPECT_EQ(temps->Tables[0][1][0], "18.0625");
    EXPECT_TRUE(temps->AnyPresent);

    // Levels are shown as plain numbers, without the offset and scale of the temperatures; FFFF is
    // again a dash.
    auto levels = ReadModbusAnswer(TModbusQuery::Levels,
                                   "MODBUSLSS=0001,0002,0003,FFFF,FFFF,FFFF,FFFF,FFFF:0001,0002,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF;");
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->Tables[0][0][2], "3");
    EXPECT_EQ(levels->Tables[0][1][2], "-");

    // An answer with nothing but FFFF is still valid, so it gives a result, but AnyPresent is
    // false. The live check writes no log line for such an answer.
    auto none = ReadModbusAnswer(TModbusQuery::Levels,
                                 "MODBUSLSS=FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF;");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->AnyPresent);

    // Three groups of sixteen: current values, last saved values and presence flags, the first two
    // in hexadecimal. A with flag 1 is shown as 10, while 0 with flag 0 becomes a dash.
    auto sensors = ReadModbusAnswer(TModbusQuery::Sensors,
                                    "MODBUSSENS=A,0,0,0,0,0,0,0,0,0,0,0,0,0,0,FF:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16:"
                                    "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1;");
    ASSERT_TRUE(sensors);
    // The sixteen sensors are split into two tables of eight, so Tables[1][0][7] is the current
    // value of sensor 16, FF or 255.
    ASSERT_EQ(sensors->Tables.size(), 2u);
    EXPECT_EQ(sensors->Tables[0][0][0], "10");
    EXPECT_EQ(sensors->Tables[0][0][1], "-");
    EXPECT_EQ(sensors->Tables[1][0][7], "255");
    EXPECT_EQ(sensors->Tables[1][1][7], "22"); // last saved 0x16, shown whatever the flag

    // The last two hexadecimal digits, EF, are left out of both texts: the first row shows
    // 12345678ABCD and the second the same number in decimal. A reader with 0 has no card and gets
    // a dash.
    auto readers = ReadModbusAnswer(TModbusQuery::Readers, "MODBUSDRVS=12345678ABCDEF,0,0,0,0,0,0,0;");
    ASSERT_TRUE(readers);
    EXPECT_EQ(readers->Tables[0][0][0], "12345678ABCD");
    EXPECT_EQ(readers->Tables[0][1][0], "20015998348237");
    EXPECT_EQ(readers->Tables[0][0][1], "-");
    // 0x100 without its last two digits is 1, and the decimal text is padded with zeros to twelve
    // digits.
    EXPECT_EQ(ReaderCardTexts(0x100)[1], "000000000001");

    // an answer that does not scan completely changes nothing
    for (const char* bad : {"", "TEMPS=0490,FFFF;", "MODBUSLSS=ZZZZ", "\x13\x88garbage"})
        EXPECT_FALSE(ReadModbusAnswer(TModbusQuery::Temps, bad)) << bad;
    // Groups that are too short and a missing third group are refused as a whole; no partly filled
    // tables are returned.
    EXPECT_FALSE(ReadModbusAnswer(TModbusQuery::Sensors, "MODBUSSENS=1,2,3:4;"));
}

TEST_F(ModbusPages, LiveCheckFillsTablesAndWritesLogs)
{
    TVirtualClock clock;
    // The previous clock is kept so it can be put back at the end, before the local virtual clock
    // goes out of scope.
    TClock* real = SetClock(&clock);
    // Log lines are appended and the test counts files and lines exactly, so files left by an
    // earlier run would break it.
    QDir(ProgramPath("MODBUS")).removeRecursively();
    TermSim::Profile p;
    p.serial = "0250000";
    p.settings.Set("TEMPS", "0490,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:0490,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
    p.settings.Set("MODBUSDRVS", "12345678ABCDEF,0,0,0,0,0,0,0");
    Attach(p);

    form->Button68Click(nullptr);
    EXPECT_TRUE(form->TimerModbus->Enabled());
    EXPECT_EQ(form->Button68->Caption(), "Stop");
    // The handler is called directly, so the test does not wait for the interval.
    form->TimerModbusTimer(nullptr);
    // Values start at column 1 and row 1 of the grid: the first temperature is in cell (1, 1) and
    // the second, FFFF, in cell (2, 1).
    EXPECT_EQ(Cell(form->GTEMPS, 1, 1), "18");
    EXPECT_EQ(Cell(form->GTEMPS, 2, 1), "-");
    EXPECT_EQ(Cell(form->GMODBUSLSS, 1, 1), "-");
    EXPECT_EQ(Cell(form->GMODBUSSENS18, 1, 1), "-");
    // Column 8, row 2 of the second table is the last saved value of sensor 16. It is shown as 0
    // and not as a dash, because the flag does not apply to saved values.
    EXPECT_EQ(Cell(form->GMODBUSSENS916, 8, 2), "0");
    EXPECT_EQ(Cell(form->GMODBUSDRVS, 1, 1), "12345678ABCD");
    // The bold caption changes with each tick: on after the first, off after the second.
    EXPECT_TRUE(form->Button68->font().bold());
    const std::vector<std::string> sent = terminal.Terminal().Commands();
    // One tick asks all four questions, in this order; the start click itself sends none.
    EXPECT_EQ(sent, (std::vector<std::string>{"GTEMPS;", "GMODBUSLSS;", "GMODBUSSENS;", "GMODBUSDRVS;"}));

    // a log line only for answers with a value present
    const QString dir = ProgramPath("MODBUS");
    // The level and sensor answers held no present value, so they have no file. Sorting by name
    // keeps the comparison independent of the directory's order.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              (QStringList{"0250000-MODBUSDRVS.txt", "0250000-MODBUSTEMP.txt"}));
    const QByteArray line = FileBytes(dir + "/0250000-MODBUSTEMP.txt");
    // Only the end of the line is compared; what stands before the bar is left open.
    EXPECT_TRUE(line.endsWith(" | TEMPS=0490,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:0490,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF;\r\n"))
        << line.toStdString();
    form->TimerModbusTimer(nullptr);
    EXPECT_EQ(FileBytes(dir + "/0250000-MODBUSTEMP.txt").count('\n'), 2);
    EXPECT_FALSE(form->Button68->font().bold());

    // garbage in place of the answers: the tables stay as they were
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    // Replaced answers do not scan, so neither the tables nor the log take anything from them and
    // the file stays at two lines.
    form->TimerModbusTimer(nullptr);
    EXPECT_EQ(Cell(form->GTEMPS, 1, 1), "18");
    EXPECT_EQ(Cell(form->GMODBUSDRVS, 1, 1), "12345678ABCD");
    EXPECT_EQ(FileBytes(dir + "/0250000-MODBUSTEMP.txt").count('\n'), 2);

    // a silent terminal: nothing changes and the check goes on
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    terminal.Terminal().SetSilence(true);
    // Silence does not stop the timer, in contrast to the next test, where no terminal is
    // connected at all.
    form->TimerModbusTimer(nullptr);
    EXPECT_EQ(Cell(form->GTEMPS, 1, 1), "18");
    EXPECT_TRUE(form->TimerModbus->Enabled());

    // The same button stops the check: its second click disables the timer and restores the
    // caption.
    form->Button68Click(nullptr);
    EXPECT_FALSE(form->TimerModbus->Enabled());
    EXPECT_EQ(form->Button68->Caption(), "Start");
    SetClock(real);
}

TEST_F(ModbusPages, LiveCheckStopsWithoutTerminal)
{
    // No terminal is attached here. The first tick finds that out, writes the message and switches
    // the timer off itself.
    form->Button68Click(nullptr);
    form->TimerModbusTimer(nullptr);
    EXPECT_FALSE(form->TimerModbus->Enabled());
    EXPECT_TRUE(Log().contains("Device is not connected"));
}

}   // namespace
