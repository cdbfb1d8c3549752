// Input pages (inputs 1-4, inputs 5-8, analog inputs, RPM and high-impedance
// input, voice calls): which handler each of their controls runs, and the
// interlocks that keep modes, event flags, the analog inputs shared with
// inputs 5 and 6, the threshold display and the mirrored numbers consistent.
// The handlers rely on a change made from code running the same handler as
// the user's (an equal state or text runs nothing), so each chain settles.
#include "core/frame/gpsconfform.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"

#include <array>
#include <vector>

namespace {

// The three event flags of input n that a mode other than "Простой" excludes.
std::array<TCheckBox*, 3> EventFlags(TGpsConfForm& f, int n)
{
    // The order GPRS, SMS, Golos is relied on by index: ClearInputEvents takes entries 0 and 1,
    // ResetVoiceFlagsAndAliases takes entry 2. Reordering a row would make the defaults clear the
    // wrong box.
    switch (n) {
    case 1: return {f.GPRS1, f.SMS1, f.Golos1};
    case 2: return {f.GPRS2, f.SMS2, f.Golos2};
    case 3: return {f.GPRS3, f.SMS3, f.Golos3};
    case 4: return {f.GPRS4, f.SMS4, f.Golos4};
    case 5: return {f.GPRS5, f.SMS5, f.Golos5};
    case 6: return {f.GPRS6, f.SMS6, f.Golos6};
    case 7: return {f.GPRS7, f.SMS7, f.Golos7};
    default: return {f.GPRS8, f.SMS8, f.Golos8};
    }
}

// Returns the "Простой" radio of input n. Inputs are numbered from 1 while the array starts at 0,
// and n is not range-checked, so callers must pass 1 to 8.
TRadioButton* SimpleMode(TGpsConfForm& f, int n)
{
    const std::array<TRadioButton*, 8> simple{f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4,
                                              f.RadioButton5, f.RadioButton6, f.RadioButton7, f.RadioButton8};
    return simple[size_t(n - 1)];
}

// Same numbering rule as SimpleMode: n runs from 1 to 8, so input 5 reads element 4, InMode5.
TLabel* ModeLabel(TGpsConfForm& f, int n)
{
    const std::array<TLabel*, 8> labels{f.InMode1, f.InMode2, f.InMode3, f.InMode4,
                                        f.InMode5, f.InMode6, f.InMode7, f.InMode8};
    return labels[size_t(n - 1)];
}

// Every mode radio of input n, "Простой" first.
std::vector<TRadioButton*> ModeRadios(TGpsConfForm& f, int n)
{
    // The lists differ in length, hence a vector: input 3 has five radios because of Can_input,
    // inputs 7 and 8 have three. A radio missing here could be chosen without ShowMode ever
    // finding its caption.
    switch (n) {
    case 1: return {f.RadioButton1, f.CheckBox1, f.TempBox1, f.FREQ1};
    case 2: return {f.RadioButton2, f.CheckBox2, f.TempBox2, f.FREQ2};
    case 3: return {f.RadioButton3, f.CheckBox3, f.TempBox3, f.Can_input, f.FREQ3};
    case 4: return {f.RadioButton4, f.CheckBox4, f.TempBox4, f.FREQ4};
    case 5: return {f.RadioButton5, f.CheckBox5, f.AnalogWrite5, f.FREQ5};
    case 6: return {f.RadioButton6, f.CheckBox6, f.AnalogWrite6, f.FREQ6};
    case 7: return {f.RadioButton7, f.CheckBox7, f.FREQ7};
    default: return {f.RadioButton8, f.CheckBox8, f.FREQ8};
    }
}

// The label on "Входы и выходы" shows the caption of the input's chosen mode.
void ShowMode(TGpsConfForm& f, int n)
{
    // The first checked radio wins and ends the search. If none is checked, the label keeps the
    // caption it had.
    for (TRadioButton* radio : ModeRadios(f, n))
        if (radio->Checked()) {
            ModeLabel(f, n)->SetCaption(radio->Caption());
            return;
        }
}

void ClearEventFlags(TGpsConfForm& f, int n)
{
    // Clearing a flag runs its click handler, but FlagClick acts on a ticked box only, so this
    // never pushes the input back into the simple mode.
    for (TCheckBox* flag : EventFlags(f, n))
        flag->SetChecked(false);
}

// An event flag needs the simple mode: ticking one selects it.
void FlagClick(TGpsConfForm& f, int n, TCheckBox* flag)
{
    // Unticking a flag leaves the mode alone, since the simple mode is valid with no flags at all.
    if (flag->Checked())
        SimpleMode(f, n)->SetChecked(true);
}

// A counter, special-sensor or frequency mode sends no events.
void CounterModeClick(TGpsConfForm& f, int n)
{
    // The label is written last, from the radios as they stand after the flag handlers have run.
    ClearEventFlags(f, n);
    ShowMode(f, n);
}

// Analog input k (1 or 2) and the discrete input that shares its pin.
struct TAnalogInput {
    // Ticked means the pin is used as a digital input. AnalogWriteClick keeps this box and the
    // AnalogOnly radio opposite to each other.
    TCheckBox* Write;       // record as digital input 5 / 6
    TEdit* Usr;             // averaging period
    // Threshold in counts, open for editing only in the digital use. PorogChange shows it in
    // volts.
    TSpinEdit* Porog;
    // Slider twin of Porog; each one's change handler updates the other.
    TTrackBar* Track;
    TRadioButton* AnalogOnly; // the discrete input in its analog-only mode
    // Mode chosen when the pin leaves AnalogOnly without a counter or frequency mode having been
    // picked.
    TRadioButton* Simple;
    int Input;
};

// Pairs analog input 1 with discrete input 5 and analog input 2 with discrete input 6. Any k other
// than 1 gives the second pair.
TAnalogInput Analog(TGpsConfForm& f, int k)
{
    if (k == 1)
        return {f.AnalogWrite1, f.Usr1, f.Porog1, f.TrackBar1, f.AnalogWrite5, f.RadioButton5, 5};
    return {f.AnalogWrite2, f.Usr2, f.Porog2, f.TrackBar2, f.AnalogWrite6, f.RadioButton6, 6};
}

// Switches the shared pin between digital and analog use. It is reached from the box itself and
// also from the mode handlers of inputs 5 and 6, so it must settle when the radio already agrees
// with the box.
void AnalogWriteClick(TGpsConfForm& f, int k)
{
    const TAnalogInput a = Analog(f, k);
    // Firmware below 50 takes the analog path even with the box ticked; selecting AnalogOnly there
    // runs AnalogWrite5Click or AnalogWrite6Click, which unticks the box again. On the digital
    // path an averaging of 16 becomes 1, while 8 stays 8.
    if (a.Write->Checked() && f.FFirmwareNumber >= 50) {
        // The digital use wants the shortest averaging.
        if (IntField(a.Usr->Text(), 16) >= 16)
            a.Usr->SetText(QStringLiteral("1"));
        a.Porog->SetEnabled(true);
        a.Track->SetEnabled(true);
        // Only the analog-only mode is replaced. When CheckBox5Click ticks the box for a counter
        // or frequency mode, that radio is already on and must survive.
        if (a.AnalogOnly->Checked())
            a.Simple->SetChecked(true);
        return;
    }
    // The reverse of the digital branch: 1 goes back to 16, while a period the user chose, such as
    // 8, is kept.
    if (IntField(a.Usr->Text(), 1) == 1)
        a.Usr->SetText(QStringLiteral("16"));
    // The threshold is only disabled, not reset, so its value is still there when the digital use
    // returns.
    a.Porog->SetEnabled(false);
    a.Track->SetEnabled(false);
    // The SMS suppression works on the digital use of analog input 2 only.
    if (k == 2 && !f.AnalogWrite2->Checked())
        f.NOSMS->SetChecked(false);
    // If the radio was off, this runs AnalogWrite5Click or AnalogWrite6Click, which also clears
    // the event flags of that input. The box is already unticked in the usual case, so the chain
    // ends there.
    a.AnalogOnly->SetChecked(true);
    // Needed when the radio was already on: then no handler runs, and the label would otherwise
    // keep an older caption.
    ModeLabel(f, a.Input)->SetCaption(a.AnalogOnly->Caption());
}

// Works as a pair with AinChange: the box writes the step, and the step sets the box. Each finds
// the other already in agreement on the way back, which ends the exchange.
void AdaptClick(TGpsConfForm& f, TCheckBox* adapt, TEdit* ain)
{
    // Ticking must move the step off 1023, or the box would contradict its text. A step such as
    // 250 that is already there is kept.
    if (adapt->Checked()) {
        if (ain->Text() == QLatin1String("1023"))
            ain->SetText(QStringLiteral("100"));
        ain->SetEnabled(true);
    } else {
        ain->SetText(QStringLiteral("1023"));
        ain->SetEnabled(false);
    }
    // Older firmware records adaptively only "not more often than the period"
    // while neither input is adaptive.
    if (f.FFirmwareNumber < 950) {
        // Both boxes are read, not just the one clicked, because the two inputs share
        // AnalogMethod. With Adapt1 off and Adapt2 on the list stays enabled.
        const bool any = f.Adapt1->Checked() || f.Adapt2->Checked();
        if (!any)
            f.AnalogMethod->SetItemIndex(1);
        // Enabling does not restore an earlier choice: the list stays on item 1 until another item
        // is picked.
        f.AnalogMethod->SetEnabled(any);
    }
}

// "1023" is the step that switches adaptive recording off.
void AinChange(TEdit* ain, TCheckBox* adapt)
{
    // The comparison is on the exact text, so typing 1023 passes through "102", which still counts
    // as adaptive. The last digit then unticks the box, and AdaptClick disables the edit; ticking
    // the box brings it back with 100.
    adapt->SetChecked(ain->Text() != QLatin1String("1023"));
}

// The spin edit is the source for the slider, the voltage label and the bar. A moved slider only
// writes the spin edit through SetSpin and leaves the rest to this method, so the four cannot
// drift apart.
void PorogChange(TSpinEdit* porog, TTrackBar* track, TLabel* volt, TProgressBar* bar, double voltsPerCount)
{
    const int value = porog->Value();
    // This runs the slider's handler, whose SetSpin finds the value equal and stops.
    track->SetPosition(value);
    volt->SetCaption(QString::fromStdString(Format("%.1f V", value * voltsPerCount)));
    bar->SetPosition(value);
}

// Writing only on a difference is what stops the loop between a spin edit and its slider, since
// each one's change handler writes to the other.
void SetSpin(TSpinEdit* spin, int value)
{
    if (spin->Value() != value)
        spin->SetValue(value);
}

// The same guard in the other direction, for the sliders of the voice page.
void SetTrack(TTrackBar* track, int value)
{
    if (track->Position() != value)
        track->SetPosition(value);
}

// Lets two edits mirror each other: the second handler finds equal texts and writes nothing, which
// also avoids rewriting the edit being typed in.
void CopyText(TEdit* from, TEdit* to)
{
    if (to->Text() != from->Text())
        to->SetText(from->Text());
}

// What the defaults of inputs 1-4 and 5-8 do alike before each page's own mode.
void ClearInputEvents(TGpsConfForm& f, int n)
{
    const std::array<TComboBox*, 8> state{f.InputBox1, f.InputBox2, f.InputBox3, f.InputBox4,
                                          f.InputBox5, f.InputBox6, f.InputBox7, f.InputBox8};
    const std::array<TEdit*, 8> number{f.TelNum1, f.TelNum2, f.TelNum3, f.TelNum4,
                                       f.TelNum5, f.TelNum6, f.TelNum7, f.TelNum8};
    // The voice flag, entry 2 of EventFlags, is not touched here; the callers clear it afterwards
    // through ResetVoiceFlagsAndAliases.
    state[size_t(n - 1)]->SetItemIndex(0);
    EventFlags(f, n)[0]->SetChecked(false);
    EventFlags(f, n)[1]->SetChecked(false);
    // For inputs 1 and 2 the change handler also empties the mirrored numbers TelNum11 and
    // TelNum21 on the voice page.
    number[size_t(n - 1)]->SetText(QString());
}

// Handles the four inputs starting at first, which is 1 or 5, matching the two pages. With first =
// 5 the aliases become "Input 5" to "Input 8".
void ResetVoiceFlagsAndAliases(TGpsConfForm& f, int first)
{
    const std::array<TEdit*, 8> alias{f.INALIAS1, f.INALIAS2, f.INALIAS3, f.INALIAS4,
                                      f.INALIAS5, f.INALIAS6, f.INALIAS7, f.INALIAS8};
    for (int n = first; n < first + 4; ++n)
        EventFlags(f, n)[2]->SetChecked(false);
    for (int n = first; n < first + 4; ++n)
        alias[size_t(n - 1)]->SetText(QStringLiteral("Input %1").arg(n));
}

} // namespace

