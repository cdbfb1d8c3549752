// The input and output test: two queries a tick (DEVICE_TEST tells the
// terminal the wanted output states, ADD_TEST brings the further inputs and
// counters), a frequency tick every 10 s and three logs beside the program.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "diag/canlive_form.h"
#include "diag/iochecks.h"
#include "pages/bindings_form.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include <array>

namespace {

// What the test keeps between its ticks; program-wide, all zero at start.
struct TIoTestState {
    // ScanDeviceTest writes into this directly, so a short answer leaves the fields of an earlier
    // tick in place.
    TDeviceTestValues Device;
    // Index 0 is counter 3; use Counter() to read by panel number.
    std::array<int32_t, 6> Counter3to8{};
    std::array<int32_t, 4> Input5to8{};
    bool InputStateVO = false;
    // Time stamps in milliseconds: A for counters 1 and 2, B for 3 and 4, C for 5 to 8. Zero means
    // no stamp since the last reset.
    int32_t TicksA = 0, TicksB = 0, TicksC = 0;
    // False when the stamp came from this computer's clock; the frequency is then marked '~'
    // instead of '='.
    bool TicksAFromTerminal = false, TicksBFromTerminal = false;
    // Counter k as its panel showed it at the last frequency tick, at index k - 1.
    std::array<int32_t, 8> PrevCounter{};
    int32_t PrevTicksA = 0, PrevTicksB = 0, PrevTicksC = 0;
    double PowerVolts = 0, ReservVolts = 0;

