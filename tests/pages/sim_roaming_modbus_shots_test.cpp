// Pictures of the SIM, roaming and Modbus pages after their behaviours ran:
// a preset chosen and the roaming access point set apart, codes placed from
// the operator list, the extension table composed, and one tick of the live
// check against the simulated terminal. Only when a folder is named.
#include "common/pageshot.h"
#include "common/quietlink.h"
#include "common/simlink.h"
#include "core/services/clock.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

class SimRoamingModbus : public FrameTest {};

TEST_F(SimRoamingModbus, Screenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    WriteQuietSettings();
    TVirtualClock clock;
    TClock* real = SetClock(&clock);
    QFile::remove(ProgramPath("operators.ini"));
    QFile::remove(ProgramPath("roaming.txt"));
    TGpsConfForm form;
    form.resize(1280, 700);
    form.show();
    form.OperatorReadClick(nullptr);
    form.UpdateOperatorsClick(nullptr);

    // SIM 1: the second preset, then a roaming access point of its own
    form.OperatorList->SetItemIndex(1);
    form.OperatorListChange(form.OperatorList);
    form.RoamApnBox->SetChecked(true);
    form.RoamApn->SetText("roaming.example");
    form.Button6Click(nullptr);

    // roaming: two home codes and one priority
    form.OperatorsComboBox->SetText("250    20      Tele2");
    form.Operator1LeftClick(nullptr);
    form.OperatorsComboBox->SetText("250    1       MTS");
    form.Operator2LeftClick(nullptr);
    form.PriorityGrid->setCurrentCell(1, 1);
    form.Operator1RightClick(nullptr);

    // Modbus: one extension entry composed, one tick of the check
    form.MODBUSSENSOR->SetCells(1, 17, "01");
    form.MODBUSSENSOR->SetCells(2, 17, "0010");
    form.MODBUSSENSOR->SetCells(3, 17, "2");
    form.MODBUSSENSOR->SetCells(4, 17, "100");
    form.MODBUSSENSOR->SetCells(5, 17, "3");
    form.MODBUSSENSORClick(nullptr);
    TermSim::Profile p;
    p.serial = "0250000";
    p.settings.Set("TEMPS", "0490,0370,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:0490,0370,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
    p.settings.Set("MODBUSLSS", "0400,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:03F0,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
    p.settings.Set("MODBUSDRVS", "12345678ABCDEF,0,0,0,0,0,0,0");
    {
        TSimLink sim(TSimBranch::Zdusb, p);
        TQuietSimLink quiet(form.ExchangeLink(), sim.Terminal());
        form.SetExchangeLink(&quiet);
        form.FCurrentDevice = sim.Entry();
        form.SerNum->SetCaption("0250000");
        form.Button68Click(nullptr);
        form.TimerModbusTimer(nullptr);
        form.TimerModbus->SetEnabled(false);
        form.CloseDevice(form.FCurrentDevice);
        form.SetExchangeLink(nullptr);
    }

    for (int language : {0, 1}) {
        language == 0 ? form.N5Click(nullptr) : form.English1Click(nullptr);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet1", "TabSheet21", "TabSheet44", "TabSheet48"})
            EXPECT_TRUE(SavePageShot(form, sheet, folder, QStringLiteral("%1_after_%2").arg(sheet, tag))) << sheet;
    }
    SetClock(real);
}

}   // namespace
