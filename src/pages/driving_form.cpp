// "Качество вождения": six threshold and duration pairs of the accelerometer
// and the two indication outputs as one record DRIVING=, four presets of
// recommended values and the terminal's calibration reset.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/composer_form.h"
#include "pages/families_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QLayout>
#include <QScrollArea>
#include <array>
#include <utility>

namespace {

struct TDrivingPair {
    TLabeledEdit* TGpsConfForm::*Threshold;
    TLabeledEdit* TGpsConfForm::*Duration;
};

// In the order of the record.
constexpr std::array<TDrivingPair, 6> DrivingPairs{{
    {&TGpsConfForm::DRVACCELPOROG, &TGpsConfForm::DRVACCELTIME},
    {&TGpsConfForm::DRVBRKPOROG,   &TGpsConfForm::DRVBRKTIME},
    {&TGpsConfForm::DRVEXTRPOROG,  &TGpsConfForm::DRVEXTRTIME},
    {&TGpsConfForm::DRVRIGHTPOROG, &TGpsConfForm::DRVRIGHTTIME},
    {&TGpsConfForm::DRVLEFTPOROG,  &TGpsConfForm::DRVLEFTTIME},
    {&TGpsConfForm::DRVHOLEPOROG,  &TGpsConfForm::DRVHOLETIME},
}};

// Writes text into edit without running its change handler: the composer
// normalises the edits it reads and must not be entered again by that.
void SetTextQuietly(TLabeledEdit& edit, const QString& text)
{
    TNotifyEvent handler = std::exchange(edit.OnChange, TNotifyEvent());
    edit.SetText(text);
    edit.OnChange = std::move(handler);
}

// Twelve texts, thresholds of pairs 1 to 6 and then their durations; each
// text set runs the composer.
void ApplyPreset(TGpsConfForm& form, const std::array<const char*, 12>& texts)
{
    for (size_t p = 0; p < DrivingPairs.size(); ++p)
        (form.*DrivingPairs[p].Threshold)->SetText(QLatin1String(texts[p]));
    for (size_t p = 0; p < DrivingPairs.size(); ++p)
        (form.*DrivingPairs[p].Duration)->SetText(QLatin1String(texts[6 + p]));
}

} // namespace

// The page's content scrolls in the scroll box ScrollBox2, whose wheel has
// handlers of its own; it takes the place of the plain scroll area.
void BuildDrivingScrollBox(TGpsConfForm& form)
{
    auto* plain = form.FindControl<QScrollArea>(QStringLiteral("TabSheet53Scroll"));
    QLayout* layout = plain && plain->parentWidget() ? plain->parentWidget()->layout() : nullptr;
    if (!layout)
        return;
    auto* box = new TScrollBox;
    box->setObjectName(QStringLiteral("ScrollBox2"));
    box->setFrameShape(plain->frameShape());
    box->setWidget(plain->takeWidget());
    delete layout->replaceWidget(plain, box);
    delete plain;
    form.TabSheet53Scroll = nullptr;
}

// DRIVING=t1,d1:t2,d2:t3,d3:t4,d4:t5,d5:t6,d6:o1,o2; with each threshold in
// "%g" form (80 when it is not a number) and each duration a whole number
// (15000 when it is not one), both written back into their edits first.
void TGpsConfForm::DRVACCELPOROGChange(TObject*)
{
    std::string record = "DRIVING=";
    for (const TDrivingPair& pair : DrivingPairs) {
        TLabeledEdit& threshold = *(this->*pair.Threshold);
        TLabeledEdit& duration = *(this->*pair.Duration);
        SetTextQuietly(threshold, FromAnsi(Format("%g", double(ScanFloatField(threshold.Text(), 80.0f)))));
        SetTextQuietly(duration, FromAnsi(Format("%d", IntField(duration.Text(), 15000))));
        record += ToAnsi(threshold.Text()) + ',' + ToAnsi(duration.Text()) + ':';
    }
    record += Format("%d,%d;", DRVOUT1->Checked() ? 1 : 0, DRVOUT2->Checked() ? 1 : 0);
    DRIVING->SetText(FromAnsi(record));
}

