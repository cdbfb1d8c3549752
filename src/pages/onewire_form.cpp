// 1-Wire pages and the Modbus temperature sensors 5-8: the reading of one
// identifier from the terminal's 1-Wire line, the chains that make keys and
// sensors be filled in order, the exclusions between keys, sensors and the
// one-sensor mode, the key mode, the mirrored period and the clear buttons.
// A box ticked or unticked from code runs its own handler, which carries the
// chain on to its end.
#include "core/frame/gpsconfform.h"
#include "core/link/exchangeloop.h"
#include "pages/bindings_form.h"

#include <cstring>

namespace {

// The answer to "G1WIRE$": "1WIRE=", the eight raw ROM bytes, ":", a four-byte
// status and ";".
constexpr uint32_t OneWireAnswerBytes = 20;
// Passed to the exchange as its number of attempts, together with the pause below that follows a
// short answer.
constexpr int OneWireAttempts = 10;
constexpr int OneWirePauseMs = 100;

// Builds the control's name by putting n in place of %1, so ("temper%1ch", 3) finds temper3ch.
// Callers use the result without a null check, so the form must hold a check box for each number
// they pass.
TCheckBox* Box(TGpsConfForm& f, const char* format, int n)
{
    return f.FindControl<TCheckBox>(QString::fromLatin1(format).arg(n));
}

void Enable(TGpsConfForm& f, const QString& name, bool on)
{
    // A name the form does not hold as a widget is skipped, unlike in Box, whose callers need the
    // control to exist.
    if (auto* w = f.FindControl<QWidget>(name))
        w->setEnabled(on);
}

void Enable(TGpsConfForm& f, const char* format, int n, bool on)
{
    Enable(f, QString::fromLatin1(format).arg(n), on);
}

// Unticks and disables the box after the last ticked one; its own handler
// unticks the rest of the chain.
void CloseChainAfter(TCheckBox* next)
{
    // With sensors 1 to 4 ticked, unticking 1 brings box 2 here; its handler then does the same to
    // box 3, and that one to box 4. The chain stays without gaps because a box is enabled only
    // while the one before it is ticked.
    next->SetChecked(false);
    next->SetEnabled(false);
}

// Keys and temperature sensors share the line unless the terminal has the
// wide 1-Wire functions.
bool LineShared(TGpsConfForm& f)
{
    // The panel's visibility is itself the flag, so hiding or showing it changes which boxes
    // exclude each other at their next click.
    return !f.Panel1WireMic->Visible();
}

// Runs for a user's click, for a change made from code and for the form reset, so it works from
// the box's present state. Ticking n clears what excludes it and opens box n + 1; unticking n
// closes everything after it.
void TemperatureClick(TGpsConfForm& f, int n)
{
    TCheckBox* box = Box(f, "temper%1ch", n);
    const bool on = box->Checked();
    if (on) {
        // The exclusions come first: the one-sensor box takes the period with it
        // when it goes, and sensor 1 must keep it.
        if (n == 1) {
            f.OnlyTemp->SetChecked(false);
            // Keys give way only on a shared line. Unticking key 1 is enough to clear keys 2 to 4
            // through their own handler.
            if (LineShared(f)) {
                Box(f, "iButton%1ch", 1)->SetChecked(false);
                f.iButtonCheck->SetChecked(false);
            }
        } else if (n >= 5) {
            // Sensors 5 to 8 come either from 1-Wire or from Modbus. The Modbus handler unticks
            // the 1-Wire box only when its own box is ticked, so the two handlers do not call each
            // other endlessly.
            Box(f, "CheckBoxMB%1", n)->SetChecked(false);
        }
        if (n < 8)
            Box(f, "temper%1ch", n + 1)->SetEnabled(true);
    } else if (n < 8) {
        CloseChainAfter(Box(f, "temper%1ch", n + 1));
    }
    // The identifier field and its read button follow the sensor's own box, whichever way the box
    // was changed.
    Enable(f, "temper%1id", n, on);
    Enable(f, "temper%1read", n, on);
    // Sensor 1 stands for the whole chain here, since no later sensor can stay ticked without it.
    // This comes after the exclusions, because unticking the one-sensor box has just disabled the
    // period.
    if (n == 1)
        f.TEMPERPERIOD->SetEnabled(on);
}

void ModbusTemperatureClick(TGpsConfForm& f, int n)
{
    // Serves sensors 5 to 8 only. Ticking 6 unticks 1-Wire sensor 6, whose handler also closes 7
    // and 8 of the 1-Wire chain; the Modbus boxes themselves form no chain.
    const bool on = Box(f, "CheckBoxMB%1", n)->Checked();
    Enable(f, "AddressMB%1", n, on);
    Enable(f, "RegisterMB%1", n, on);
    Enable(f, "CoefficientMB%1", n, on);
    if (on)
        Box(f, "temper%1ch", n)->SetChecked(false);
    // The command lists are numbered from 1, so sensor 5 uses MODBUSCOMMANDS1 and sensor 8 uses
    // MODBUSCOMMANDS4. A Qt widget counts as enabled only if its parents are too, so a disabled
    // group keeps the list disabled even with the box ticked. The address field must be set first,
    // as its state is read here.
    Enable(f, "MODBUSCOMMANDS%1", n - 4, f.FindControl<QWidget>(QStringLiteral("AddressMB%1").arg(n))->isEnabled());
}

void CopyPeriod(TLabeledEdit* from, TLabeledEdit* to)
{
    // The comparison ends the mirroring: 30 typed into one field is copied to the other, whose own
    // Change handler finds equal texts and stops.
    if (to->Text() != from->Text())
        to->SetText(from->Text());
}

void SetIdText(TGpsConfForm& f, const QString& target, const QString& text)
{
    // Identifier fields may be of either edit class, so both are tried; a name that matches
    // neither changes nothing.
    QObject* edit = f.FindControl(target);
    if (auto* plain = qobject_cast<TEdit*>(edit))
        plain->SetText(text);
    else if (auto* labelled = qobject_cast<TLabeledEdit*>(edit))
        labelled->SetText(text);
}

// The six serial-number bytes of the ROM code (the family code and the CRC
// are not shown), as the terminal sent them.
QString SerialNumberText(const std::string& answer)
{
    std::string text;
    // Bytes 0 to 5 are the prefix, 6 the family code, 7 to 12 the serial number and 13 the CRC.
    // The cast to unsigned char prevents sign extension: byte A5 must give "a5", not "ffffffa5".
    // The result has 12 digits, and the answer must hold at least 13 bytes.
    for (size_t i = 7; i < 13; ++i)
        text += Format("%02x", static_cast<unsigned>(static_cast<unsigned char>(answer[i])));
    return QString::fromLatin1(text.c_str());
}

} // namespace

