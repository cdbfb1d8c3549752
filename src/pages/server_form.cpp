// Server settings page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding ServerRows[] = {
    {"ChangeDefaultPassword2", TEventKind::Click,  &TGpsConfForm::ChangeDefaultPassword2Click},
    {"ip",                     TEventKind::Change, &TGpsConfForm::PINChange},
    {"Edit6",                  TEventKind::Change, &TGpsConfForm::PINChange},
    {"Edit6",                  TEventKind::Click,  &TGpsConfForm::Edit1Change},
    {"DOMAIN",                 TEventKind::Change, &TGpsConfForm::PINChange},
    {"RESIP",                  TEventKind::Change, &TGpsConfForm::PINChange},
    {"RESDOMAIN",              TEventKind::Change, &TGpsConfForm::PINChange},
    {"port",                   TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"RESSERV",                TEventKind::Click,  &TGpsConfForm::RESSERVClick},
};
extern const TEventTable ServerEvents = ServerRows;