    // n must be 1 to 8; it is not checked, and other values would index outside Counter3to8.
    int32_t Counter(int n) const
    {
        return n == 1 ? Device.Counter1 : n == 2 ? Device.Counter2 : Counter3to8[size_t(n - 3)];
    }
    // Start and stop both forget the last frequency tick and the stamps.
    void ResetCounts()
    {
        // Counter and input values stay. Zeroed previous stamps make the next frequency tick
        // record a starting point instead of computing from the run before.
        PrevCounter = {};
        TicksA = TicksB = TicksC = 0;
        PrevTicksA = PrevTicksB = PrevTicksC = 0;
    }
};

TIoTestState IoTestState;

const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kMedGray(160, 160, 164);

QColor FaceColour() { return QApplication::palette().color(QPalette::Button); }
QColor ShadowColour() { return QApplication::palette().color(QPalette::Dark); }

template <class T>
T* Named(TGpsConfForm& form, const QString& prefix, int n)
{
    // Callers treat the result as possibly null, since not every number need have its control.
    return form.FindControl<T>(prefix + QString::number(n));
}

int32_t CaptionNumber(TPanel* panel)
{
    // A missing panel or a caption that is no number counts as 0, for which FrequencyText gives no
    // frequency.
    bool ok = false;
    const int32_t v = panel ? panel->Caption().toInt(&ok) : 0;
    return ok ? v : 0;
}

void SetCaption(TPanel* panel, const QString& text)
{
    // Accepting null lets callers pass the result of Named straight in.
    if (panel)
        panel->SetCaption(text);
}

// One input's digit, "reads 0" picture and tile; rule A (inputs 1 to 4)
// paints a closed input plain and an open one red, rule B the reverse.
void ShowInput(TLabel* digit, TImage* zero, TPanel* tile, bool on, bool ruleA)
{
    if (digit)
        digit->SetCaption(on ? QStringLiteral("1") : QStringLiteral("0"));
    if (zero)
        zero->setVisible(!on);
    // Input 1 (rule A) is plain when on and red when off; input 5 (rule B) is red when on and
    // plain when off.
    if (tile)
        tile->SetColor(on == ruleA ? FaceColour() : kRed);
}

void ShowNumberedInput(TGpsConfForm& form, int n, bool on, bool ruleA)
{
    // For n = 3 the controls are in3, Image3z and Panelv3.
    ShowInput(Named<TLabel>(form, QStringLiteral("in"), n),
              form.FindControl<TImage>(QStringLiteral("Image%1z").arg(n)), Named<TPanel>(form, QStringLiteral("Panelv"), n),
              on, ruleA);
}

// A threshold bar drawn red while its analog input reads as a closed input.
void SetBarError(TProgressBar* bar, bool error)
{
    if (!bar)
        return;
    // Work on a copy of the bar's own palette, so that its other colours survive; the normal
    // highlight comes from the application, since the bar's own may already be red.
    QPalette p = bar->palette();
    p.setColor(QPalette::Highlight, error ? kRed : QApplication::palette().color(QPalette::Highlight));
    bar->setPalette(p);
}

QString SerialText(TGpsConfForm& form) { return form.SerNum->Caption(); }

// Stores what the answer brought, then updates the panels in steps that need 8, 12 and 18 fields.
// An answer shorter than 8 changes stored values but no panel.
void ShowAddTest(TGpsConfForm& form, const TAddTestFields& a)
{
    TIoTestState& s = IoTestState;
    const auto& f = a.Field;
    // Whatever converted is kept, even from a short answer.
    static constexpr int counters[6] = {1, 2, 9, 10, 11, 12};
    // The table holds field numbers from 1, hence the - 1 for the index. With 9 fields, counters
    // 3, 4 and 5 are updated and 6 to 8 keep their values.
    for (int i = 0; i < 6; ++i)
        if (counters[i] <= a.Count)
            s.Counter3to8[size_t(i)] = f[size_t(counters[i] - 1)];
    // Inputs 5 to 8 are fields 4 to 7; an answer of 5 fields updates inputs 5 and 6 only.
    for (int i = 0; i < 4; ++i)
        if (4 + i <= a.Count)
            s.Input5to8[size_t(i)] = f[size_t(3 + i)];

    if (a.Count >= 8) {
        s.TicksBFromTerminal = f[7] > 0;
        // Field 8 is the terminal's tick stamp. Without a positive one the local clock stands in,
        // so that counters 3 and 4 still get a frequency.
        s.TicksB = f[7] > 0 ? f[7] : int32_t(Clock().NowMs());
        SetCaption(Named<TPanel>(form, QStringLiteral("Count"), 3), QString::number(s.Counter(3)));
        SetCaption(Named<TPanel>(form, QStringLiteral("Count"), 4), QString::number(s.Counter(4)));
        for (int i = 0; i < 4; ++i)
            ShowNumberedInput(form, 5 + i, s.Input5to8[size_t(i)] != 0, false);
        // Inputs 5 and 6 are the closed-input readings of the first and second analog input.
        SetBarError(form.PorogAin1, s.Input5to8[0] != 0);
        SetBarError(form.PorogAin2, s.Input5to8[1] != 0);
    }
    if (a.Count >= 12) {
        // There is no fallback to the local clock here: without a terminal stamp TicksC stays as
        // it was and counters 5 to 8 get no new frequency. Timer8Timer relies on this when it
        // marks that group '=' without a test.
        if (f[7] > 0)
            s.TicksC = f[7];
        for (int n = 5; n <= 8; ++n) {
            TPanel* count = Named<TPanel>(form, QStringLiteral("Count"), n);
            if (!count)
                continue;
            count->SetCaption(QString::number(s.Counter(n)));
            // Panel 6 stays hidden for terminals with FSerialRangeA set.
            count->setVisible(n != 6 || !form.FSerialRangeA);
        }
    } else if (a.Count >= 8) {
        // With 8 to 11 fields counters 5 to 8 are not all there, so their panels are hidden. Below
        // 8 fields their visibility is left alone.
        for (int n = 5; n <= 8; ++n)
            if (TPanel* count = Named<TPanel>(form, QStringLiteral("Count"), n))
                count->setVisible(false);
    }
    if (a.Count >= 18) {
        s.InputStateVO = f[12] != 0;
        ShowInput(form.inVO, form.ImageVOz, form.PanelVO, s.InputStateVO, false);
        // The last field is in hundredths: 123456 is shown as 1234.56. %g keeps six significant
        // digits.
        form.RPMPanel->SetCaption(QString::fromStdString(FormatPrintf("%g", f[17] * 0.01)).left(15));
    }
}

void ShowAnalog(TGpsConfForm& form)
{
    TIoTestState& s = IoTestState;
    const TDeviceTestValues& d = s.Device;
    // The raw value times the user's multiplier; a multiplier that is no number counts as 1, so
    // the raw value itself is shown.
    const auto product = [&](TEdit* mult, int32_t raw) { return GeneralText(MultiplierValue(mult->Text()) * raw); };
    form.VoltageBar->SetPosition(d.PowerRaw);
    form.PanelRec1->SetCaption(product(form.Mult1, d.PowerRaw));
    // Panel and multiplier numbers do not follow the field order: 4 is the reserve supply, 2 and 3
    // are the analog inputs.
    form.PanelRec4->SetCaption(product(form.Mult4, d.ReservRaw));
    form.PanelRec2->SetCaption(product(form.Mult2, d.Ain1Raw));
    form.PanelRec3->SetCaption(product(form.Mult3, d.Ain2Raw));

    // The conversion of the main supply depends on the firmware number; the reserve supply uses
    // the same curve for all.
    s.PowerVolts = PowerVolts(d.PowerRaw, form.FFirmwareNumber);
    s.ReservVolts = BackupVolts(d.ReservRaw);
    form.VoltagePanel->SetCaption(QString::number(d.PowerRaw) + QStringLiteral(" (~") + VoltText(s.PowerVolts) +
                                  QStringLiteral(" V)"));
    form.AinBar1->SetPosition(d.Ain1Raw);
    // The two analog inputs have different scales: raw 512 is 5.0 V on the first and about 12.0 V
    // on the second.
    form.AinPanel1->SetCaption(QString::number(d.Ain1Raw) + QStringLiteral(" (") + VoltText(d.Ain1Raw * 0.009765625) +
                               QStringLiteral(" V)"));
    form.AinBar2->SetPosition(d.Ain2Raw);
    form.AinPanel2->SetCaption(QString::number(d.Ain2Raw) + QStringLiteral(" (") + VoltText(d.Ain2Raw * 0.023451) +
                               QStringLiteral(" V)"));
    form.AkkBar->SetPosition(d.ReservRaw);
    form.AkkPanel->SetCaption(QString::number(d.ReservRaw) + QStringLiteral(" (~") + VoltText(s.ReservVolts) +
                              QStringLiteral(" V)"));
}

// One group of counters of the frequency tick.
void ShowFrequencies(TGpsConfForm& form, int first, int last, char mark, int32_t ticks, int32_t previousTicks)
{
    for (int k = first; k <= last; ++k) {
        // The count is read back from the panel because PrevCounter is filled from the same
        // captions; both ends of the difference must come from one source.
        const int32_t c = CaptionNumber(Named<TPanel>(form, QStringLiteral("Count"), k));
        const QString text = FrequencyText(mark, c, IoTestState.PrevCounter[size_t(k - 1)], ticks, previousTicks);
        TPanel* panel = Named<TPanel>(form, QStringLiteral("freq_"), k);
        // No forward movement leaves the old text, be it a frequency or "wait...".
        if (text.isEmpty() || !panel)
            continue;
        panel->SetCaption(text);
        // The background alternates with each new reading, so an update is visible even when the
        // text stays the same.
        panel->SetColor(panel->Color() == FaceColour() ? ShadowColour() : FaceColour());
    }
}

// Presses on an output's circle toggle its box.
class TLampPress : public QObject {
public:
    TLampPress(QObject* parent, TGpsConfForm& form, TFormHandler handler)
        : QObject(parent), FForm(form), FHandler(handler)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any mouse button counts. The event is then passed on through the base class, so the
        // shape still receives the press.
        if (event->type() == QEvent::MouseButtonPress)
            (FForm.*FHandler)(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    // Held by reference, so the form must outlive this filter.
    TGpsConfForm& FForm;
    TFormHandler FHandler;
};

} // namespace

// Each filter is a child of its shape and is deleted with it. Call this once per form: a second
// filter on the same shape would toggle the box twice for one press, leaving it unchanged.
void BindOutputLamps(TGpsConfForm& form)
{
    if (form.OutShape)
        form.OutShape->installEventFilter(new TLampPress(form.OutShape, form, &TGpsConfForm::OutShapeMouseDown));
    if (form.OutShape2)
        form.OutShape2->installEventFilter(new TLampPress(form.OutShape2, form, &TGpsConfForm::OutShape2MouseDown));
}

void TGpsConfForm::ProgramClick(TObject*)
{
    // Only flips the box; the timers, stamps and button caption are handled in WorkBoxClick.
    WorkBox->SetChecked(!WorkBox->Checked());
}

void TGpsConfForm::WorkBoxClick(TObject*)
{
    // Cleared before the timers are enabled, so that a new run does not measure against stamps of
    // the last one.
    IoTestState.ResetCounts();
    const bool run = WorkBox->Checked();
    // Timer3 drives the queries in ButtonWorkClick, Timer8 the frequencies computed from what they
    // stored.
    Timer3->SetEnabled(run);
    Timer8->SetEnabled(run);
    if (run)
        for (int k = 1; k <= 8; ++k)
            SetCaption(Named<TPanel>(*this, QStringLiteral("freq_"), k), QStringLiteral("wait..."));
    Program->SetCaption(run ? StopCaption(*this) : StartCaption(*this));
}

// One round of the test, run by the button and by Timer3 alike: open the device, exchange
// DEVICE_TEST and ADD_TEST, close it, then show and log the results.
void TGpsConfForm::ButtonWorkClick(TObject*)
{
    TIoTestState& s = IoTestState;
    ButtonWork->SetEnabled(false);
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        // Unticks the run box as well; the button must be enabled again here because this path
        // returns early.
        WorkBox->SetChecked(false);
        ButtonWork->SetEnabled(true);
        return;
    }
    // Alternates between two greys as a sign of life for each round.
    Panel225->SetColor(Panel225->Color() == kMedGray ? kSilver : kMedGray);

