// Handlers of the settings pages that start-up, the menu and the presets run.
// The pages' editing behaviour comes with the settings pages; until then each
// keeps its place in the order of the calls.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::OperatorReadClick(TObject*) {}
void TGpsConfForm::WriteMethodChange(TObject*) {}
void TGpsConfForm::OperatorListChange(TObject*) {}
void TGpsConfForm::Edit1Change(TObject*) {}
void TGpsConfForm::Edit11Change(TObject*) {}
void TGpsConfForm::ButtonResetClick(TObject*) {}
void TGpsConfForm::temper1chClick(TObject*) {}
void TGpsConfForm::iButton1chClick(TObject*) {}
void TGpsConfForm::LLS1Click(TObject*) {}
void TGpsConfForm::RoamApnBoxClick(TObject*) {}
void TGpsConfForm::OnlyTempClick(TObject*) {}
void TGpsConfForm::ButtonSwitchingClick(TObject*) {}
void TGpsConfForm::UpdateOperatorsClick(TObject*) {}
void TGpsConfForm::CheckListBoxCam1Click(TObject*) {}
void TGpsConfForm::ComboBoxFA1Change(TObject*) {}
void TGpsConfForm::ComboBoxFA2Change(TObject*) {}
void TGpsConfForm::ComboBoxFA3Change(TObject*) {}
void TGpsConfForm::ComboBoxFA4Change(TObject*) {}
void TGpsConfForm::ComboBoxFA5Change(TObject*) {}
void TGpsConfForm::ComboBoxFA6Change(TObject*) {}
void TGpsConfForm::ComboBoxFA7Change(TObject*) {}
void TGpsConfForm::ComboBoxFA8Change(TObject*) {}
void TGpsConfForm::AnalogWrite1Click(TObject*) {}
void TGpsConfForm::AnalogWrite2Click(TObject*) {}
void TGpsConfForm::iButtonCheckClick(TObject*) {}
void TGpsConfForm::CheckBoxIRMAClick(TObject*) {}
void TGpsConfForm::MODBUSSENSORClick(TObject*) {}
void TGpsConfForm::CANEXTGRIDClick(TObject*) {}
void TGpsConfForm::VINChange(TObject*) {}