// --- event flags --------------------------------------------------------------------------

void TGpsConfForm::GPRS1Click(TObject*) { FlagClick(*this, 1, GPRS1); }
void TGpsConfForm::GPRS2Click(TObject*) { FlagClick(*this, 2, GPRS2); }
void TGpsConfForm::GPRS3Click(TObject*) { FlagClick(*this, 3, GPRS3); }
void TGpsConfForm::GPRS4Click(TObject*) { FlagClick(*this, 4, GPRS4); }
// Inputs 5 and 6 react further than the others: if the simple mode was off, selecting it runs
// RadioButton5Click or RadioButton6Click, which ticks AnalogWrite1 or AnalogWrite2 and so turns
// the shared pin digital.
void TGpsConfForm::GPRS5Click(TObject*) { FlagClick(*this, 5, GPRS5); }
void TGpsConfForm::GPRS6Click(TObject*) { FlagClick(*this, 6, GPRS6); }
void TGpsConfForm::GPRS7Click(TObject*) { FlagClick(*this, 7, GPRS7); }
void TGpsConfForm::GPRS8Click(TObject*) { FlagClick(*this, 8, GPRS8); }
void TGpsConfForm::SMS1Click(TObject*) { FlagClick(*this, 1, SMS1); }
void TGpsConfForm::SMS2Click(TObject*) { FlagClick(*this, 2, SMS2); }
void TGpsConfForm::SMS3Click(TObject*) { FlagClick(*this, 3, SMS3); }
void TGpsConfForm::SMS4Click(TObject*) { FlagClick(*this, 4, SMS4); }
void TGpsConfForm::SMS5Click(TObject*) { FlagClick(*this, 5, SMS5); }
void TGpsConfForm::SMS6Click(TObject*) { FlagClick(*this, 6, SMS6); }
void TGpsConfForm::SMS7Click(TObject*) { FlagClick(*this, 7, SMS7); }
void TGpsConfForm::SMS8Click(TObject*) { FlagClick(*this, 8, SMS8); }
void TGpsConfForm::Golos1Click(TObject*) { FlagClick(*this, 1, Golos1); }
void TGpsConfForm::Golos2Click(TObject*) { FlagClick(*this, 2, Golos2); }
void TGpsConfForm::Golos3Click(TObject*) { FlagClick(*this, 3, Golos3); }
void TGpsConfForm::Golos4Click(TObject*) { FlagClick(*this, 4, Golos4); }
void TGpsConfForm::Golos5Click(TObject*) { FlagClick(*this, 5, Golos5); }
void TGpsConfForm::Golos6Click(TObject*) { FlagClick(*this, 6, Golos6); }
void TGpsConfForm::Golos7Click(TObject*) { FlagClick(*this, 7, Golos7); }
void TGpsConfForm::Golos8Click(TObject*) { FlagClick(*this, 8, Golos8); }

