// Handlers of the settings pages that start-up, the menu and the presets run.
// The pages' editing behaviour comes with the settings pages; until then each
// keeps its place in the order of the calls.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::OperatorReadClick(TObject*) {}
void TGpsConfForm::WriteMethodChange(TObject*) {}
void TGpsConfForm::OperatorListChange(TObject*) {}
void TGpsConfForm::Edit1Change(TObject*) {}
void TGpsConfForm::Edit11Change(TObject*) {}
void TGpsConfForm::temper1chClick(TObject*) {}
void TGpsConfForm::iButton1chClick(TObject*) {}
void TGpsConfForm::RoamApnBoxClick(TObject*) {}
void TGpsConfForm::OnlyTempClick(TObject*) {}
void TGpsConfForm::ButtonSwitchingClick(TObject*) {}
void TGpsConfForm::UpdateOperatorsClick(TObject*) {}
void TGpsConfForm::CheckListBoxCam1Click(TObject*) {}
void TGpsConfForm::DRVACCELPOROGChange(TObject*) {}
void TGpsConfForm::EVENT_PLUS7Click(TObject*) {}
void TGpsConfForm::AnalogWrite1Click(TObject*) {}
void TGpsConfForm::AnalogWrite2Click(TObject*) {}
void TGpsConfForm::iButtonCheckClick(TObject*) {}
void TGpsConfForm::MODBUSSENSORClick(TObject*) {}
void TGpsConfForm::CANEXTGRIDClick(TObject*) {}
void TGpsConfForm::VINChange(TObject*) {}

// Clearers the whole-form reset runs; each is filled by its own page's work.
void TGpsConfForm::Button79Click(TObject*) {} // the RPM and high-impedance input page
void TGpsConfForm::Button39Click(TObject*) {} // the RS485 - MODBUS page
void TGpsConfForm::Button49Click(TObject*) {} // the MODBUS custom-parameter grid
void TGpsConfForm::Clean485Click(TObject*) {} // the RS485 page
void TGpsConfForm::PointsResetClick(TObject*) {} // the control points page
void TGpsConfForm::Clear1WireClick(TObject*) {} // the 1-Wire keys page
void TGpsConfForm::Clear1Wire_Click(TObject*) {} // the 1-Wire temperature page
void TGpsConfForm::Button9Click(TObject*) {} // the inputs 5-8 page
void TGpsConfForm::RESSERVClick(TObject*) {} // the server page's additional server
