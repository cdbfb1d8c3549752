// The live CAN J1939 check against the simulated terminal: the countdown, the
// grids, the stream log, the failures; the bus requests and the snapshot.
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

// Two polls the bus alternates: the speed changes, and the second brings a
// new identifier besides an empty slot.
TermSim::Profile CanBus()
{
    TermSim::Profile p;
    p.serial = "0250001";
    p.canPolls = {
        {{0x18FEF100, 0x00140000, 0}, {0x0CF00400, 0, 0x20}},
        {{0x18FEF100, 0x001E0000, 0}, {0, 0, 0}, {0x18FEEE00, 0x2C000000 | 0x6478, 0}},
    };
    return p;
}

class CanJ1939Check : public DiagTest {
protected:
    QString Cell(int c, int r) { return form->CANGrid->Cells(c, r); }
    QString StreamLog() { return ProgramPath("CAN") + "/0250001-CANstream.txt"; }
};

} // namespace

TEST_F(CanJ1939Check, ThirtyPollsThenStops)
{
    Attach(CanBus());
    form->Button8Click(nullptr);
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->Button8->Caption(), "Stop");
    EXPECT_EQ(form->Button20->Caption(), "Stop");
    EXPECT_EQ(form->CanShape1->BrushColor(), QColor(Qt::white));
    for (int tick = 1; tick <= 30; ++tick) {
        ASSERT_TRUE(form->Timer1->Enabled()) << tick;
        form->Timer1Timer(nullptr);
    }
    // the 30th tick stopped the check and still polled
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Button8->Caption(), "Start");
    EXPECT_EQ(form->Button20->Caption(), "Start");
    const auto sent = terminal.Terminal().Commands();
    EXPECT_EQ(sent.size(), 30u);
    EXPECT_EQ(sent.front(), "CANTEST=0,250;$");

    // titles, then one row per identifier in order of arrival, updated in place
    ASSERT_EQ(form->CANGrid->RowCount(), 4);
    EXPECT_EQ(Cell(0, 0), "ID");
    EXPECT_EQ(Cell(0, 1), "18FEF100");
    EXPECT_EQ(Cell(1, 1), "001E0000");
    EXPECT_EQ(Cell(0, 2), "0CF00400");
    EXPECT_EQ(Cell(0, 3), "18FEEE00");
    EXPECT_EQ(form->CanLabel1->Caption(), "30");
    EXPECT_EQ(form->CanLabel5->Caption(), "1024");
    EXPECT_EQ(form->CanLabel11->Caption(), "79");
    EXPECT_EQ(form->CanLabel10->Caption(), "80");
    EXPECT_EQ(form->CanLabel12->Caption(), "60");
    EXPECT_EQ(form->CAN5->Text(), "18FEEE00");
    // lit by the last answer: solid green; not in it: hatched
    EXPECT_EQ(form->CanShape10->BrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(form->CanShape10->BrushColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(form->CanShape5->BrushStyle(), Qt::BDiagPattern);

    // two frames a poll, the empty slot neither listed nor logged
    const QStringList lines = LogTexts(StreamLog());
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"18fef100 00140000 00000000", "0cf00400 00000000 00000020",
                                            "18fef100 001e0000 00000000", "18feee00 2c006478 00000000"}));
    EXPECT_TRUE(FileBytes(StreamLog()).endsWith("\r\n"));
}

TEST_F(CanJ1939Check, StartTwiceContinuousAndPagesLeft)
{
    Attach(CanBus());
    form->Button8Click(nullptr);
    form->Button8Click(nullptr);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Button8->Caption(), "Start");

    form->CANConstScan->SetChecked(true);
    form->ActiveCan->SetChecked(true);
    form->Button20->Click();
    for (int tick = 0; tick < 32; ++tick)
        form->Timer1Timer(nullptr);
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(terminal.Terminal().Commands().back(), "CANTEST=1,250;$");
    // leaving the CAN pages does not stop it; unticking stops it at the next tick
    form->SwitchToPanel(QStringLiteral("Проверка MODBUS"));
    EXPECT_TRUE(form->Timer1->Enabled());
    form->CANConstScan->SetChecked(false);
    form->Timer1Timer(nullptr);
    EXPECT_FALSE(form->Timer1->Enabled());
}