// --- modes --------------------------------------------------------------------------------

void TGpsConfForm::CheckBox1Click(TObject*) { CounterModeClick(*this, 1); }
// The event table also binds TempBox2 and FREQ2 here, so ShowMode has to look up which radio is on
// instead of assuming CheckBox2. Inputs 1 and 4 work alike.
void TGpsConfForm::CheckBox2Click(TObject*) { CounterModeClick(*this, 2); }
void TGpsConfForm::CheckBox4Click(TObject*) { CounterModeClick(*this, 4); }
void TGpsConfForm::CheckBox7Click(TObject*) { CounterModeClick(*this, 7); }
void TGpsConfForm::CheckBox8Click(TObject*) { CounterModeClick(*this, 8); }

void TGpsConfForm::CheckBox3Click(TObject*)
{
    ClearEventFlags(*this, 3);
    // RPMFILTERClick would select RadioButton3 if Can_input were still on. Here another mode has
    // already taken its place, so the filter goes off and the mode stays.
    RPMFILTER->SetChecked(false);
    ShowMode(*this, 3);
}

// Counter and frequency need the pin as a digital input.
void TGpsConfForm::CheckBox5Click(TObject*)
{
    ClearEventFlags(*this, 5);
    // FREQ5 shares this handler, so both radios are tested. Without the test, a call that finds
    // neither on would take the pin away from the analog-only mode.
    if (CheckBox5->Checked() || FREQ5->Checked())
        AnalogWrite1->SetChecked(true);
    // Read after the tick, because with firmware below 50 AnalogWriteClick puts the input back
    // into the analog-only mode, and the label must show that.
    ShowMode(*this, 5);
}

