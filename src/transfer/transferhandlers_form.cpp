// Reading (F5, Ctrl+R, menu N3) the terminal's settings; it comes with
// configuration reading.
#include "core/frame/gpsconfform.h"

// Until the read is built, the connection of a found terminal goes on as if
// its configuration had been read; the log says that nothing was.
bool TGpsConfForm::Button1Click(TObject*)
{
    LogBilingual("Чтение настроек из прибора пока не выполняется", "Reading the settings from the device is not done yet");
    return true;
}

void TGpsConfForm::Button2Click(TObject*)
{
    Button1Click(nullptr);
}
