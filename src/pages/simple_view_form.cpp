// The simple view: its fields mirror their twins on the detailed pages, which
// hold the settings. Edit1Change copies the detailed pages into the simple
// view (and the GSM check page), Edit11Change the simple view back.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

// Set while Edit1Change copies: the change events its copies raise come back
// to it and must not copy again.
bool MirrorBusy = false;

}   // namespace

void TGpsConfForm::Edit1Change(TObject*)
{
    if (MirrorBusy)
        return;
    MirrorBusy = true;
    WriteMethod1->SetItemIndex(WriteMethod->ItemIndex());
    Edit11->SetText(Edit1->Text());
    Edit21->SetText(Edit2->Text());
    OperatorList1->SetItemIndex(OperatorList->ItemIndex());
    ip1->SetText(ip->Text());
    port1->SetText(port->Text());
    Edit61->SetText(Edit6->Text());
    DOMAIN1->SetText(DOMAIN->Text());
    PIN1->SetText(PIN->Text());
    TelNum_1->SetText(TelNum->Text());
    SIM2PIN1->SetText(SIM2PIN->Text());
    SIM2TelNum_1->SetText(SIM2TelNum->Text());
    SIM2OperatorList1->SetItemIndex(SIM2OperatorList->ItemIndex());
    SIM2Edit21->SetText(SIM2Edit2->Text());
    Alias1->SetText(Alias->Text());
    GSMIPText->SetText(ip->Text());
    GSMPortText->SetText(port->Text());
    const bool first = SIMComboBox->ItemIndex() == 0;
    GSMPinText->SetText(first ? PIN->Text() : SIM2PIN->Text());
    apnapn->SetText(first ? Apn->Text() : SIM2Apn->Text());
    qzrtyu->SetText(first ? User->Text() : SIM2User->Text());
    hjkxcv->SetText(first ? Password->Text() : SIM2Password->Text());
    MirrorBusy = false;
}

void TGpsConfForm::Edit11Change(TObject* sender)
{
    WriteMethod->SetItemIndex(WriteMethod1->ItemIndex());
    Edit1->SetText(Edit11->Text());
    Edit2->SetText(Edit21->Text());
    ip->SetText(ip1->Text());
    port->SetText(port1->Text());
    Edit6->SetText(Edit61->Text());
    DOMAIN->SetText(DOMAIN1->Text());
    PIN->SetText(PIN1->Text());
    TelNum->SetText(TelNum_1->Text());
    Alias->SetText(Alias1->Text());
    OperatorList->SetItemIndex(OperatorList1->ItemIndex());
    SIM2OperatorList->SetItemIndex(SIM2OperatorList1->ItemIndex());
    SIM2PIN->SetText(SIM2PIN1->Text());
    SIM2TelNum->SetText(SIM2TelNum_1->Text());
    SIM2Edit2->SetText(SIM2Edit21->Text());
    // A preset chosen here goes on to the detailed SIM fields.
    OperatorListChange(sender);
    SIM2OperatorListChange(sender);
}

constexpr TEventBinding SimpleViewRows[] = {
    {"ChangeDefaultPassword1", TEventKind::Click,  &TGpsConfForm::ChangeDefaultPassword2Click},
    {"EnableSim2",             TEventKind::Click,  &TGpsConfForm::EnableSim2Click},
    {"WriteMethod1",           TEventKind::Change, &TGpsConfForm::WriteMethod1Change},
    {"Edit11",                 TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"Alias1",                 TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"ip1",                    TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"Edit61",                 TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"port1",                  TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"DOMAIN1",                TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"PIN1",                   TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"OperatorList1",          TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"TelNum_1",               TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"Edit21",                 TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"SIM2PIN1",               TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"SIM2OperatorList1",      TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"SIM2TelNum_1",           TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"SIM2Edit21",             TEventKind::Change, &TGpsConfForm::Edit11Change},
    {"Button13",               TEventKind::Click,  &TGpsConfForm::Button3Click},
    {"Button14",               TEventKind::Click,  &TGpsConfForm::Button4Click},
    {"Button15",               TEventKind::Click,  &TGpsConfForm::Button6Click},
    {"Button16",               TEventKind::Click,  &TGpsConfForm::Button7Click},
    // The Wi-Fi sending period is not on the simple view, yet its change
    // refreshes it as the other detailed fields do.
    {"WiFiPeriodSend",         TEventKind::Change, &TGpsConfForm::Edit1Change},
};
extern const TEventTable SimpleViewEvents = SimpleViewRows;
