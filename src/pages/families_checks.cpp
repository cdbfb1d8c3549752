/*
 * Meets the check page hook with a no-op that leaves the form untouched.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildCheckFamilies(TGpsConfForm& form)
{
    (void)form;
}
