// RS-485 page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding Rs485Rows[] = {
    {"Button17", TEventKind::Click, &TGpsConfForm::Button17Click},
};
extern const TEventTable Rs485Events = Rs485Rows;
