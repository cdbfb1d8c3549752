/*
 * Meets the event page hook with a no-op; no rows are made.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildEventFamilies(TGpsConfForm& form)
{
    (void)form;
}
