// Recording and sending page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding RecordingRows[] = {
    {"Button110",   TEventKind::Click,  &TGpsConfForm::Button110Click},
    {"P285",        TEventKind::Click,  &TGpsConfForm::P285Click},
    {"WriteMethod", TEventKind::Change, &TGpsConfForm::WriteMethodChange},
};
extern const TEventTable RecordingEvents = RecordingRows;