    // Both wanted output states go out with every round, so a changed box reaches the terminal
    // with the next query and not at the click.
    SendTextCommand(Format("DEVICE_TEST,%d,%d$", OutBox->Checked() ? 1 : 0, OutBox2->Checked() ? 1 : 0));
    // One byte more than is asked for, zeroed, so that a full answer of 128 characters still ends
    // in a null.
    char answer[129] = {};
    ReadAnswer(0, answer, 128);
    const int32_t tt = ScanDeviceTest(answer, s.Device);
    s.TicksAFromTerminal = tt > 0;
    // When the answer has no usable tick stamp, the local clock dates counters 1 and 2.
    s.TicksA = tt > 0 ? tt : int32_t(Clock().NowMs());
    const TDeviceTestValues& d = s.Device;
    AppendLiveLog(QStringLiteral("AIN"), QStringLiteral("AINstream-%1.txt").arg(SerialText(*this)),
                  QByteArray::fromStdString(Format("AIN1=% 4d\tAIN2=% 4d\tPOWER=% 4d\tRESERV=% 4d", d.Ain1Raw,
                                                   d.Ain2Raw, d.PowerRaw, d.ReservRaw)));

    SendTextCommand("ADD_TEST$");
    // Cleared so that a short second answer is not followed by the rest of the first.
    std::fill(std::begin(answer), std::end(answer), '\0');
    ReadAnswer(1, answer, 128);
    CloseDevice(FCurrentDevice);
    ShowAddTest(*this, ScanAddTest(answer));
    // Logged after ShowAddTest, which stores counters 3 to 8 of this round.
    AppendLiveLog(QStringLiteral("COUNT"), QStringLiteral("COUNTstream-%1.txt").arg(SerialText(*this)),
                  QByteArray::fromStdString(Format(
                      "COUNT1=% 4d\tCOUNT2=% 4d\tCOUNT3=% 4d\tCOUNT4=% 4d\tCOUNT5=% 4d\tCOUNT6=% 4d\tCOUNT7=% 4d\tCOUNT8=% 4d",
                      s.Counter(1), s.Counter(2), s.Counter(3), s.Counter(4), s.Counter(5), s.Counter(6), s.Counter(7),
                      s.Counter(8))));

