// The full save's entries (not filled yet).
#include "config/savetable.h"
#include "core/frame/gpsconfform.h"

void WriteFullSaveEntries(TGpsConfForm& form, QIODevice&)
{
    form.LogBilingual("Запись полного набора настроек пока не выполняется",
                      "The full save of the settings is not built yet");
}
