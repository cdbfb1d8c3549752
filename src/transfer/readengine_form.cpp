// The full read: one engine over the read query table.
#include "core/frame/gpsconfform.h"

bool TGpsConfForm::ReadDeviceConfig(TObject*)
{
    LogBilingual("Полное чтение настроек пока не выполняется", "The full read of the settings is not built yet");
    return false;
}
