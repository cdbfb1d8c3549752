/*
 * Meets the diagnostics page hook with a no-op; the form stays unchanged.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildDiagnosticFamilies(TGpsConfForm& form)
{
    (void)form;
}
