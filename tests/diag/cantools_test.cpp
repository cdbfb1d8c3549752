// The terminal's J1939 tables, the CAN-car profiles and the CAN settings kept
// equal across the CAN pages.
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QFile>

namespace {

class CanTools : public DiagTest {
protected:
    QString Param(int row) { return form->CAN_PARAMS->Cells(1, row); }
    QString NewParam(int row) { return form->NEW_CAN_PARAMS->Cells(1, row); }
    void Profile(const QString& name, const QByteArray& text)
    {
        QDir().mkpath(ProgramPath("CANCAR"));
        QFile f(ProgramPath("CANCAR") + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    void Choose(const QString& name)
    {
        form->Button101Click(nullptr);
        form->FileListBoxCANCAR->SetItemIndex(form->FileListBoxCANCAR->Items().IndexOf(name));
        form->Button100->Click();
    }
};

} // namespace

TEST_F(CanTools, TablesReadAndReset)
{
    TermSim::Profile p;
    p.serial = "0250002";
    Attach(p);
    form->Button102Click(nullptr);
    EXPECT_EQ(form->Button102->Caption(), "Stop");
    form->TimerCCTimer(nullptr);
    EXPECT_EQ(terminal.Terminal().Commands(), (std::vector<std::string>{"GCANPARAMS;", "GNEWCANPARAMS;"}));
    // a terminal with nothing on its bus: every value not available
    EXPECT_EQ(Param(1), "-");
    EXPECT_EQ(NewParam(1), "-");
    EXPECT_TRUE(form->Button102->font().bold());

    // the reset empties the grids; the next tick shows the zeroed tables
    form->Button120Click(nullptr);
    EXPECT_EQ(Param(1), "");
    EXPECT_TRUE(Log().startsWith("< CLEARCANPARAMS=OK;;"));
    form->TimerCCTimer(nullptr);
    EXPECT_EQ(Param(1), "0");
    EXPECT_FALSE(form->Button102->font().bold());

    // answers without a known record: both logged, the grids kept
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    form->TimerCCTimer(nullptr);
    EXPECT_EQ(LogCount("Wrong answer "), 2);
    EXPECT_EQ(Param(1), "0");
    EXPECT_TRUE(form->TimerCC->Enabled());

    // no terminal: the reset does nothing, the tick stops the read
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->Button120Click(nullptr);
    EXPECT_EQ(Param(1), "0");
    form->TimerCCTimer(nullptr);
    EXPECT_FALSE(form->TimerCC->Enabled());
    EXPECT_EQ(form->Button102->Caption(), "Start");
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}

TEST_F(CanTools, CarProfilesFromTheFolder)
{
    QDir(ProgramPath("CANCAR")).removeRecursively();
    Profile("truck.zqc", "CANPERIOD=600;\r\n");
    Profile("CAPS.ZQC", "CANACTIVE=1;\r\n");
    Profile("notes.txt", "CANPERIOD=900;\r\n");
    Profile("empty.zqc", "");
    // a long profile: whole lines up to the limit only
    QByteArray big = "CANPERIOD=120;\n";
    while (big.size() + 41 <= 63988)
        big += "# filler line of a long vehicle profile\n";
    big += QByteArray(63988 - big.size() - 1, '#') + "\n";
    big += "CANPERIOD=3600;\n"; // the limit cuts it after "CANPERIOD=36"
    big += QByteArray(70000 - big.size(), '#');
    Profile("big.zqc", big);

    form->Button101Click(nullptr);
    EXPECT_EQ(form->FileListBoxCANCAR->Items().Count(), 4);
    EXPECT_EQ(form->FileListBoxCANCAR->Items().IndexOf("notes.txt"), -1);

    Choose("truck.zqc");
    EXPECT_TRUE(form->Panel321->Caption().endsWith("truck.zqc"));
    EXPECT_TRUE(Log().contains("Configuration file"));
    // the decoder's change of the period reaches its copies on the other pages
    for (TLabeledEdit* e : {form->CanPeriod, form->LabeledEdit1, form->LabeledEdit2, form->LabeledEdit3})
        EXPECT_EQ(e->Text(), "600") << e->objectName().toStdString();

    Choose("CAPS.ZQC");
    EXPECT_TRUE(form->ActiveCan->Checked());
    EXPECT_TRUE(form->CheckBox11->Checked());

    Choose("empty.zqc");
    EXPECT_TRUE(Log().startsWith("Configuration file is empty"));

    Choose("big.zqc");
    EXPECT_EQ(form->CanPeriod->Text(), "120");
    EXPECT_TRUE(Log().contains("is read only in part"));
}

TEST_F(CanTools, MirrorsKeepCopiesEqual)
{
    // each period handler runs once for one typed change: the chain ends
    TLabeledEdit* periods[] = {form->CanPeriod, form->LabeledEdit1, form->LabeledEdit2, form->LabeledEdit3};
    int runs[4] = {};
    for (int i = 0; i < 4; ++i)
        periods[i]->OnChange = [handler = periods[i]->OnChange, &runs, i](TObject* sender) {
            ++runs[i];
            handler(sender);
        };
    form->LabeledEdit2->SetText("600");
    for (TLabeledEdit* e : periods)
        EXPECT_EQ(e->Text(), "600");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(runs[i], 1) << i;
    form->LabeledEdit3->SetText("45");
    EXPECT_EQ(form->CanPeriod->Text(), "45");
    EXPECT_EQ(form->LabeledEdit1->Text(), "45");

    form->CheckBox11->SetChecked(true);
    EXPECT_TRUE(form->ActiveCan->Checked());
    form->ActiveCan->SetChecked(false);
    EXPECT_FALSE(form->CheckBox11->Checked());

    form->CAN1SPEED->SetItemIndex(3);
    form->CAN1SPEEDChange(form->CAN1SPEED);
    EXPECT_EQ(form->CANSPEED->Text(), "500");
    EXPECT_EQ(form->ComboBox13->ItemIndex(), 3);
    form->ComboBox13->SetItemIndex(1);
    form->ComboBox13Change(form->ComboBox13);
    EXPECT_EQ(form->CANSPEED->ItemIndex(), 1);
    EXPECT_EQ(form->CAN1SPEED->ItemIndex(), 1);

    form->FULLCAN->SetChecked(true);
    EXPECT_FALSE(form->CAN106->isEnabled());
    EXPECT_FALSE(form->CAN1->isEnabled());
    EXPECT_TRUE(form->CANTACHOGRAPH->isEnabled());
    form->FULLCAN->SetChecked(false);
    EXPECT_TRUE(form->CAN106->isEnabled());
}
