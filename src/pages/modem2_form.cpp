// "Модем 2": the second GSM modem's settings as a list of ready records, one
// per line, which the writer sends one by one and the engineer copies one at
// a time.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/operatorpresets.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

QString Address(const QString& text)
{
    const std::array<int, 4> o = ScanIPv4Field(text);
    return FromAnsi(Format("%d.%d.%d.%d", o[0], o[1], o[2], o[3]));
}

QString Number(const QString& text)
{
    return QString::number(IntField(text, 0));
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}   // namespace

void TGpsConfForm::MODEM2TELNUMChange(TObject*)
{
    // The list is rebuilt whole; while it is, it takes no clicks.
    ListBox2Modem->SetEnabled(false);
    TStrings& lines = ListBox2Modem->Items();
    lines.Clear();
    const auto add = [&](const char* key, const QString& value) {
        lines.Add(QLatin1String(key) + value + QLatin1Char(';'));
    };
    add("MODEM2TELNUM=", MODEM2TELNUM->Text());
    add("MODEM2PERIODSEND=", Number(MODEM2PERIODSEND->Text()));
    add("MODEM2PIN=", MODEM2PIN->Text());
    add("MODEM2APN=", Quoted(MODEM2APNAPN->Text()) + QLatin1Char(',') + Quoted(MODEM2APNUSER->Text()) +
                          QLatin1Char(',') + Quoted(MODEM2APNPASS->Text()));
    add("MODEM2IP=", Address(MODEM2IP->Text()));
    add("MODEM2PORT=", Number(MODEM2PORT->Text()));
    add("MODEM2MAINDOMAIN=", MODEM2MAINDOMAIN->Text());
    const int transport = MODEM2TRANSPORT->ItemIndex();
    if ((transport < 0 || transport >= MODEM2TRANSPORT->Items().Count()) && MODEM2TRANSPORT->Items().Count() > 1)
        MODEM2TRANSPORT->SetItemIndex(1);
    add("MODEM2TRANSPORT=", QString::number(MODEM2TRANSPORT->ItemIndex()));
    const bool reserve = CheckBox14->Checked();
    add("MODEM2RESIP=", reserve ? Address(MODEM2RESIP->Text()) : QStringLiteral("255.255.255.255"));
    add("MODEM2RESPORT=", reserve ? Number(MODEM2RESPORT->Text()) : QStringLiteral("-1"));
    add("MODEM2RESDOMAIN=", reserve ? MODEM2RESDOMAIN->Text() : QString());
    ListBox2Modem->SetEnabled(true);
    add("MODEM2DIAL=", MODEM2DIAL->Text());
}

// A preset fills the access point fields; "other" (or no choice) fills
// nothing. The fields' own handlers may move the list to "other", so the
// choice is made again before the list is composed.
void TGpsConfForm::ComboBox14Change(TObject*)
{
    const int chosen = ComboBox14->ItemIndex();
    if (chosen >= 0 && chosen < FOperatorPresetCount) {
        const TOperatorPreset& preset = FOperatorPresets[size_t(chosen)];
        MODEM2APNAPN->SetText(preset.Apn);
        MODEM2APNUSER->SetText(preset.User);
        MODEM2APNPASS->SetText(preset.Password);
        ComboBox14->SetItemIndex(chosen);
    }
    MODEM2TELNUMChange(nullptr);
}

void TGpsConfForm::CheckBox14Click(TObject*)
{
    const bool reserve = CheckBox14->Checked();
    for (TLabeledEdit* edit : {MODEM2RESIP, MODEM2RESPORT, MODEM2RESDOMAIN})
        edit->SetEnabled(reserve);
    MODEM2TELNUMChange(nullptr);
}

// "Город"
void TGpsConfForm::Button113Click(TObject*)
{
    MODEM2PERIODSEND->SetText(QStringLiteral("60"));
    MODEM2TELNUMChange(nullptr);
}

// "Трасса"
void TGpsConfForm::Button114Click(TObject*)
{
    MODEM2PERIODSEND->SetText(QStringLiteral("120"));
    MODEM2TELNUMChange(nullptr);
}

// The selected line goes to the clipboard through the hidden edit; with no
// line selected nothing is copied.
void TGpsConfForm::Button115Click(TObject*)
{
    const int line = ListBox2Modem->ItemIndex();
    if (line < 0 || line >= ListBox2Modem->Items().Count())
        return;
    Edit2modem->SetText(ListBox2Modem->Items()[line]);
    Edit2modem->selectAll();
    Clipboard()->SetAsText(Edit2modem->Text());
}

// Each change runs the composer through the field's own handler. The APN
// fields keep their texts; the PIN comes from the settings file.
void TGpsConfForm::Button116Click(TObject*)
{
    MODEM2TELNUM->SetText(QString());
    MODEM2PERIODSEND->SetText(QStringLiteral("60"));
    MODEM2PIN->SetText(FSettings.Modem2ClearPin);
    CheckBox13->SetChecked(false);
    if (ComboBox14->Items().Count() > 0)
        ComboBox14->SetItemIndex(0);
    for (TLabeledEdit* edit : {MODEM2IP, MODEM2PORT, MODEM2MAINDOMAIN})
        edit->SetText(QString());
    if (MODEM2TRANSPORT->Items().Count() > 1)
        MODEM2TRANSPORT->SetItemIndex(1);
    CheckBox14->SetChecked(false);
    for (TLabeledEdit* edit : {MODEM2RESIP, MODEM2RESPORT, MODEM2RESDOMAIN, MODEM2DIAL})
        edit->SetText(QString());
    // A page that held these values already ran no handler.
    MODEM2TELNUMChange(nullptr);
}

constexpr TEventBinding Modem2Rows[] = {
    {"MODEM2TELNUM",        TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2PIN",           TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2PERIODSEND",    TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2APNAPN",        TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2APNUSER",       TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2APNPASS",       TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2IP",            TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2PORT",          TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2MAINDOMAIN",    TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2RESIP",         TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2RESPORT",       TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2RESDOMAIN",     TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2TRANSPORT",     TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"MODEM2DIAL",          TEventKind::Change,     &TGpsConfForm::MODEM2TELNUMChange},
    {"ComboBox14",          TEventKind::Change,     &TGpsConfForm::ComboBox14Change},
    {"CheckBox14",          TEventKind::Click,      &TGpsConfForm::CheckBox14Click},
    {"Button113",           TEventKind::Click,      &TGpsConfForm::Button113Click},
    {"Button114",           TEventKind::Click,      &TGpsConfForm::Button114Click},
    {"Button115",           TEventKind::Click,      &TGpsConfForm::Button115Click},
    {"ListBox2Modem",       TEventKind::DblClick,   &TGpsConfForm::Button115Click},
    {"Button116",           TEventKind::Click,      &TGpsConfForm::Button116Click},
};
extern const TEventTable Modem2Events = Modem2Rows;
