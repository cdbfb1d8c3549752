/*
 * Meets the connection page hook with a no-op; no controls appear.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildConnectionFamilies(TGpsConfForm& form)
{
    (void)form;
}
