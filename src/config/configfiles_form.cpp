// Configuration command files (.zqc) of the main window. The file formats and
// the decoder come with the configuration text; until then these handlers
// keep their place in start-up, shut-down, the menu and the keyboard.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::RestoreConfigClick(TObject*) {}
void TGpsConfForm::SaveConfigClick(TObject*) {}
void TGpsConfForm::ButtonLoadCanClick(TObject*) {}
void TGpsConfForm::Button27Click(TObject*) {}
void TGpsConfForm::WMDropFiles(const QStringList&) {}
