/*
 * Defines a serial page builder that leaves the form untouched.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildSerialFamilies(TGpsConfForm& form)
{
    (void)form;
}
