/*
 * Runs the seven builders of the page groups, one after another, on one form.
 */
#include "pages/families.h"

void BuildPageFamilies(TGpsConfForm& form)
{
    BuildConnectionFamilies(form);
    BuildEventFamilies(form);
    BuildSerialFamilies(form);
    BuildCanFamilies(form);
    BuildSettingsFamilies(form);
    BuildCheckFamilies(form);
    BuildDiagnosticFamilies(form);
}
