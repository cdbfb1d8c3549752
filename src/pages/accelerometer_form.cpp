// Accelerometer check page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding AccelerometerRows[] = {
    {"WriteAccelLog",   TEventKind::Click, &TGpsConfForm::WriteAccelLogClick},
    {"ButtonStartAxel", TEventKind::Click, &TGpsConfForm::ButtonStartAxelClick},
};
extern const TEventTable AccelerometerEvents = AccelerometerRows;
