// Security page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding SecurityRows[] = {
    {"AutoSecure1", TEventKind::Click, &TGpsConfForm::AutoSecure1Click},
    {"PassHide",    TEventKind::Click, &TGpsConfForm::PassHideClick},
};
extern const TEventTable SecurityEvents = SecurityRows;
