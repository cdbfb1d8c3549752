// GSM settings of the second SIM page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding GsmSim2Rows[] = {
    {"Button50", TEventKind::Click, &TGpsConfForm::Button50Click},
    {"Button51", TEventKind::Click, &TGpsConfForm::Button51Click},
};
extern const TEventTable GsmSim2Events = GsmSim2Rows;
