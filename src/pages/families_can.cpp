/*
 * Defines the CAN builder with an empty body; it adds no controls.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildCanFamilies(TGpsConfForm& form)
{
    (void)form;
}