void TGpsConfForm::Button84Click(TObject*)
{
    DecodePreview(*this, *DRIVING);
}

void TGpsConfForm::Button87Click(TObject*)
{
    CopyPreview(*DRIVING);
}

// "Грузовой"
void TGpsConfForm::Button88Click(TObject*)
{
    ApplyPreset(*this, {"2.5", "2.5", "5.0", "2.5", "2.5", "10", "700", "300", "100", "700", "700", "100"});
}

// "Легковой"
void TGpsConfForm::Button89Click(TObject*)
{
    ApplyPreset(*this, {"5.0", "5.0", "15.0", "5.0", "5.0", "10", "700", "300", "100", "700", "700", "100"});
}

// "Спорт"
void TGpsConfForm::Button90Click(TObject*)
{
    ApplyPreset(*this, {"10.0", "10.0", "20.0", "10.0", "10.0", "20", "1500", "1500", "1500", "1500", "1500", "100"});
}

// "Отключено": thresholds no vehicle reaches, and neither outputs nor the
// driving-quality event.
void TGpsConfForm::Button91Click(TObject*)
{
    ApplyPreset(*this, {"80", "80", "80", "80", "80", "80", "15000", "15000", "15000", "15000", "15000", "15000"});
    for (TCheckBox* box : {DRVOUT1, DRVOUT2, EVENT_PLUS6, EVENT_MINUS6, SEND_SMS6, SEND_GPRS6, WRITE_POINT6, SEND_GOLOS6})
        box->SetChecked(false);
    EVENT_ALIAS6->SetText(QStringLiteral("Driving"));
    EVENT_TELNUM6->SetText(QString());
}

// One exchange; the answer is shown as it came, whatever it says.
void TGpsConfForm::Button92Click(TObject*)
{
    std::string answer;
    if (!AskCurrentTerminal(*this, "RECALIBRATION$", 1024, answer)) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        TimerFlood->SetEnabled(false);
        return;
    }
    if (!answer.empty()) {
        LogText(1, "<< %s", FromAnsi(answer));
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
        TimerFlood->SetEnabled(false);
    }
}

// The event-6 controls share the page and run the composer too, though their
// settings travel in records of their own.
constexpr TEventBinding DrivingRows[] = {
    {"DRVACCELPOROG", TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVACCELTIME",  TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVBRKPOROG",   TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVBRKTIME",    TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVEXTRPOROG",  TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVEXTRTIME",   TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVRIGHTPOROG", TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVRIGHTTIME",  TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVLEFTPOROG",  TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVLEFTTIME",   TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVHOLEPOROG",  TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVHOLETIME",   TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"EVENT_ALIAS6",  TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"EVENT_TELNUM6", TEventKind::Change, &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVOUT1",       TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"DRVOUT2",       TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"EVENT_PLUS6",   TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"EVENT_MINUS6",  TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"SEND_GPRS6",    TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"SEND_GOLOS6",   TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"SEND_SMS6",     TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"WRITE_POINT6",  TEventKind::Click,  &TGpsConfForm::DRVACCELPOROGChange},
    {"Button84",      TEventKind::Click,  &TGpsConfForm::Button84Click},
    {"Button87",      TEventKind::Click,  &TGpsConfForm::Button87Click},
    {"Button88",      TEventKind::Click,  &TGpsConfForm::Button88Click},
    {"Button89",      TEventKind::Click,  &TGpsConfForm::Button89Click},
    {"Button90",      TEventKind::Click,  &TGpsConfForm::Button90Click},
    {"Button91",      TEventKind::Click,  &TGpsConfForm::Button91Click},
    {"Button92",      TEventKind::Click,  &TGpsConfForm::Button92Click},
};
extern const TEventTable DrivingEvents = DrivingRows;