// Counterpart for input 6, whose pin belongs to analog input 2.
void TGpsConfForm::CheckBox6Click(TObject*)
{
    ClearEventFlags(*this, 6);
    if (CheckBox6->Checked() || FREQ6->Checked())
        AnalogWrite2->SetChecked(true);
    ShowMode(*this, 6);
}

// The simple mode allows events, so unlike the counter modes these handlers leave the flags alone.
void TGpsConfForm::RadioButton1Click(TObject*) { ShowMode(*this, 1); }
void TGpsConfForm::RadioButton2Click(TObject*) { ShowMode(*this, 2); }
void TGpsConfForm::RadioButton4Click(TObject*) { ShowMode(*this, 4); }
void TGpsConfForm::RadioButton7Click(TObject*) { ShowMode(*this, 7); }
void TGpsConfForm::RadioButton8Click(TObject*) { ShowMode(*this, 8); }

void TGpsConfForm::RadioButton3Click(TObject*)
{
    // The filter belongs to Can_input; leaving it ticked would have the filter and the mode of
    // input 3 disagree.
    if (RadioButton3->Checked())
        RPMFILTER->SetChecked(false);
    InMode3->SetCaption(RadioButton3->Caption());
}

void TGpsConfForm::RadioButton5Click(TObject*)
{
    // A call that finds the radio off must not tick AnalogWrite1, since that would undo a switch
    // to the analog-only mode.
    if (!RadioButton5->Checked())
        return;
    AnalogWrite1->SetChecked(true);
    InMode5->SetCaption(RadioButton5->Caption());
}