    ShowAnalog(*this);
    SetCaption(Named<TPanel>(*this, QStringLiteral("Count"), 1), QString::number(d.Counter1));
    SetCaption(Named<TPanel>(*this, QStringLiteral("Count"), 2), QString::number(d.Counter2));
    ShowNumberedInput(*this, 1, d.InputState1 != 0, true);
    ShowNumberedInput(*this, 2, d.InputState2 != 0, true);
    ShowNumberedInput(*this, 3, Input3(d.Inputs34), true);
    ShowNumberedInput(*this, 4, Input4(d.Inputs34), true);
    ButtonWork->SetEnabled(true);
}

void TGpsConfForm::Timer8Timer(TObject*)
{
    TIoTestState& s = IoTestState;
    // Stops itself once the query timer is off, since no new counts would arrive.
    if (!Timer3->Enabled()) {
        Timer8->SetEnabled(false);
        return;
    }
    // Nothing has been received since the start, so there is no stamp to measure from.
    if (s.TicksA == 0 && s.TicksB == 0)
        return;
    // A frequency needs two different stamps, the earlier one not zero. The first tick after a
    // start therefore only records, and the panels go on showing "wait...".
    if (s.PrevTicksA != s.TicksA && s.PrevTicksA != 0)
        ShowFrequencies(*this, 1, 2, s.TicksAFromTerminal ? '=' : '~', s.TicksA, s.PrevTicksA);
    if (s.PrevTicksB != s.TicksB && s.PrevTicksB != 0)
        ShowFrequencies(*this, 3, 4, s.TicksBFromTerminal ? '=' : '~', s.TicksB, s.PrevTicksB);
    // Like the other groups, the first stamp only starts the count: a
    // difference from 0 would divide by the terminal's whole running time.
    if (s.PrevTicksC != s.TicksC && s.PrevTicksC != 0)
        ShowFrequencies(*this, 5, 8, '=', s.TicksC, s.PrevTicksC);
    // A line is logged when at least one group has a new stamp; the other groups repeat the text
    // on their panels.
    if (s.TicksA != s.PrevTicksA || s.TicksB != s.PrevTicksB || s.TicksC != s.PrevTicksC) {
        QStringList f;
        for (int k = 1; k <= 8; ++k) {
            TPanel* p = Named<TPanel>(*this, QStringLiteral("freq_"), k);
            // A missing panel still adds an empty entry, so f always has the eight entries indexed
            // below.
            f << (p ? p->Caption() : QString());
        }
        AppendLiveLog(QStringLiteral("FREQUENCY"), QStringLiteral("FREQUENCYstream-%1.txt").arg(SerialText(*this)),
                      QByteArray::fromStdString(Format("F1 %s\tF2 %s\tF3 %s\tF4 %s\tF5 %s\tF6 %s\tF7 %s\tF8 %s", f[0],
                                                       f[1], f[2], f[3], f[4], f[5], f[6], f[7])));
    }
    // Must come after the frequencies: stored earlier, the new counts would be compared with
    // themselves and show no movement.
    for (int k = 1; k <= 8; ++k)
        s.PrevCounter[size_t(k - 1)] = CaptionNumber(Named<TPanel>(*this, QStringLiteral("Count"), k));
    s.PrevTicksA = s.TicksA;
    s.PrevTicksB = s.TicksB;
    s.PrevTicksC = s.TicksC;
}

