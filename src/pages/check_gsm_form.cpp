// GSM check page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding CheckGsmRows[] = {
    {"Button111",   TEventKind::Click,  &TGpsConfForm::Button111Click},
    // The SIM chosen here brings its PIN and access point onto the page.
    {"SIMComboBox", TEventKind::Change, &TGpsConfForm::Edit1Change},
};
extern const TEventTable CheckGsmEvents = CheckGsmRows;