// --- reading one identifier -------------------------------------------------------------------

void TGpsConfForm::ReadOneWireId(const QString& target)
{
    // A failed open returns before anything is sent, and CloseDevice is not called for it.
    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Ошибка при открытии порта USB", "Error opening USB port");
        return;
    }
    FormatCommand(FCommand, "%s", "G1WIRE$");
    TExchangePolicy policy;
    policy.Attempts = OneWireAttempts;
    policy.SingleRead = true;
    policy.Maximum = OneWireAnswerBytes;
    policy.PauseAfterShortMs = OneWirePauseMs;
    // The length is checked first, so the prefix is compared only on a full answer. A wrong length
    // is Short and a full answer with another prefix is Final; the verdict later picks the message
    // for the log.
    policy.Judge = [](const char* answer, int count) {
        if (count != int(OneWireAnswerBytes))
            return TAttemptVerdict::Short;
        return std::memcmp(answer, "1WIRE=", 6) == 0 ? TAttemptVerdict::Accepted : TAttemptVerdict::Final;
    };
    const TExchangeResult r = RunExchange(ExchangeLink(), FCommand, policy);
    FTransferCount = static_cast<int32_t>(r.Count);
    // Bytes 15 to 18 hold the status. Any status other than "true" puts "NC" into the field,
    // replacing the identifier that stood there. An accepted answer has 20 bytes, so these
    // positions exist.
    if (r.Accepted)
        SetIdText(*this, target, r.Answer.compare(15, 4, "true") == 0 ? SerialNumberText(r.Answer) : QStringLiteral("NC"));
    else if (r.Last == TAttemptVerdict::Final)
        LogBilingual("Ошибка считывания ID iButton", "Error reading iButton ID");
    else
        LogBilingual("Ошибка отправки данных устройству", "Error sending data to the device");
    // Reached after every outcome of the exchange, so an opened device is closed on failure as
    // well.
    CloseDevice(FCurrentDevice);
}

