// The SIM and GPRS settings: the write button's rule, the home access point
// copied into the roaming one while the two are not set apart, the fields
// that follow their boxes, and the presets of the sending periods.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

// Four decimal numbers separated by dots, each below 256; text after the
// fourth number does not count.
bool ServerAddressValid(const QString& text)
{
    int a[4] = {};
    const std::string bytes = ToAnsi(text);
    return ScanC(bytes.c_str(), "%d.%d.%d.%d", &a[0], &a[1], &a[2], &a[3]) == 4 && a[0] < 256 && a[1] < 256 &&
           a[2] < 256 && a[3] < 256;
}

void SetRoamingFieldsEnabled(bool on, TLabeledEdit* apn, TLabeledEdit* user, TLabeledEdit* password)
{
    apn->SetEnabled(on);
    user->SetEnabled(on);
    password->SetEnabled(on);
}

// While the roaming settings are not set apart they are the home ones.
void FollowHome(const TCheckBox& apart, TLabeledEdit& roaming, const TLabeledEdit& home)
{
    if (!apart.Checked())
        roaming.SetText(home.Text());
}

}   // namespace

void TGpsConfForm::PINChange(TObject*)
{
    Edit1Change(nullptr);
    EnableSim2->SetChecked(!SIM2PIN->Text().isEmpty());
    Button5->SetEnabled(ServerAddressValid(ip->Text()) && PIN->Text().size() >= 4 && Edit6->Text().size() == 8);
}

void TGpsConfForm::ApnChange(TObject*)
{
    FollowHome(*RoamApnBox, *RoamApn, *Apn);
    Edit1Change(nullptr);
}

void TGpsConfForm::UserChange(TObject*)
{
    FollowHome(*RoamApnBox, *RoamUser, *User);
}

void TGpsConfForm::PasswordChange(TObject*)
{
    FollowHome(*RoamApnBox, *RoamPassword, *Password);
}

void TGpsConfForm::RoamApnBoxClick(TObject*)
{
    const bool apart = RoamApnBox->Checked();
    SetRoamingFieldsEnabled(apart, RoamApn, RoamUser, RoamPassword);
    if (!apart) {
        ApnChange(nullptr);
        UserChange(nullptr);
        PasswordChange(nullptr);
    }
}

void TGpsConfForm::SIM2ApnChange(TObject*)
{
    FollowHome(*SIM2RoamApnBox, *SIM2RoamApn, *SIM2Apn);
}

void TGpsConfForm::SIM2UserChange(TObject*)
{
    FollowHome(*SIM2RoamApnBox, *SIM2RoamUser, *SIM2User);
}

void TGpsConfForm::SIM2PasswordChange(TObject*)
{
    FollowHome(*SIM2RoamApnBox, *SIM2RoamPassword, *SIM2Password);
}

void TGpsConfForm::SIM2RoamApnBoxClick(TObject*)
{
    const bool apart = SIM2RoamApnBox->Checked();
    SetRoamingFieldsEnabled(apart, SIM2RoamApn, SIM2RoamUser, SIM2RoamPassword);
    if (!apart) {
        SIM2ApnChange(nullptr);
        SIM2UserChange(nullptr);
        SIM2PasswordChange(nullptr);
    }
}

void TGpsConfForm::USSDChange(TObject*)
{
    Edit1Change(nullptr);
}

void TGpsConfForm::ROAMINGMODEClick(TObject*)
{
    Edit3->SetEnabled(ROAMINGMODE->Checked());
}

void TGpsConfForm::SIM2ROAMINGMODEClick(TObject*)
{
    SIM2Edit3->SetEnabled(SIM2ROAMINGMODE->Checked());
}

void TGpsConfForm::RESSERVClick(TObject*)
{
    const bool on = RESSERV->Checked();
    RESIP->SetEnabled(on);
    RESPORT->SetEnabled(on);
    RESDOMAIN->SetEnabled(on);
}

// Some captions name the period or the interval by the write method; a
// change from code has them re-applied by the language's own trigger.
void TGpsConfForm::WriteMethodChange(TObject* sender)
{
    Edit1Change(nullptr);
    if (sender)
        LanguageBoxChange(nullptr);
}

// "Грузовой" and "Легковой": adaptive recording with static processing.
void TGpsConfForm::Button3Click(TObject*)
{
    WriteMethod->SetItemIndex(1);
    StaticBox->SetChecked(true);
    Edit1->SetText(QStringLiteral("10"));
    ADAPTIVESENS->SetText(QStringLiteral("100"));
}

void TGpsConfForm::Button4Click(TObject*)
{
    WriteMethod->SetItemIndex(1);
    StaticBox->SetChecked(true);
    Edit1->SetText(QStringLiteral("5"));
    ADAPTIVESENS->SetText(QStringLiteral("100"));
}

// "Город" and "Трасса": the sending period, and economy in roaming.
void TGpsConfForm::Button6Click(TObject*)
{
    Edit2->SetText(QStringLiteral("60"));
    Edit3->SetText(QStringLiteral("21600"));
    ROAMINGMODE->SetChecked(true);
}

void TGpsConfForm::Button7Click(TObject*)
{
    Edit2->SetText(QStringLiteral("120"));
    Edit3->SetText(QStringLiteral("21600"));
    ROAMINGMODE->SetChecked(true);
}

constexpr TEventBinding GsmSim1Rows[] = {
    {"PIN",          TEventKind::Change, &TGpsConfForm::PINChange},
    {"Apn",          TEventKind::Change, &TGpsConfForm::ApnChange},
    {"User",         TEventKind::Change, &TGpsConfForm::UserChange},
    {"Password",     TEventKind::Change, &TGpsConfForm::PasswordChange},
    {"RoamApnBox",   TEventKind::Click,  &TGpsConfForm::RoamApnBoxClick},
    {"USSD",         TEventKind::Change, &TGpsConfForm::USSDChange},
    {"ROAMINGMODE",  TEventKind::Click,  &TGpsConfForm::ROAMINGMODEClick},
    {"TelNum",       TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"Edit2",        TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"Button6",      TEventKind::Click,  &TGpsConfForm::Button6Click},
    {"Button7",      TEventKind::Click,  &TGpsConfForm::Button7Click},
    {"OperatorList", TEventKind::Change, &TGpsConfForm::OperatorListChange},
    {"OperatorRead", TEventKind::Click,  &TGpsConfForm::OperatorReadClick},
};
extern const TEventTable GsmSim1Events = GsmSim1Rows;
