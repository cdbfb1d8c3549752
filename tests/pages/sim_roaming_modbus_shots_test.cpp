// Pictures of the SIM, roaming and Modbus pages after their behaviours ran:
// a preset chosen and the roaming access point set apart, codes placed from
// the operator list, the extension table composed, and one tick of the live
// check against the simulated terminal. Only when a folder is named.
#include "common/shots_fixture.h"
#include "core/services/programdir.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

class SimRoamingModbus : public ShotsTest<> {
protected:
    // The operator presets and the roaming list from their defaults: no
    // file of an earlier test beside the program when the window starts.
    void SetUp() override
    {
        QFile::remove(ProgramPath("operators.ini"));
        QFile::remove(ProgramPath("roaming.txt"));
        ShotsTest::SetUp();
    }
};

TEST_F(SimRoamingModbus, Screenshots)
{
    form->OperatorReadClick(nullptr);
    form->UpdateOperatorsClick(nullptr);

    // SIM 1: the second preset, then a roaming access point of its own
    form->OperatorList->SetItemIndex(1);
    form->OperatorListChange(form->OperatorList);
    form->RoamApnBox->SetChecked(true);
    form->RoamApn->SetText("roaming.example");
    form->Button6Click(nullptr);

    // roaming: two home codes and one priority
    form->OperatorsComboBox->SetText("250    20      Tele2");
    form->Operator1LeftClick(nullptr);
    form->OperatorsComboBox->SetText("250    1       MTS");
    form->Operator2LeftClick(nullptr);
    form->PriorityGrid->setCurrentCell(1, 1);
    form->Operator1RightClick(nullptr);

    // Modbus: one extension entry composed, one tick of the check
    form->MODBUSSENSOR->SetCells(1, 17, "01");
    form->MODBUSSENSOR->SetCells(2, 17, "0010");
    form->MODBUSSENSOR->SetCells(3, 17, "2");
    form->MODBUSSENSOR->SetCells(4, 17, "100");
    form->MODBUSSENSOR->SetCells(5, 17, "3");
    form->MODBUSSENSORClick(nullptr);
    TermSim::Profile p;
    p.serial = "0250000";
    p.settings.Set("TEMPS", "0490,0370,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:0490,0370,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
    p.settings.Set("MODBUSLSS", "0400,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF:03F0,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF,FFFF");
    p.settings.Set("MODBUSDRVS", "12345678ABCDEF,0,0,0,0,0,0,0");
    Attach(p);
    form->Button68Click(nullptr);
    form->TimerModbusTimer(nullptr);
    form->TimerModbus->SetEnabled(false);
    terminal.Detach();

    ShootPages({"TabSheet1", "TabSheet21", "TabSheet44", "TabSheet48"}, "after");
}

}   // namespace