// Each read button passes the name of the edit that receives its identifier; the request sent to
// the terminal is the same for all of them.
void TGpsConfForm::iButton1readClick(TObject*) { ReadOneWireId(QStringLiteral("IBUTTID1")); }
void TGpsConfForm::iButton2readClick(TObject*) { ReadOneWireId(QStringLiteral("IBUTTID2")); }
void TGpsConfForm::iButton3readClick(TObject*) { ReadOneWireId(QStringLiteral("IBUTTID3")); }
void TGpsConfForm::iButton4readClick(TObject*) { ReadOneWireId(QStringLiteral("IBUTTID4")); }
void TGpsConfForm::temper1readClick(TObject*) { ReadOneWireId(QStringLiteral("temper1id")); }
void TGpsConfForm::temper2readClick(TObject*) { ReadOneWireId(QStringLiteral("temper2id")); }
void TGpsConfForm::temper3readClick(TObject*) { ReadOneWireId(QStringLiteral("temper3id")); }
void TGpsConfForm::temper4readClick(TObject*) { ReadOneWireId(QStringLiteral("temper4id")); }
void TGpsConfForm::temper5readClick(TObject*) { ReadOneWireId(QStringLiteral("temper5id")); }
void TGpsConfForm::temper6readClick(TObject*) { ReadOneWireId(QStringLiteral("temper6id")); }
void TGpsConfForm::temper7readClick(TObject*) { ReadOneWireId(QStringLiteral("temper7id")); }
void TGpsConfForm::temper8readClick(TObject*) { ReadOneWireId(QStringLiteral("temper8id")); }

// --- keys ---------------------------------------------------------------------------------------

// Walks the whole chain whichever box was clicked.
void TGpsConfForm::iButton1chClick(TObject*)
{
    // Key 1 is handled apart from the loop because only it affects the other modes. Unticking
    // iButtonCheck runs a handler that returns at once, so nothing comes back to this box.
    if (Box(*this, "iButton%1ch", 1)->Checked()) {
        Box(*this, "iButton%1ch", 2)->SetEnabled(true);
        iButtonCheck->SetChecked(false);
        if (LineShared(*this)) {
            OnlyTemp->SetChecked(false);
            Box(*this, "temper%1ch", 1)->SetChecked(false);
        }
    } else {
        CloseChainAfter(Box(*this, "iButton%1ch", 2));
    }
    // Closing a box here runs this same method again, nested. That is harmless because each pass
    // reads the boxes afresh: with keys 1 to 4 ticked, unticking 2 closes 3, the nested run closes
    // 4, and the outer loop then finds both off.
    for (int n = 1; n <= 4; ++n) {
        const bool on = Box(*this, "iButton%1ch", n)->Checked();
        if (n >= 2 && n < 4) {
            if (on)
                Box(*this, "iButton%1ch", n + 1)->SetEnabled(true);
            else
                CloseChainAfter(Box(*this, "iButton%1ch", n + 1));
        }
        Enable(*this, "IBUTTID%1", n, on);
        Enable(*this, "iButton%1read", n, on);
    }
}

void TGpsConfForm::iButtonCheckClick(TObject*)
{
    // Only ticking excludes the other modes. Other handlers untick this box from code, and that
    // must not clear the keys or sensors they have just enabled.
    if (!iButtonCheck->Checked())
        return;
    Box(*this, "iButton%1ch", 1)->SetChecked(false);
    if (LineShared(*this)) {
        Box(*this, "temper%1ch", 1)->SetChecked(false);
        OnlyTemp->SetChecked(false);
    }
}