void TGpsConfForm::RadioButton6Click(TObject*)
{
    if (!RadioButton6->Checked())
        return;
    // Written before the tick, so that AnalogWriteClick can still replace the caption if it
    // changes the mode.
    InMode6->SetCaption(RadioButton6->Caption());
    AnalogWrite2->SetChecked(true);
}

void TGpsConfForm::AnalogWrite5Click(TObject*)
{
    if (AnalogWrite5->Checked()) {
        // Runs the analog branch of AnalogWriteClick, which restores the averaging and disables
        // the threshold. It finds this radio already on, so the two do not call each other
        // endlessly.
        AnalogWrite1->SetChecked(false);
        InMode5->SetCaption(AnalogWrite5->Caption());
    }
    ClearEventFlags(*this, 5);
}

void TGpsConfForm::AnalogWrite6Click(TObject*)
{
    if (AnalogWrite6->Checked()) {
        InMode6->SetCaption(AnalogWrite6->Caption());
        // For input 6 the same step also clears NOSMS, which depends on the digital use of analog
        // input 2.
        AnalogWrite2->SetChecked(false);
    }
    ClearEventFlags(*this, 6);
}

// Engine hours from CAN take input 3 through the CAN filter; the flags stay.
void TGpsConfForm::Can_inputClick(TObject*)
{
    // RPMFILTERClick then selects Can_input, which is already on, and the chain ends.
    RPMFILTER->SetChecked(true);
    InMode3->SetCaption(Can_input->Caption());
}

void TGpsConfForm::RPMFILTERClick(TObject*)
{
    // Unticking falls back to the simple mode only from Can_input; a counter or frequency mode
    // that caused the unticking is left in place.
    if (RPMFILTER->Checked())
        Can_input->SetChecked(true);
    else if (Can_input->Checked())
        RadioButton3->SetChecked(true);
}

void TGpsConfForm::NOSMSClick(TObject*)
{
    if (NOSMS->Checked()) {
        // Ticking the suppression forces the digital use it needs, which also moves input 6 from
        // the analog-only mode to the simple one. AnalogWriteClick covers the other direction by
        // clearing NOSMS.
        AnalogWrite2->SetChecked(true);
        NOSMSLEVEL->SetEnabled(true);
    } else {
        NOSMSLEVEL->SetEnabled(false);
    }
}

// --- analog inputs ------------------------------------------------------------------------

void TGpsConfForm::AnalogWrite1Click(TObject*) { AnalogWriteClick(*this, 1); }
void TGpsConfForm::AnalogWrite2Click(TObject*) { AnalogWriteClick(*this, 2); }
void TGpsConfForm::Adapt1Click(TObject*) { AdaptClick(*this, Adapt1, Ain1); }
void TGpsConfForm::Adapt2Click(TObject*) { AdaptClick(*this, Adapt2, Ain2); }
void TGpsConfForm::Ain1Change(TObject*) { AinChange(Ain1, Adapt1); }
void TGpsConfForm::Ain2Change(TObject*) { AinChange(Ain2, Adapt2); }

