// Settings that depend on each other across pages: the defaults of the events
// page, the fuel sensors' addresses, the one RS-485 speed shown on four pages,
// the Wi-Fi fields, the parallel and additional servers, the transport
// protocols under the configuration lock, and the Bluetooth addresses.
#include "core/frame/gpsconfform.h"
#include "core/link/exchange.h"
#include "pages/bindings_form.h"
#include "pages/fields_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

QString Numbered(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// Item 1 of both transport lists is the EGTS protocol of order 285, whose
// records need the speed vector and the distance.
constexpr int Egts = 1;

// Under the configuration lock only the terminal's own protocols, items 2 and
// 3, may be chosen; anything else is set back to item 3.
void KeepLockedTransport(TGpsConfForm& form, TComboBox* list)
{
    const int item = list->ItemIndex();
    if (item == 2 || item == 3)
        return;
    form.LogBilingual("Данная настройка недоступна", "This parameter is not avaiable");
    list->SetItemIndex(3);
}

} // namespace

// The thresholds and the pulse outputs of rows 3 and 4 keep their values.
void TGpsConfForm::Button10Click(TObject*)
{
    static const char* const names[] = {"CANRpm", "Roaming", "Speed", "Acceler"};
    for (int row = 1; row <= 4; ++row) {
        for (const char* box : {"EVENT_PLUS", "EVENT_MINUS", "SEND_GPRS", "SEND_SMS", "SEND_GOLOS", "WRITE_POINT"})
            SetFieldChecked(*this, Numbered(box, row), false);
        SetFieldText(*this, Numbered("EVENT_TELNUM", row), QString());
        SetFieldText(*this, Numbered("EVENT_ALIAS", row), QLatin1String(names[row - 1]));
    }
}

void TGpsConfForm::LLS1Click(TObject*)
{
    for (int n = 1; n <= 8; ++n)
        SetFieldEnabled(*this, Numbered("LLSAddr", n), FieldChecked(*this, Numbered("LLS", n)));
}

void TGpsConfForm::speed485Change(TObject*)
{
    speed4851->SetText(speed485->Text());
    ComboBox9->SetText(speed4851->Text());
    ComboBox11->SetText(speed4851->Text());
}

void TGpsConfForm::speed4851Change(TObject*)
{
    speed485->SetText(speed4851->Text());
    ComboBox9->SetText(speed4851->Text());
    ComboBox11->SetText(speed4851->Text());
}

// The key lengths are stated in the label only; the edit does not count them.
void TGpsConfForm::EncryptModeChange(TObject*)
{
    AuthType->SetEnabled(true);
    const char16_t* label = u"Ключ шифрования";
    switch (EncryptMode->ItemIndex()) {
    case 1:
        label = u"Ключ шифрования (5 или 13 ASCII символов)";
        WiFiKey->SetEnabled(true);
        break;
    case 2:
    case 3:
        AuthType->SetEnabled(false);
        AuthType->SetItemIndex(0);
        label = u"Ключ сети (До 32 ASCII символов)";
        WiFiKey->SetEnabled(true);
        break;
    default:
        WiFiKey->SetEnabled(false);
        break;
    }
    WiFiKey->EditLabel()->SetCaption(TranslateText(QString::fromUtf16(label)));
}

void TGpsConfForm::rbDHCPIpClick(TObject*)
{
    const bool manual = rbManualIp->Checked();
    for (QWidget* field : std::initializer_list<QWidget*>{DevIp, Netmask, DefGW, DNS})
        field->setEnabled(manual);
}

void TGpsConfForm::PARALLELSERVClick(TObject*)
{
    const bool used = PARALLELSERV->Checked();
    for (QWidget* field : std::initializer_list<QWidget*>{PARALLELIP, PARALLELPORT, PARALLELDOMAIN})
        field->setEnabled(used);
    if (used)
        MAINTRANSPORTChange(PARALLELSERV);
}

void TGpsConfForm::Label10Click(TObject*)
{
    RESSERV->SetChecked(!RESSERV->Checked());
}

// Choosing an item from code runs no change handler, so this never re-enters.
void TGpsConfForm::MAINTRANSPORTChange(TObject*)
{
    if (MAINTRANSPORT->ItemIndex() == Egts || (PARALLELTRANSPORT->ItemIndex() == Egts && PARALLELSERV->Checked())) {
        WideWrite->SetChecked(true);
        DISTANCE->SetChecked(true);
    }
    if (IsParameterLocked(0)) {
        KeepLockedTransport(*this, MAINTRANSPORT);
        KeepLockedTransport(*this, PARALLELTRANSPORT);
    }
}

void TGpsConfForm::Button83Click(TObject*)
{
    for (int n = 1; n <= 8; ++n)
        SetFieldText(*this, Numbered("BLEADDR", n), QStringLiteral("0"));
}

constexpr TEventBinding InterlockRows[] = {
    {"Button10",          TEventKind::Click,  &TGpsConfForm::Button10Click},
    {"LLS1",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS2",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS3",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS4",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS5",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS6",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS7",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"LLS8",              TEventKind::Click,  &TGpsConfForm::LLS1Click},
    {"speed485",          TEventKind::Change, &TGpsConfForm::speed485Change},
    {"speed4851",         TEventKind::Change, &TGpsConfForm::speed4851Change},
    {"EncryptMode",       TEventKind::Change, &TGpsConfForm::EncryptModeChange},
    {"rbDHCPIp",          TEventKind::Click,  &TGpsConfForm::rbDHCPIpClick},
    {"rbManualIp",        TEventKind::Click,  &TGpsConfForm::rbDHCPIpClick},
    {"PARALLELSERV",      TEventKind::Click,  &TGpsConfForm::PARALLELSERVClick},
    {"SSL",               TEventKind::Click,  &TGpsConfForm::PARALLELSERVClick},
    {"Label10",           TEventKind::Click,  &TGpsConfForm::Label10Click},
    {"MAINTRANSPORT",     TEventKind::Change, &TGpsConfForm::MAINTRANSPORTChange},
    {"PARALLELTRANSPORT", TEventKind::Change, &TGpsConfForm::MAINTRANSPORTChange},
    {"Button83",          TEventKind::Click,  &TGpsConfForm::Button83Click},
};
extern const TEventTable InterlockEvents = InterlockRows;
