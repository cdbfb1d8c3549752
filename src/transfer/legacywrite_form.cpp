// The old per-parameter write of terminals below firmware 50.
#include "core/frame/gpsconfform.h"

bool TGpsConfForm::WriteLegacyConfig()
{
    LogBilingual("Запись настроек старым протоколом пока не выполняется",
                 "Writing the settings with the old protocol is not built yet");
    return false;
}