// Full scale of input 1 is about 10 V, of input 2 about 24 V.
void TGpsConfForm::Porog1Change(TObject*) { PorogChange(Porog1, TrackBar1, Porog1Volt, PorogAin1, 0.0098); }
void TGpsConfForm::Porog2Change(TObject*) { PorogChange(Porog2, TrackBar2, Porog2Volt, PorogAin2, 0.023451); }
// Dragging the slider changes the spin edit, and Porog1Change then refreshes the voltage and the
// bar.
void TGpsConfForm::TrackBar1Change(TObject*) { SetSpin(Porog1, TrackBar1->Position()); }
void TGpsConfForm::TrackBar2Change(TObject*) { SetSpin(Porog2, TrackBar2->Position()); }

// --- defaults -----------------------------------------------------------------------------

void TGpsConfForm::DigitDefaultClick(TObject*)
{
    for (int n = 1; n <= 4; ++n) {
        ClearInputEvents(*this, n);
        // For input 3 this also drops the CAN filter, through RadioButton3Click.
        SimpleMode(*this, n)->SetChecked(true);
    }
    ResetVoiceFlagsAndAliases(*this, 1);
    CounterTime->SetText(QStringLiteral("3600"));
    CounterTime34->SetText(QStringLiteral("0"));
}

void TGpsConfForm::Button9Click(TObject*)
{
    for (int n = 5; n <= 8; ++n) {
        ClearInputEvents(*this, n);
        // Inputs 5 and 6 default to the analog-only mode, not the simple one, which unticks
        // AnalogWrite1 and AnalogWrite2. The button therefore changes settings on the analog page
        // as well.
        if (n == 5)
            AnalogWrite5->SetChecked(true);
        else if (n == 6)
            AnalogWrite6->SetChecked(true);
        else
            SimpleMode(*this, n)->SetChecked(true);
    }
    ResetVoiceFlagsAndAliases(*this, 5);
    CounterTime56->SetText(QStringLiteral("0"));
    CounterTime78->SetText(QStringLiteral("0"));
}

void TGpsConfForm::AnalogDefaultClick(TObject*)
{
    // Unticking comes first because its handler may change the averaging; the fixed values below
    // then have the last word. It also puts inputs 5 and 6 into the analog-only mode and clears
    // NOSMS.
    AnalogWrite1->SetChecked(false);
    AnalogWrite2->SetChecked(false);
    // The text alone is enough: AinChange unticks the adaptive box, and AdaptClick then disables
    // the edit.
    Ain1->SetText(QStringLiteral("1023"));
    Ain2->SetText(QStringLiteral("1023"));
    // Set outright, because AnalogWriteClick restores 16 only from 1 and would leave a period of 8
    // as it is.
    Usr1->SetText(QStringLiteral("16"));
    Usr2->SetText(QStringLiteral("16"));
    // The defaults read 732 × 0.0098 = 7.2 V here and 257 × 0.023451 = 6.0 V for input 2, both
    // through PorogChange.
    SetSpin(Porog1, 732);
    SetSpin(Porog2, 257);
    // AdaptClick makes this choice only for firmware below 950, so it is repeated here for the
    // rest.
    AnalogMethod->SetItemIndex(1);
    AnalogTime->SetText(QStringLiteral("3600"));
}

// --- voice page ---------------------------------------------------------------------------

void TGpsConfForm::MicAmpChange(TObject*) { SetTrack(TrackBar3, MicAmp->Value()); }
// Together with MicAmpChange this forms a two-way link, kept finite by the guards in SetTrack and
// SetSpin.
void TGpsConfForm::TrackBar3Change(TObject*) { SetSpin(MicAmp, TrackBar3->Position()); }
void TGpsConfForm::DynAmpChange(TObject*) { SetTrack(TrackBar4, DynAmp->Value()); }
void TGpsConfForm::TrackBar4Change(TObject*) { SetSpin(DynAmp, TrackBar4->Position()); }

// The numbers whose calls the terminal answers are those of inputs 1 and 2.
void TGpsConfForm::TelNum11Change(TObject*)
{
    // Both pairs are copied whichever edit changed. This relies on the untouched pair being equal
    // already, so that its copy does nothing.
    CopyText(TelNum11, TelNum1);
    CopyText(TelNum21, TelNum2);
}

// The opposite direction, run by both TelNum1 and TelNum2; TelNum11Change then finds equal texts
// and stops.
void TGpsConfForm::TelNum1Change(TObject*)
{
    CopyText(TelNum1, TelNum11);
    CopyText(TelNum2, TelNum21);
}

// --- event tables -------------------------------------------------------------------------

