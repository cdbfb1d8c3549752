// Writing (Button5, Ctrl+Enter, menu N4) the terminal's settings; it comes
// with configuration writing. The read command is in readcommand_form.cpp.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::Button5Click(TObject*) {}
