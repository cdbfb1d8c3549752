// Presets that fill several fields at once, and small handlers of the pages
// that make a change take effect at once.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::Button50Click(TObject*)
{
    SIM2Edit2->SetText(QStringLiteral("60"));
    SIM2Edit3->SetText(QStringLiteral("21600"));
    SIM2ROAMINGMODE->SetChecked(true);
}

void TGpsConfForm::Button51Click(TObject*)
{
    SIM2Edit2->SetText(QStringLiteral("120"));
    SIM2Edit3->SetText(QStringLiteral("21600"));
    SIM2ROAMINGMODE->SetChecked(true);
}

void TGpsConfForm::Button110Click(TObject*)
{
    WriteMethod->SetItemIndex(1); // adaptive recording; a list set from code runs no handler
    StaticBox->SetChecked(false);
    Edit1->SetText(QStringLiteral("5"));
    ADAPTIVESENS->SetText(QStringLiteral("30"));
}

void TGpsConfForm::P285Click(TObject*)
{
    if (P285->Checked()) {
        WideWrite->SetChecked(true);
        DISTANCE->SetChecked(true);
    }
}

void TGpsConfForm::EnableSim2Click(TObject*)
{
    const bool on = EnableSim2->Checked();
    SIM2Edit21->SetEnabled(on);
    SIM2TelNum_1->SetEnabled(on);
    SIM2PIN1->SetEnabled(on);
    SIM2OperatorList1->SetEnabled(on);
    Label316->SetEnabled(on);
    Label315->SetEnabled(on);
}

void TGpsConfForm::WriteMethod1Change(TObject*)
{
    Edit11Change(nullptr);
    LanguageBoxChange(nullptr);
}

void TGpsConfForm::WriteAccelLogClick(TObject* sender)
{
    if (!TimerAccel->Enabled())
        return;
    ButtonStartAxelClick(sender); // stops the check and ends its log file
    ButtonStartAxelClick(sender); // starts it again, with a new log file when ticked
}