constexpr TEventBinding Inputs14Rows[] = {
    {"Button45",     TEventKind::Click,  &TGpsConfForm::Button45Click},
    {"GPRS1",        TEventKind::Click,  &TGpsConfForm::GPRS1Click},
    {"GPRS2",        TEventKind::Click,  &TGpsConfForm::GPRS2Click},
    {"GPRS3",        TEventKind::Click,  &TGpsConfForm::GPRS3Click},
    {"GPRS4",        TEventKind::Click,  &TGpsConfForm::GPRS4Click},
    {"SMS1",         TEventKind::Click,  &TGpsConfForm::SMS1Click},
    {"SMS2",         TEventKind::Click,  &TGpsConfForm::SMS2Click},
    {"SMS3",         TEventKind::Click,  &TGpsConfForm::SMS3Click},
    {"SMS4",         TEventKind::Click,  &TGpsConfForm::SMS4Click},
    {"Golos1",       TEventKind::Click,  &TGpsConfForm::Golos1Click},
    {"Golos2",       TEventKind::Click,  &TGpsConfForm::Golos2Click},
    {"Golos3",       TEventKind::Click,  &TGpsConfForm::Golos3Click},
    {"Golos4",       TEventKind::Click,  &TGpsConfForm::Golos4Click},
    {"RadioButton1", TEventKind::Click,  &TGpsConfForm::RadioButton1Click},
    {"RadioButton2", TEventKind::Click,  &TGpsConfForm::RadioButton2Click},
    {"RadioButton3", TEventKind::Click,  &TGpsConfForm::RadioButton3Click},
    {"RadioButton4", TEventKind::Click,  &TGpsConfForm::RadioButton4Click},
    {"CheckBox1",    TEventKind::Click,  &TGpsConfForm::CheckBox1Click},
    {"TempBox1",     TEventKind::Click,  &TGpsConfForm::CheckBox1Click},
    {"FREQ1",        TEventKind::Click,  &TGpsConfForm::CheckBox1Click},
    {"CheckBox2",    TEventKind::Click,  &TGpsConfForm::CheckBox2Click},
    {"TempBox2",     TEventKind::Click,  &TGpsConfForm::CheckBox2Click},
    {"FREQ2",        TEventKind::Click,  &TGpsConfForm::CheckBox2Click},
    {"CheckBox3",    TEventKind::Click,  &TGpsConfForm::CheckBox3Click},
    {"TempBox3",     TEventKind::Click,  &TGpsConfForm::CheckBox3Click},
    {"FREQ3",        TEventKind::Click,  &TGpsConfForm::CheckBox3Click},
    {"Can_input",    TEventKind::Click,  &TGpsConfForm::Can_inputClick},
    {"CheckBox4",    TEventKind::Click,  &TGpsConfForm::CheckBox4Click},
    {"TempBox4",     TEventKind::Click,  &TGpsConfForm::CheckBox4Click},
    {"FREQ4",        TEventKind::Click,  &TGpsConfForm::CheckBox4Click},
    {"RPMFILTER",    TEventKind::Click,  &TGpsConfForm::RPMFILTERClick},
    {"TelNum1",      TEventKind::Change, &TGpsConfForm::TelNum1Change},
    {"TelNum2",      TEventKind::Change, &TGpsConfForm::TelNum1Change},
    {"DigitDefault", TEventKind::Click,  &TGpsConfForm::DigitDefaultClick},
};
// A const at namespace scope is local to its source file by default; extern is what lets other
// files refer to this table.
extern const TEventTable Inputs14Events = Inputs14Rows;

