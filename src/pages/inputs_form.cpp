// Input pages (inputs 1-4, inputs 5-8, analog inputs, RPM and high-impedance
// input): which handler each of their controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding Inputs14Rows[] = {
    {"Button45", TEventKind::Click, &TGpsConfForm::Button45Click},
};
extern const TEventTable Inputs14Events = Inputs14Rows;

constexpr TEventBinding Inputs58Rows[] = {
    {"Button46", TEventKind::Click, &TGpsConfForm::Button45Click},
};
extern const TEventTable Inputs58Events = Inputs58Rows;

constexpr TEventBinding AnalogInputsRows[] = {
    {"Button47", TEventKind::Click, &TGpsConfForm::Button45Click},
};
extern const TEventTable AnalogInputsEvents = AnalogInputsRows;

constexpr TEventBinding RpmHighzInputRows[] = {
    {"Button80", TEventKind::Click, &TGpsConfForm::Button45Click},
};
extern const TEventTable RpmHighzInputEvents = RpmHighzInputRows;