void TGpsConfForm::OutBoxClick(TObject*)
{
    // Paints the lamp only; the state is sent by the next ButtonWorkClick.
    OutShape->SetBrushColor(OutBox->Checked() ? QColor(0, 255, 255) : QColor(Qt::white));
}

void TGpsConfForm::OutBox2Click(TObject*)
{
    OutShape2->SetBrushColor(OutBox2->Checked() ? QColor(0, 255, 255) : QColor(Qt::white));
}

// Called by the TLampPress filters and not through the event table.
void TGpsConfForm::OutShapeMouseDown(TObject*) { OutBox->SetChecked(!OutBox->Checked()); }
void TGpsConfForm::OutShape2MouseDown(TObject*) { OutBox2->SetChecked(!OutBox2->Checked()); }

// Ties control names to form methods. Some handlers serve two controls: ButtonWorkClick the button
// and Timer3, GSMCommandClick its button and TimerFlood.
constexpr TEventBinding IoChecksRows[] = {
    // input and output test
    {"Program",         TEventKind::Click, &TGpsConfForm::ProgramClick},
    {"ButtonWork",      TEventKind::Click, &TGpsConfForm::ButtonWorkClick},
    {"Timer3",          TEventKind::Timer, &TGpsConfForm::ButtonWorkClick},
    {"Timer8",          TEventKind::Timer, &TGpsConfForm::Timer8Timer},
    {"OutBox",          TEventKind::Click, &TGpsConfForm::OutBoxClick},
    {"OutBox2",         TEventKind::Click, &TGpsConfForm::OutBox2Click},
    // antenna, position and clock
    {"Button59",        TEventKind::Click, &TGpsConfForm::Button59Click},
    {"Button58",        TEventKind::Click, &TGpsConfForm::Button58Click},
    {"maplabel",        TEventKind::Click, &TGpsConfForm::maplabelClick},
    {"GETTIMER",        TEventKind::Click, &TGpsConfForm::GETTIMERClick},
    {"SETTIMER",        TEventKind::Click, &TGpsConfForm::SETTIMERClick},
    // accelerometer
    {"TimerAccel",      TEventKind::Timer, &TGpsConfForm::TimerAccelTimer},
    // consoles
    {"ATButton",        TEventKind::Click, &TGpsConfForm::ATButtonClick},
    {"GSMCommand",      TEventKind::Click, &TGpsConfForm::GSMCommandClick},
    {"TimerFlood",      TEventKind::Timer, &TGpsConfForm::GSMCommandClick},
    {"Button57",        TEventKind::Click, &TGpsConfForm::Button25Click},
};
// A const at namespace scope is local to its file by default; extern makes the table visible to
// the others.
extern const TEventTable IoChecksEvents = IoChecksRows;
