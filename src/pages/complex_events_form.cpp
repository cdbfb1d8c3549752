// Complex events page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding ComplexEventsRows[] = {
    {"NotAsk", TEventKind::Click, &TGpsConfForm::UnReadBoxClick},
    {"ButtonLoadCan", TEventKind::Click, &TGpsConfForm::ButtonLoadCanClick},
    {"Button27", TEventKind::Click, &TGpsConfForm::Button27Click},
};
extern const TEventTable ComplexEventsEvents = ComplexEventsRows;
