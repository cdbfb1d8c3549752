/*
 * Defines a settings page builder that leaves the form untouched.
 */
#include "pages/families.h"

#include "core/gpsconfform.h"

void BuildSettingsFamilies(TGpsConfForm& form)
{
    (void)form;
}
