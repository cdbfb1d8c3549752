// Reading (F5, Ctrl+R, menu N3) and writing (Button5, Ctrl+Enter, menu N4)
// the terminal's settings; they come with configuration reading and writing.
#include "core/gpsconfform.h"

void TGpsConfForm::Button2Click(TObject*) {}
void TGpsConfForm::Button5Click(TObject*) {}