// Controls are named by strings, which the compiler does not check, so renaming one means editing
// its row too. CheckBox and FREQ radios share a handler per input, while AnalogWrite5 and
// AnalogWrite6 have their own.
constexpr TEventBinding Inputs58Rows[] = {
    {"Button46",     TEventKind::Click,  &TGpsConfForm::Button45Click},
    {"GPRS5",        TEventKind::Click,  &TGpsConfForm::GPRS5Click},
    {"GPRS6",        TEventKind::Click,  &TGpsConfForm::GPRS6Click},
    {"GPRS7",        TEventKind::Click,  &TGpsConfForm::GPRS7Click},
    {"GPRS8",        TEventKind::Click,  &TGpsConfForm::GPRS8Click},
    {"SMS5",         TEventKind::Click,  &TGpsConfForm::SMS5Click},
    {"SMS6",         TEventKind::Click,  &TGpsConfForm::SMS6Click},
    {"SMS7",         TEventKind::Click,  &TGpsConfForm::SMS7Click},
    {"SMS8",         TEventKind::Click,  &TGpsConfForm::SMS8Click},
    {"Golos5",       TEventKind::Click,  &TGpsConfForm::Golos5Click},
    {"Golos6",       TEventKind::Click,  &TGpsConfForm::Golos6Click},
    {"Golos7",       TEventKind::Click,  &TGpsConfForm::Golos7Click},
    {"Golos8",       TEventKind::Click,  &TGpsConfForm::Golos8Click},
    {"RadioButton5", TEventKind::Click,  &TGpsConfForm::RadioButton5Click},
    {"RadioButton6", TEventKind::Click,  &TGpsConfForm::RadioButton6Click},
    {"RadioButton7", TEventKind::Click,  &TGpsConfForm::RadioButton7Click},
    {"RadioButton8", TEventKind::Click,  &TGpsConfForm::RadioButton8Click},
    {"CheckBox5",    TEventKind::Click,  &TGpsConfForm::CheckBox5Click},
    {"FREQ5",        TEventKind::Click,  &TGpsConfForm::CheckBox5Click},
    {"AnalogWrite5", TEventKind::Click,  &TGpsConfForm::AnalogWrite5Click},
    {"CheckBox6",    TEventKind::Click,  &TGpsConfForm::CheckBox6Click},
    {"FREQ6",        TEventKind::Click,  &TGpsConfForm::CheckBox6Click},
    {"AnalogWrite6", TEventKind::Click,  &TGpsConfForm::AnalogWrite6Click},
    {"CheckBox7",    TEventKind::Click,  &TGpsConfForm::CheckBox7Click},
    {"FREQ7",        TEventKind::Click,  &TGpsConfForm::CheckBox7Click},
    {"CheckBox8",    TEventKind::Click,  &TGpsConfForm::CheckBox8Click},
    {"FREQ8",        TEventKind::Click,  &TGpsConfForm::CheckBox8Click},
    {"Button9",      TEventKind::Click,  &TGpsConfForm::Button9Click},
};
extern const TEventTable Inputs58Events = Inputs58Rows;

// The two-way links need both ends bound: Adapt with Ain, and Porog with TrackBar. Dropping one
// row would leave that side stale.
constexpr TEventBinding AnalogInputsRows[] = {
    {"Button47",      TEventKind::Click,  &TGpsConfForm::Button45Click},
    {"AnalogWrite1",  TEventKind::Click,  &TGpsConfForm::AnalogWrite1Click},
    {"AnalogWrite2",  TEventKind::Click,  &TGpsConfForm::AnalogWrite2Click},
    {"Adapt1",        TEventKind::Click,  &TGpsConfForm::Adapt1Click},
    {"Adapt2",        TEventKind::Click,  &TGpsConfForm::Adapt2Click},
    {"Ain1",          TEventKind::Change, &TGpsConfForm::Ain1Change},
    {"Ain2",          TEventKind::Change, &TGpsConfForm::Ain2Change},
    {"Porog1",        TEventKind::Change, &TGpsConfForm::Porog1Change},
    {"Porog2",        TEventKind::Change, &TGpsConfForm::Porog2Change},
    {"TrackBar1",     TEventKind::Change, &TGpsConfForm::TrackBar1Change},
    {"TrackBar2",     TEventKind::Change, &TGpsConfForm::TrackBar2Change},
    {"AnalogDefault", TEventKind::Click,  &TGpsConfForm::AnalogDefaultClick},
    {"NOSMS",         TEventKind::Click,  &TGpsConfForm::NOSMSClick},
};
extern const TEventTable AnalogInputsEvents = AnalogInputsRows;

constexpr TEventBinding RpmHighzInputRows[] = {
    {"Button80", TEventKind::Click, &TGpsConfForm::Button45Click},
};
extern const TEventTable RpmHighzInputEvents = RpmHighzInputRows;

// The mirrored numbers need these two TelNum rows and the TelNum1 and TelNum2 rows of
// Inputs14Rows; either half alone copies in one direction only.
constexpr TEventBinding VoiceRows[] = {
    {"MicAmp",    TEventKind::Change, &TGpsConfForm::MicAmpChange},
    {"TrackBar3", TEventKind::Change, &TGpsConfForm::TrackBar3Change},
    {"DynAmp",    TEventKind::Change, &TGpsConfForm::DynAmpChange},
    {"TrackBar4", TEventKind::Change, &TGpsConfForm::TrackBar4Change},
    {"TelNum11",  TEventKind::Change, &TGpsConfForm::TelNum11Change},
    {"TelNum21",  TEventKind::Change, &TGpsConfForm::TelNum11Change},
};
extern const TEventTable VoiceEvents = VoiceRows;