void TGpsConfForm::ButtonSwitchingClick(TObject*)
{
    const bool indicated = ButtonSwitching->Checked() || ButtonCARD->Checked();
    Label314->SetEnabled(indicated);
    CHIBUTTOUT1->SetEnabled(indicated);
    CHIBUTTOUT2->SetEnabled(indicated);
    // Firmware up to 1040 gives no output pulses for a card held in the reader.
    if (!ButtonCARD->Checked() || FFirmwareNumber <= 1040) {
        // On firmware 1040 or lower the card mode disables both output boxes. From 1041 on it
        // leaves them as they were, and either of the other modes enables them.
        IBUTTOUT1->SetEnabled(!ButtonCARD->Checked());
        IBUTTOUT2->SetEnabled(!ButtonCARD->Checked());
    }
}

// Bound to Button22 on the keys page, not to the control named Clear1Wire. Unticking key 1 clears
// the chain, while the identifier texts stay in their fields.
void TGpsConfForm::Clear1WireClick(TObject*)
{
    iButtonCheck->SetChecked(false);
    Box(*this, "iButton%1ch", 1)->SetChecked(false);
    IBUTTOUT1->SetChecked(false);
    IBUTTOUT2->SetChecked(false);
}

// --- temperature sensors ----------------------------------------------------------------------

void TGpsConfForm::temper1chClick(TObject*) { TemperatureClick(*this, 1); }
void TGpsConfForm::temper2chClick(TObject*) { TemperatureClick(*this, 2); }
void TGpsConfForm::temper3chClick(TObject*) { TemperatureClick(*this, 3); }
void TGpsConfForm::temper4chClick(TObject*) { TemperatureClick(*this, 4); }
void TGpsConfForm::temper5chClick(TObject*) { TemperatureClick(*this, 5); }
void TGpsConfForm::temper6chClick(TObject*) { TemperatureClick(*this, 6); }
void TGpsConfForm::temper7chClick(TObject*) { TemperatureClick(*this, 7); }
void TGpsConfForm::temper8chClick(TObject*) { TemperatureClick(*this, 8); }

// One sensor on the line needs no address: the chain goes, the period stays.
void TGpsConfForm::OnlyTempClick(TObject*)
{
    if (!OnlyTemp->Checked()) {
        TEMPERPERIOD->SetEnabled(false);
        return;
    }
    if (LineShared(*this)) {
        Box(*this, "iButton%1ch", 1)->SetChecked(false);
        iButtonCheck->SetChecked(false);
    }
    // Must come before the period is enabled below, because unticking sensor 1 runs a handler that
    // disables it.
    Box(*this, "temper%1ch", 1)->SetChecked(false);
    auto* group = FindControl<QWidget>(QStringLiteral("GroupThermo1"));
    group->setEnabled(true);
    group->setVisible(true);
    TEMPERPERIOD->SetEnabled(true);
}

void TGpsConfForm::CheckBoxMB5Click(TObject*) { ModbusTemperatureClick(*this, 5); }
void TGpsConfForm::CheckBoxMB6Click(TObject*) { ModbusTemperatureClick(*this, 6); }
void TGpsConfForm::CheckBoxMB7Click(TObject*) { ModbusTemperatureClick(*this, 7); }
void TGpsConfForm::CheckBoxMB8Click(TObject*) { ModbusTemperatureClick(*this, 8); }

void TGpsConfForm::TEMPERPERIODChange(TObject*) { CopyPeriod(TEMPERPERIOD, TEMPERPERIOD1); }
void TGpsConfForm::TEMPERPERIOD1Change(TObject*) { CopyPeriod(TEMPERPERIOD1, TEMPERPERIOD); }

void TGpsConfForm::Clear1Wire_Click(TObject*)
{
    OnlyTemp->SetChecked(false);
    Box(*this, "temper%1ch", 1)->SetChecked(false);
    TEMPERPERIOD->SetText(QStringLiteral("0"));
    // Sets the mirrored field without relying on the Change handler; if that has already run, the
    // texts are equal and nothing happens.
    CopyPeriod(TEMPERPERIOD, TEMPERPERIOD1);
}

// --- event tables -----------------------------------------------------------------------------

