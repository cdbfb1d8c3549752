// The live tests of the CAN protocol-setup pages and of the CAN states page
// against the simulated terminal's bus.
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

class CanTuneCheck : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        TermSim::Profile p;
        p.serial = "0250003";
        // temperatures (coolant 80 -> 40, oil 0x2C00 -> 79), speed and brake
        // bits, a 32-bit field all ones in word B, a free identifier
        p.canPolls = {{{0x18FEEE00, 0x2C000050, 0}, {0x18FEF100, 0x20000000, 0x00000000},
                       {0x18FEE900, 0, 0xFFFFFFFF}, {0x123, 0x80000000, 0x00000001}}};
        Attach(p);
    }
    QString Value(const char* p) { return form->FindControl<TPanel>(QStringLiteral("PANEL_") + p)->Caption(); }
    TShape* Lamp(const QString& name) { return form->FindControl<TShape>(name); }
    void SetEdit(const QString& name, const QString& text) { form->FindControl<TLabeledEdit>(name)->SetText(text); }
};

} // namespace

TEST_F(CanTuneCheck, MainPageDecodesItsRows)
{
    form->StartMainCanTestClick(nullptr);
    EXPECT_TRUE(form->Timer4->Enabled());
    EXPECT_EQ(form->StartMainCanTest->Caption(), "Stop");
    EXPECT_EQ(form->StartMainCanTest->ImageIndex(), 6);
    form->CANSPEED->SetItemIndex(3);
    form->CANCustomClick(nullptr);
    EXPECT_EQ(terminal.Terminal().Commands().back(), "CANTEST=0,500;$");

    // one frame, two rows
    EXPECT_EQ(Value("COOLANT"), "40 (80)");
    EXPECT_EQ(Value("OIL"), "79 (11264)");
    // the whole of word B, all ones: not available
    EXPECT_EQ(Value("CONSUP"), "-");
    EXPECT_EQ(Lamp("SHAPE_CONSUP")->BrushColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(Lamp("SHAPE_CONSUP")->BrushStyle(), Qt::SolidPattern);
    // no frame for it: hatched, still white
    EXPECT_EQ(Lamp("SHAPE_MH")->BrushStyle(), Qt::BDiagPattern);
    EXPECT_EQ(Lamp("SHAPE_MH")->BrushColor(), QColor(Qt::white));
    EXPECT_EQ(Value("MH"), "-");

    // grid: no fixed rows; the one row it starts with holds the titles, then
    // one row per identifier, updated in place
    form->CANCustomClick(nullptr);
    EXPECT_EQ(form->CANSCAN->FixedRows(), 0);
    ASSERT_EQ(form->CANSCAN->RowCount(), 5);
    EXPECT_EQ(form->CANSCAN->Cells(0, 0), "ID");
    EXPECT_EQ(form->CANSCAN->Cells(0, 1), "18FEEE00");
    EXPECT_EQ(form->CANSCAN->Cells(0, 4), "00000123");
    EXPECT_EQ(form->CANSCAN->Cells(1, 4), "80000000");
    EXPECT_EQ(LogTexts(ProgramPath("CAN") + "/0250003-CANstream.txt").size(), 8);

    // a row of one's own making: a raw value with the top bit set, an empty mask
    SetEdit("ID_LEVEL1", "123");
    SetEdit("MASK_LEVEL1", "FFFFFFFF");
    SetEdit("START_LEVEL1", "0");
    SetEdit("COEFF_LEVEL1", "1");
    SetEdit("ID_LEVEL2", "123");
    SetEdit("MASK_LEVEL2", "");
    form->CANCustomClick(nullptr);
    EXPECT_EQ(Value("LEVEL1"), "2147483648 (-2147483648)");
    EXPECT_EQ(Value("LEVEL2"), "-");
    EXPECT_EQ(Lamp("SHAPE_LEVEL2")->BrushColor(), QColor(Qt::darkGreen));

    form->StartMainCanTestClick(nullptr);
    EXPECT_FALSE(form->Timer4->Enabled());
    EXPECT_EQ(form->StartMainCanTest->Caption(), "Start");
    EXPECT_EQ(form->StartMainCanTest->ImageIndex(), -1);
}

TEST_F(CanTuneCheck, DiscreteAndRawRows)
{
    // brake bits 28-29 of 0x20000000: 2 -> "error"; clutch bits 30-31: 0
    form->Button23Click(nullptr);
    EXPECT_EQ(Value("BRAKE"), "error");
    EXPECT_EQ(Value("CLUTCH"), "false");
    EXPECT_FALSE(form->FindControl<TPanel>("PANEL_CLUTCH")->font().bold());
    SetEdit("ID_DISCRET01", "123");
    SetEdit("START_DISCRET01", "32");
    SetEdit("ID_DISCRET02", "123");
    SetEdit("START_DISCRET02", "30");
    form->Button23Click(nullptr);
    EXPECT_EQ(Value("DISCRET01"), "true");
    EXPECT_TRUE(form->FindControl<TPanel>("PANEL_DISCRET01")->font().bold());
    EXPECT_EQ(Value("DISCRET02"), "error");

    SetEdit("ID_PARAM01", "18FEE900");
    SetEdit("START_PARAM01", "32");
    SetEdit("ID_PARAM02", "123");
    SetEdit("START_PARAM02", "31");
    SetEdit("MASK_PARAM02", "7");
    form->Button34Click(nullptr);
    EXPECT_EQ(Value("PARAM01"), "-");
    EXPECT_EQ(Value("PARAM02"), "3");
    EXPECT_TRUE(form->FindControl<TPanel>("PANEL_PARAM02")->font().bold());
    EXPECT_FALSE(form->FindControl<TPanel>("PANEL_PARAM01")->font().bold());

    // the common page: cruise set speed, byte 5 of word B
    form->Button33Click(nullptr);
    EXPECT_EQ(Value("SPEED"), "0 (0)");
    EXPECT_EQ(form->CANCOMMON->RowCount(), 5);
}

TEST_F(CanTuneCheck, BadAnswerAndNoTerminal)
{
    form->StartOtherCanTestClick(nullptr);
    terminal.Terminal().SetSilence(true);
    form->Button34Click(nullptr);
    EXPECT_TRUE(Log().startsWith("Error: "));
    EXPECT_EQ(form->CANOTHER->RowCount(), 1);
    EXPECT_TRUE(form->Timer6->Enabled());
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->Button34Click(nullptr);
    EXPECT_FALSE(form->Timer6->Enabled());
    EXPECT_EQ(form->StartOtherCanTest->Caption(), "Start");
    EXPECT_EQ(form->StartOtherCanTest->ImageIndex(), 5);
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}

TEST_F(CanTuneCheck, StatesLampsAndBitCells)
{
    // stopped at start, with the stopped picture
    EXPECT_FALSE(form->Timer9->Enabled());
    EXPECT_EQ(form->Button99->ImageIndex(), 5);
    EXPECT_EQ(form->Button99->Caption(), "Start");

    // the defaults bind nothing: grid and log only
    form->Button99Click(nullptr);
    form->Timer9Timer(nullptr);
    EXPECT_EQ(form->CANCGRID->FixedRows(), 0);
    ASSERT_EQ(form->CANCGRID->RowCount(), 5);
    EXPECT_EQ(form->CANCGRID->Cells(0, 4), "00000123");
    EXPECT_EQ(form->CANCGRID->Cells(4, 4), "0000 0000 0000 0001");
    EXPECT_EQ(form->CANCGRID->Cells(5, 4), "1000 0000 0000 0000");
    EXPECT_EQ(form->CANCGRID->Cells(3, 1), "0000 1010 0000 0000");
    EXPECT_EQ(form->FindControl<TShape>("CANSI_0")->BrushStyle(), Qt::BDiagPattern);
    EXPECT_EQ(form->FindControl<TShape>("CANSI_0")->BrushColor(), QColor(Qt::white));

    // two positions on one identifier, bit 32 is bit 0 of word B
    SetEdit("CANAID_1", "123");
    SetEdit("CANABIT_1", "32");
    SetEdit("CANAID_2", "123");
    SetEdit("CANABIT_2", "0");
    form->Timer9Timer(nullptr);
    EXPECT_EQ(form->FindControl<TShape>("CANSI_1")->BrushColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(form->FindControl<TShape>("CANSI_2")->BrushColor(), QColor(Qt::red));
    EXPECT_EQ(form->FindControl<TShape>("CANSI_2")->BrushStyle(), Qt::SolidPattern);
    // an identifier that no longer comes: last colour, hatched
    SetEdit("CANAID_2", "7FF");
    form->Timer9Timer(nullptr);
    EXPECT_EQ(form->FindControl<TShape>("CANSI_2")->BrushColor(), QColor(Qt::red));
    EXPECT_EQ(form->FindControl<TShape>("CANSI_2")->BrushStyle(), Qt::BDiagPattern);
}
