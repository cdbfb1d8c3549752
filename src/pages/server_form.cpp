// Server settings page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding ServerRows[] = {
    {"ChangeDefaultPassword2", TEventKind::Click, &TGpsConfForm::ChangeDefaultPassword2Click},
};
extern const TEventTable ServerEvents = ServerRows;
