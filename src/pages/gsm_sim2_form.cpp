// GSM settings of the second SIM page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Ties the second SIM page's controls to form methods by control name and event kind. SIM2PIN
// shares PINChange with the first SIM's PIN, so an edit there updates both EnableSim2 and Button5;
// SIM2TelNum and SIM2Edit2 share Edit1Change with other fields.
constexpr TEventBinding GsmSim2Rows[] = {
    {"Button50",         TEventKind::Click,  &TGpsConfForm::Button50Click},
    {"Button51",         TEventKind::Click,  &TGpsConfForm::Button51Click},
    {"SIM2PIN",          TEventKind::Change, &TGpsConfForm::PINChange},
    {"SIM2Apn",          TEventKind::Change, &TGpsConfForm::SIM2ApnChange},
    {"SIM2User",         TEventKind::Change, &TGpsConfForm::SIM2UserChange},
    {"SIM2Password",     TEventKind::Change, &TGpsConfForm::SIM2PasswordChange},
    {"SIM2RoamApnBox",   TEventKind::Click,  &TGpsConfForm::SIM2RoamApnBoxClick},
    {"SIM2ROAMINGMODE",  TEventKind::Click,  &TGpsConfForm::SIM2ROAMINGMODEClick},
    {"SIM2TelNum",       TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"SIM2Edit2",        TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"SIM2OperatorList", TEventKind::Change, &TGpsConfForm::SIM2OperatorListChange},
};
// A const object at namespace scope is local to its file by default; extern makes the table
// linkable from others.
extern const TEventTable GsmSim2Events = GsmSim2Rows;
