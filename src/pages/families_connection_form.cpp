/*
 * The connection pages get no generated rows here; the call does nothing.
 */
#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"

void BuildConnectionFamilies(TGpsConfForm& form)
{
    (void)form;
}
