/*
 * Checks three stop settings one by one and replaces a bad value by its default, not by the
 * nearest limit: a multiplier of 101 becomes 1, not 100.
 */
#include "pages/stopdetect_form.h"
#include "config/decoderapply_form.h"
#include "core/frame/gpsconfform.h"

void StopSettingsInRange(TGpsConfForm& form)
{
    auto* multiplier = form.FindControl<TSpinEdit>(QStringLiteral("StopSendMult"));
    // A missing spin edit is skipped.
    if (multiplier && (multiplier->Value() > 100 || multiplier->Value() < 0))
        multiplier->SetValue(1);
    const int detect = ControlIndex(form, "StopDetectBox");
    if (detect < 0 || detect > 8)
        SetControlIndex(form, "StopDetectBox", 0);
    const int input = ControlIndex(form, "StopInputComboBox");
    if (input < 0 || input > 1)
        SetControlIndex(form, "StopInputComboBox", 0);
}
