// Handlers of the settings pages that start-up, the menu and the presets run.
// The pages' editing behaviour comes with the settings pages; until then each
// keeps its place in the order of the calls.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::ButtonResetClick(TObject*) {}
void TGpsConfForm::LLS1Click(TObject*) {}
void TGpsConfForm::ComboBoxFA1Change(TObject*) {}
void TGpsConfForm::ComboBoxFA2Change(TObject*) {}
void TGpsConfForm::ComboBoxFA3Change(TObject*) {}
void TGpsConfForm::ComboBoxFA4Change(TObject*) {}
void TGpsConfForm::ComboBoxFA5Change(TObject*) {}
void TGpsConfForm::ComboBoxFA6Change(TObject*) {}
void TGpsConfForm::ComboBoxFA7Change(TObject*) {}
void TGpsConfForm::ComboBoxFA8Change(TObject*) {}
void TGpsConfForm::CheckBoxIRMAClick(TObject*) {}
// Filled by the CAN page's work.
// Filled by the data grouping page's work.
void TGpsConfForm::RecordsCleanClick(TObject*) {}
// Filled by the 1-Wire page's work.
// Filled by the RS-485 page's work.
void TGpsConfForm::speed485Change(TObject*) {}
// Filled by their pages' work: the reserve, second-modem and parallel server
// boxes, the RS-485 options, the record options, the Iridium composer, the
// Modbus temperature sensors, stop detection, the Modbus port format and the
// driving-quality preset.
void TGpsConfForm::PARALLELSERVClick(TObject*) {}
void TGpsConfForm::CheckBoxTNClick(TObject*) {}
void TGpsConfForm::FullOnlineClick(TObject*) {}
void TGpsConfForm::StopDetectBoxChange(TObject*) {}
