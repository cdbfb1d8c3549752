// Antenna, coordinates and clock page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding CheckGpsRows[] = {
    {"maplabel", TEventKind::MouseEnter, &TGpsConfForm::LinkMouseEnter},
    {"maplabel", TEventKind::MouseLeave, &TGpsConfForm::LinkMouseLeave},
};
extern const TEventTable CheckGpsEvents = CheckGpsRows;