TEST_F(CanJ1939Check, BadAnswersChangeNothingAndLostTerminalStops)
{
    Attach(CanBus());
    form->Button8Click(nullptr);
    form->Timer1Timer(nullptr);
    ASSERT_EQ(form->CANGrid->RowCount(), 3);
    const QByteArray log = FileBytes(StreamLog());

    // garbage, silence (answers in pieces: can_answers_test.cpp)
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    form->Timer1Timer(nullptr);
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    terminal.Terminal().SetSilence(true);
    form->Timer1Timer(nullptr);
    EXPECT_EQ(LogCount("Error: "), 2);
    EXPECT_EQ(form->CANGrid->RowCount(), 3);
    EXPECT_EQ(form->CanLabel1->Caption(), "20");
    EXPECT_EQ(FileBytes(StreamLog()), log);
    EXPECT_TRUE(form->Timer1->Enabled());

    // the terminal vanishes: the next tick stops the check
    terminal.Terminal().SetSilence(false);
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->Timer1Timer(nullptr);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Button20->Caption(), "Start");
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}

TEST_F(CanJ1939Check, BusRequestsByFirmware)
{
    TermSim::Profile p = CanBus();
    p.canVin = "XTA21099012345678";
    Attach(p);
    struct {
        int Firmware;
        const char* Logged;
        size_t Sent;
    } gates[] = {{909, "Not supported", 0}, {969, "Update firmware", 0}, {970, "Read VIN from CAN bus", 1},
                 {9999, "Read VIN from CAN bus", 2}};
    for (const auto& g : gates) {
        form->FFirmwareNumber = g.Firmware;
        form->ReadVINClick(nullptr);
        EXPECT_TRUE(Log().contains(g.Logged)) << g.Firmware;
        EXPECT_EQ(terminal.Terminal().Commands().size(), g.Sent) << g.Firmware;
    }
    // the edit shows the identity without the record's end
    EXPECT_EQ(form->EditVIN->Text(), "XTA21099012345678");

    form->ReadVSHClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Engine Configuration request is sent"));
    form->ReadDM2Click(nullptr);
    EXPECT_TRUE(Log().startsWith("DM2 request is sent"));
    // no identity on the bus: the terminal keeps silent
    form->ReadCINClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Unknown answer"));
    EXPECT_TRUE(Log().contains("Answer:"));
    EXPECT_EQ(terminal.Terminal().Commands().back(), "GCIN;");

    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->ReadFFClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Error opening USB"));
}

TEST_F(CanJ1939Check, SnapshotOfValuesAndFrames)
{
    TermSim::Profile p = CanBus();
    Attach(p);
    form->Panel16->SetCaption("JUNT-12.84");
    const QString path = ProgramPath("CAN") + "/0250001-CAN.txt";
    // before any check: the nine fixed lines with the controls' texts
    form->Button21Click(nullptr);
    QList<QByteArray> lines = FileBytes(path).split('\n');
    ASSERT_EQ(lines.size(), 10); // the last is empty after the final line end
    EXPECT_TRUE(lines[0].startsWith("CAN 0250001 (JUNT-12.84) - ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], " | (speed) = -\r");
    EXPECT_EQ(lines[8], " | (temperature) = - - -\r");

    form->Button8Click(nullptr);
    form->Timer1Timer(nullptr);
    form->Timer1Timer(nullptr);
    form->FuelGrid->SetCells(0, 2, "18FEFC17");
    form->FuelGrid->SetCells(1, 2, "40.0");
    form->FuelGrid->SetCells(2, 2, "100");
    form->Button21Click(nullptr);
    lines = FileBytes(path).split('\n');
    EXPECT_EQ(lines[1], "18FEF100 | (speed) = 30\r");
    EXPECT_EQ(lines[4], "0CF00400 | (RPM) = 1024\r");
    EXPECT_EQ(lines[8], "18FEEE00 | (temperature) = 80 79 60\r");
    EXPECT_EQ(lines[9], "18FEFC17 | fuel2 40.0 (100)\r");
    EXPECT_EQ(lines[10], "18FEF100 | 001E0000 00000000\r");
    EXPECT_EQ(lines[12], "18FEEE00 | 2C006478 00000000\r");
    EXPECT_TRUE(Log().contains("0250001-CAN.txt"));
}
