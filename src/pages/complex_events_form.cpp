// Complex events page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding ComplexEventsRows[] = {
    {"NotAsk", TEventKind::Click, &TGpsConfForm::UnReadBoxClick},
};
extern const TEventTable ComplexEventsEvents = ComplexEventsRows;
