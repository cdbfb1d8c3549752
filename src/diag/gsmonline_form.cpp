// The GSM ONLINE monitor: the terminal's own report of how far its modem has
// got, shown as a ladder of stages, and the out-of-turn transmission.
#include "core/frame/gpsconfform.h"
#include "diag/canlive_form.h"
#include "diag/gsmstage.h"

#include <array>

namespace {

// The last error code listed; kept over stops and starts, so a terminal that
// keeps reporting one fault lists it once.
uint32_t LastReportedGsmError = 0;

// The stage labels, made with the page: index 0 is the error label, 1..11
// the stages 0..10.
std::array<TLabel*, 12> Ladder(const TGpsConfForm& f)
{
    // Stage i sits at index i + 1 under a two-digit name: stage 3 is "GSMSt03" at index 4. A label
    // that is not found leaves a null entry, which both users of the ladder skip.
    std::array<TLabel*, 12> ladder{f.FindControl<TLabel>(QStringLiteral("GSMStERR"))};
    for (int i = 0; i <= 10; ++i)
        ladder[size_t(i + 1)] = f.FindControl<TLabel>(QStringLiteral("GSMSt%1").arg(i, 2, 10, QLatin1Char('0')));
    return ladder;
}

// The look doubles as memory: at the next tick IsBold and IsBoldUnderlined read it back to tell
// whether a stage has been listed already.
void SetLook(TLabel* label, bool bold, bool underline)
{
    QFont font = label->font();
    font.setBold(bold);
    font.setUnderline(underline);
    label->setFont(font);
}

// Underlined labels are excluded, so a stage passing from bold underlined to plain bold counts as
// changed and is listed again.
bool IsBold(const TLabel* l) { return l->font().bold() && !l->font().underline(); }
bool IsBoldUnderlined(const TLabel* l) { return l->font().bold() && l->font().underline(); }

QString GsmErrorText(const TGpsConfForm& form, uint32_t code)
{
    return form.TranslateText(QString::fromUtf8(GsmErrorKey(code)));
}

} // namespace

// TimerGSM's enabled state is the monitor's on/off flag, and the caption must change with it.
// Stopping keeps the ladder as it stands.
void TGpsConfForm::StartStopGSMClick(TObject*)
{
    if (TimerGSM->Enabled()) {
        StartStopGSM->SetCaption(StartCaption(*this));
        TimerGSM->SetEnabled(false);
        return;
    }
    StartStopGSM->SetCaption(StopCaption(*this));
    TimerGSM->SetEnabled(true);
    // Wiping the looks also forgets what was listed, so the first report after a start lists the
    // reached stages anew.
    for (TLabel* label : Ladder(*this)) {
        if (!label)
            continue;
        SetLook(label, false, false);
        label->SetFontColor(palette().color(QPalette::WindowText));
    }
}