constexpr TEventBinding OneWireKeysRows[] = {
    {"iButton1ch",      TEventKind::Click, &TGpsConfForm::iButton1chClick},
    {"iButton2ch",      TEventKind::Click, &TGpsConfForm::iButton1chClick},
    {"iButton3ch",      TEventKind::Click, &TGpsConfForm::iButton1chClick},
    {"iButton4ch",      TEventKind::Click, &TGpsConfForm::iButton1chClick},
    {"iButton1read",    TEventKind::Click, &TGpsConfForm::iButton1readClick},
    {"iButton2read",    TEventKind::Click, &TGpsConfForm::iButton2readClick},
    {"iButton3read",    TEventKind::Click, &TGpsConfForm::iButton3readClick},
    {"iButton4read",    TEventKind::Click, &TGpsConfForm::iButton4readClick},
    {"iButtonCheck",    TEventKind::Click, &TGpsConfForm::iButtonCheckClick},
    {"ButtonConstant",  TEventKind::Click, &TGpsConfForm::ButtonSwitchingClick},
    {"ButtonSwitching", TEventKind::Click, &TGpsConfForm::ButtonSwitchingClick},
    {"ButtonCARD",      TEventKind::Click, &TGpsConfForm::ButtonSwitchingClick},
    {"Button22",        TEventKind::Click, &TGpsConfForm::Clear1WireClick},
};
// All four key boxes share one handler, and so do the three mode buttons, since those methods read
// the state of the whole group.
extern const TEventTable OneWireKeysEvents = OneWireKeysRows;

constexpr TEventBinding OneWireTemperatureRows[] = {
    {"OnlyTemp",     TEventKind::Click,  &TGpsConfForm::OnlyTempClick},
    {"temper1ch",    TEventKind::Click,  &TGpsConfForm::temper1chClick},
    {"temper2ch",    TEventKind::Click,  &TGpsConfForm::temper2chClick},
    {"temper3ch",    TEventKind::Click,  &TGpsConfForm::temper3chClick},
    {"temper4ch",    TEventKind::Click,  &TGpsConfForm::temper4chClick},
    {"temper5ch",    TEventKind::Click,  &TGpsConfForm::temper5chClick},
    {"temper6ch",    TEventKind::Click,  &TGpsConfForm::temper6chClick},
    {"temper7ch",    TEventKind::Click,  &TGpsConfForm::temper7chClick},
    {"temper8ch",    TEventKind::Click,  &TGpsConfForm::temper8chClick},
    {"temper1read",  TEventKind::Click,  &TGpsConfForm::temper1readClick},
    {"temper2read",  TEventKind::Click,  &TGpsConfForm::temper2readClick},
    {"temper3read",  TEventKind::Click,  &TGpsConfForm::temper3readClick},
    {"temper4read",  TEventKind::Click,  &TGpsConfForm::temper4readClick},
    {"temper5read",  TEventKind::Click,  &TGpsConfForm::temper5readClick},
    {"temper6read",  TEventKind::Click,  &TGpsConfForm::temper6readClick},
    {"temper7read",  TEventKind::Click,  &TGpsConfForm::temper7readClick},
    {"temper8read",  TEventKind::Click,  &TGpsConfForm::temper8readClick},
    {"TEMPERPERIOD", TEventKind::Change, &TGpsConfForm::TEMPERPERIODChange},
    {"Clear1Wire",   TEventKind::Click,  &TGpsConfForm::Clear1Wire_Click},
};
// Holds only one direction of the period mirror; the other, from TEMPERPERIOD1, is bound in the
// Modbus table below, so mirroring both ways needs both tables.
extern const TEventTable OneWireTemperatureEvents = OneWireTemperatureRows;

// The group "Датчики температуры MODBUS" of the page "RS485 - MODBUS".
constexpr TEventBinding ModbusTemperatureRows[] = {
    {"CheckBoxMB5",     TEventKind::Click,  &TGpsConfForm::CheckBoxMB5Click},
    {"CheckBoxMB6",     TEventKind::Click,  &TGpsConfForm::CheckBoxMB6Click},
    {"CheckBoxMB7",     TEventKind::Click,  &TGpsConfForm::CheckBoxMB7Click},
    {"CheckBoxMB8",     TEventKind::Click,  &TGpsConfForm::CheckBoxMB8Click},
    {"TEMPERPERIOD1",   TEventKind::Change, &TGpsConfForm::TEMPERPERIOD1Change},
    {"MODBUSSENPERIOD", TEventKind::Change, &TGpsConfForm::TEMPERPERIOD1Change},
};
extern const TEventTable ModbusTemperatureEvents = ModbusTemperatureRows;
