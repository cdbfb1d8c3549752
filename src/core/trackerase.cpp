// Erasing the terminal's track memory (menu N2, Ctrl+Delete); the erase itself
// comes with the connection-level operations.
#include "core/gpsconfform.h"

void TGpsConfForm::Button11Click(TObject*) {}