// One poll: open, ask, read, show, close. A failed open stops the monitor, while an answer that
// does not parse just skips this tick.
void TGpsConfForm::TimerGSMTimer(TObject*)
{
    if (!OpenCurrentDevice()) {
        TimerGSM->SetEnabled(false);
        StartStopGSM->SetCaption(StartCaption(*this));
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    // No selection (-1) or an index above 2 falls back to the first entry, since the index goes
    // into the command below.
    if (ComboBox10->ItemIndex() > 2 || ComboBox10->ItemIndex() < 0)
        ComboBox10->SetItemIndex(0);
    // The second modem has its own command and ignores ComboBox10. Otherwise index 0 sends the
    // plain query, and index 2 sends "GGSMSTAGE=0,1$".
    if (ComboBoxModemSelect->ItemIndex() == 1)
        SendTextCommand("GGSM2STAGE;");
    else if (ComboBox10->ItemIndex() == 0)
        SendTextCommand("GGSMSTAGE;");
    else
        SendTextCommand(Format("GGSMSTAGE=0,%d$", ComboBox10->ItemIndex() - 1));
    char answer[1001] = {};
    ReadAnswer(0, answer, 1000);

    TGsmStage stage;
    if (!ParseGsmStage(answer, stage)) {
        CloseDevice(FCurrentDevice);
        return;
    }
    // 99 means not known. Other values follow the usual GSM scale in dBm: 0 gives -113, 20 gives
    // -73, 31 gives -51.
    if (stage.Signal == 99) {
        GSMSignalPanel->SetCaption(QStringLiteral("-"));
        GSMSignalBar->SetPosition(0);
    } else {
        GSMSignalPanel->SetCaption(QString::number(stage.Signal * 2 - 113));
        GSMSignalBar->SetPosition(stage.Signal);
    }
    if (stage.Sim == 0)
        CurrentSim->SetCaption(QStringLiteral("1"));
    else if (stage.Sim == 1)
        CurrentSim->SetCaption(QStringLiteral("2"));

    // The button's caption turns bold and back with each parsed report, a sign that the terminal
    // is answering. Any other style counts as not bold and becomes plain bold.
    QFont heart = StartStopGSM->font();
    const bool exactlyBold = heart.bold() && !heart.italic() && !heart.underline() && !heart.strikeOut();
    heart.setBold(!exactlyBold);
    heart.setItalic(false);
    heart.setUnderline(false);
    heart.setStrikeOut(false);
    StartStopGSM->setFont(heart);

    int cur = stage.Current;
    int top = stage.Top;
    // Error codes are large numbers; negative ones count as errors too.
    GSMBarCurrent->SetPosition(uint32_t(cur) > 11 ? 11 : cur);
    // The cast turns a negative into a huge number, so errors of either kind fill the bar to 11,
    // one past the last stage.
    GSMBarMax->SetPosition(uint32_t(top) > 11 ? 11 : top);
    // Error codes fold to -1, the error label's place on the ladder; stage keeps the raw values
    // for the texts below.
    if (cur > 10)
        cur = -1;
    if (top > 10)
        top = -1;
    const auto ladder = Ladder(*this);
    const auto list = [this](TLabel* label) {
        Memo4->Lines().Insert(0, label->Caption());
        LogText(1, "GSM: %s", label->Caption());
    };
    // With current 3 and top 5, stages 0 to 3 become bold underlined, 4 and 5 underlined, 6 to 10
    // plain.
    for (int i = -1; i <= 10; ++i) {
        TLabel* label = ladder[size_t(i + 1)];
        if (!label)
            continue;
        if (i <= cur && i <= top) {
            // Slot -1 lies below every stage, so without this test the error label would light up
            // whenever a stage is reached.
            if (i >= 0 || (cur == -1 && top == -1)) {
                // A stage is listed when its look changes, not at each tick.
                if (!IsBoldUnderlined(label))
                    list(label);
                SetLook(label, true, true);
            }
        } else if (i <= cur) {
            if (i >= 0 || cur == -1) {
                if (!IsBold(label))
                    list(label);
                SetLook(label, true, false);
            }
        } else if (i <= top) {
            if (i >= 0 || top == -1)
                SetLook(label, false, true);
        } else {
            SetLook(label, false, false);
        }
        // The whole ladder takes its colour from the top stage: blue at 10, red on an error, the
        // theme's text colour otherwise.
        label->SetFontColor(top == 10   ? QColor(0, 0, 255)
                            : top == -1 ? QColor(255, 0, 0)
                                        : palette().color(QPalette::WindowText));
    }
    // Tests the raw value, because cur has lost its code by now.
    if (uint32_t(stage.Current) > 10)
        ReportGsmError(uint32_t(stage.Current));
    if (uint32_t(stage.Top) > 10)
        ShowLastGsmError(uint32_t(stage.Top));
    else
        Label475->SetCaption(QStringLiteral("-"));
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::ReportGsmError(uint32_t code)
{
    // Only a repeat of the latest code is dropped: codes A, B, A make three entries.
    if (code == LastReportedGsmError)
        return;
    LastReportedGsmError = code;
    const QString text = GsmErrorText(*this, code);
    Memo4->Lines().Insert(0, text);
    LogText(1, "GSM ERROR: %d (%X, %s)", code, code, text);
}

void TGpsConfForm::ShowLastGsmError(uint32_t code)
{
    Label475->SetCaption(GsmErrorText(*this, code));
}

// A missing device or a silent one also switches TimerFlood off; an answer leaves that timer as it
// is.
void TGpsConfForm::ForceGSMClick(TObject*)
{
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        TimerFlood->SetEnabled(false);
        return;
    }
    SendTextCommand("DATASEND");
    char answer[1025] = {};
    ReadAnswer(0, answer, 1024);
    // Any first byte counts as an answer; its content is logged, not judged.
    if (answer[0] != '\0') {
        LogText(1, "<< %s", answer);
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
        TimerFlood->SetEnabled(false);
    }
    CloseDevice(FCurrentDevice);
}
