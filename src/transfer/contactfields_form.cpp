// The check of the contact fields before a write and after a read.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::SanitizeContactFields()
{
    LogBilingual("Проверка контактных полей пока не выполняется", "The contact-field check is not built yet");
}
