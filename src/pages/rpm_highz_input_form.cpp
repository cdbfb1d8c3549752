// "Обороты и высокоомный вход": the high-impedance input (event 5) and the
// frequency input with its two speed thresholds (events 7 and 8). Their
// settings are eleven records, kept in two lists that the writer sends line by
// line.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

// Turns a tick into the 1 or 0 that the %d places of the EVENTFLAGS and FREQCONF formats print.
int Ticked(const TCheckBox* box)
{
    return box->Checked() ? 1 : 0;
}

// The controls of one event of the page.
struct TPageEvent {
    // PageEvent fills these members by position, so their order must match its initialiser lists.
    // The six boxes share one type, so swapping two would still compile and put a tick into the
    // wrong field of the record.
    TCheckBox *Plus, *Minus, *Gprs, *Sms, *Golos, *Point;
    TEdit *TelNum, *Alias;
};

// Picks the controls by event number, so that FlagsRecord and ResetEvent need no code per event.
// The pointers refer to the form's own controls and are only borrowed. Numbers other than 5, 6 and
// 7 get the controls of event 8, so callers must keep to 5 to 8.
TPageEvent PageEvent(TGpsConfForm& f, int n)
{
    switch (n) {
    case 5: return {f.EVENT_PLUS5, f.EVENT_MINUS5, f.SEND_GPRS5, f.SEND_SMS5, f.SEND_GOLOS5, f.WRITE_POINT5,
                    f.EVENT_TELNUM5, f.EVENT_ALIAS5};
    // Event 6 is looked up only by the reset in Button79Click; the composer writes no record for
    // it.
    case 6: return {f.EVENT_PLUS6, f.EVENT_MINUS6, f.SEND_GPRS6, f.SEND_SMS6, f.SEND_GOLOS6, f.WRITE_POINT6,
                    f.EVENT_TELNUM6, f.EVENT_ALIAS6};
    case 7: return {f.EVENT_PLUS7, f.EVENT_MINUS7, f.SEND_GPRS7, f.SEND_SMS7, f.SEND_GOLOS7, f.WRITE_POINT7,
                    f.EVENT_TELNUM7, f.EVENT_ALIAS7};
    default: return {f.EVENT_PLUS8, f.EVENT_MINUS8, f.SEND_GPRS8, f.SEND_SMS8, f.SEND_GOLOS8, f.WRITE_POINT8,
                     f.EVENT_TELNUM8, f.EVENT_ALIAS8};
    }
}

// Prints six ticks in the order of the format, then four fixed zeros. For example, event 7 with
// only Plus and Sms ticked gives "EVENTFLAGS7=1,0,0,1,0,0,0,0,0,0;".
QString FlagsRecord(TGpsConfForm& form, int n)
{
    const TPageEvent e = PageEvent(form, n);
    return FromAnsi(Format("EVENTFLAGS%d=%d,%d,%d,%d,%d,%d,0,0,0,0;", n, Ticked(e.Plus), Ticked(e.Minus),
                           Ticked(e.Gprs), Ticked(e.Sms), Ticked(e.Golos), Ticked(e.Point)));
}

// Phone numbers and names go in as typed; the key filters keep them short.
QString TextRecord(const char* key, int n, const TEdit& edit)
{
    // Only the key and number pass through Format; the typed text is appended afterwards, so a
    // percent sign in a name is not read as a conversion. Key "EVENTALIAS", number 7 and text
    // "RPM1" give "EVENTALIAS7=RPM1;".
    return FromAnsi(Format("%s%d=", key, n) + ToAnsi(edit.Text()) + ';');
}

// An event with nothing set: no condition, no action, no phone, its name.
void ResetEvent(TGpsConfForm& form, int n, const char* alias)
{
    const TPageEvent e = PageEvent(form, n);
    e.Plus->SetChecked(false);
    e.Minus->SetChecked(false);
    e.TelNum->SetText(QString());
    // QLatin1String takes one byte per character, so the names passed in must stay within Latin-1.
    e.Alias->SetText(QLatin1String(alias));
    for (TCheckBox* box : {e.Gprs, e.Sms, e.Golos, e.Point})
        box->SetChecked(false);
}

// The line clicked in either list, or an empty text when none is selected.
QString ClickedLine(TObject* sender)
{
    // The cast gives null for a null sender or one that is not a list box, and both then end in
    // the empty text below.
    auto* list = qobject_cast<TListBox*>(sender);
    if (!list || list->ItemIndex() < 0)
        return QString();
    return list->Items()[list->ItemIndex()];
}

} // namespace

// Rebuilds both lists from the current state of the controls instead of patching single lines. It
// ignores its sender, which lets one handler serve all the page's inputs and lets Button79Click
// pass nullptr. The result is four lines in ListBoxVO and seven in ListBoxRPM.
void TGpsConfForm::EVENT_PLUS7Click(TObject*)
{
    // The lines below are only ever added, so without clearing first each click or keystroke would
    // append another full set of records.
    ListBoxVO->Items().Clear();
    ListBoxRPM->Items().Clear();

    // The calls alternate between the lists, but within each list the order is flags, phone
    // numbers, names and finally the input's own configuration record.
    ListBoxVO->Items().Add(FlagsRecord(*this, 5));
    ListBoxRPM->Items().Add(FlagsRecord(*this, 7));
    ListBoxRPM->Items().Add(FlagsRecord(*this, 8));
    ListBoxVO->Items().Add(TextRecord("EVENTTELNUM", 5, *EVENT_TELNUM5));
    ListBoxRPM->Items().Add(TextRecord("EVENTTELNUM", 7, *EVENT_TELNUM7));
    ListBoxRPM->Items().Add(TextRecord("EVENTTELNUM", 8, *EVENT_TELNUM8));
    ListBoxVO->Items().Add(TextRecord("EVENTALIAS", 5, *EVENT_ALIAS5));
    ListBoxRPM->Items().Add(TextRecord("EVENTALIAS", 7, *EVENT_ALIAS7));
    ListBoxRPM->Items().Add(TextRecord("EVENTALIAS", 8, *EVENT_ALIAS8));

    // The second arguments of the field readers equal the values Button79Click sets. With those
    // values and no output ticked the line reads "FREQCONF=0,1,1,100,500,0,0,1000,0,0;". %g prints
    // the coefficient without trailing zeros, so 1.0 appears as 1.
    ListBoxRPM->Items().Add(FromAnsi(Format(
        "FREQCONF=%d,%d,%g,%d,%d,%d,%d,%d,%d,%d;", IntField(FreqPeriod->Text(), 0), IntField(FreqUsr->Text(), 1),
        double(ScanFloatField(Coeff->Text(), 1.0f)), IntField(AdaptivePorog->Text(), 100),
        IntField(FreqPorog1->Text(), 500), Ticked(Out1Porog1), Ticked(Out2Porog1), IntField(FreqPorog2->Text(), 1000),
        Ticked(Out1Porog2), Ticked(Out2Porog2))));

    // A is the remaining case: it is also used when none of the three buttons is checked. With a
    // period of 0 that gives "VOCONF=A,0;".
    const char mode = VOF->Checked() ? 'F' : VOC->Checked() ? 'C' : 'A';
    ListBoxVO->Items().Add(FromAnsi(Format("VOCONF=%c,%d;", mode, IntField(VOPERIOD->Text(), 0))));

    // This chain tests VOC first while the record above tests VOF first, so caption and record
    // agree as long as the two are not both checked.
    InModeVO->SetCaption(VOC->Checked() ? VOC->Caption() : VOF->Checked() ? VOF->Caption() : VOA->Caption());
}

// "Настройки по умолчанию": events 5 to 8 with nothing set, the frequency
// input's recommended values.
void TGpsConfForm::Button79Click(TObject*)
{
    ResetEvent(*this, 5, "VO");
    VOA->SetChecked(true);
    VOPERIOD->SetText(QStringLiteral("0"));
    ResetEvent(*this, 6, "Reserved");
    ResetEvent(*this, 7, "RPM1");
    for (TCheckBox* box : {Out1Porog1, Out2Porog1, Out1Porog2, Out2Porog2})
        box->SetChecked(false);
    ResetEvent(*this, 8, "RPM2");
    FreqPorog1->SetText(QStringLiteral("500"));
    FreqPorog2->SetText(QStringLiteral("1000"));
    AdaptivePorog->SetText(QStringLiteral("100"));
    Coeff->SetText(QStringLiteral("1"));
    FreqUsr->SetText(QStringLiteral("1"));
    FreqPeriod->SetText(QStringLiteral("0"));
    // Runs after the last setter, so the lists hold the complete set of defaults whether or not
    // the setters themselves raise events.
    EVENT_PLUS7Click(nullptr);
}

// Bound to both lists; the sender decides which one is read, and both show their line in the same
// VOCOMMAND field.
void TGpsConfForm::ListBoxVOClick(TObject* sender)
{
    VOCOMMAND->SetText(ClickedLine(sender));
}

// The click handler must run first, because the clipboard text is taken from VOCOMMAND and not
// from the list. With no line selected, the field is emptied and that empty text is what gets
// copied.
void TGpsConfForm::ListBoxRPMDblClick(TObject* sender)
{
    ListBoxVOClick(sender);
    Clipboard()->SetAsText(VOCOMMAND->Text());
}

void TGpsConfForm::Label611Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Обороты и высокоомный вход"));
}

// Ticks and mode buttons recompose on Click, text fields on Change. A control added to a record
// needs its row here too, or the lists keep its old value until another input changes. Event 6 has
// no rows since its controls feed no record. Each list appears twice, once for Click and once for
// DblClick.
constexpr TEventBinding RpmHighzComposerRows[] = {
    {"EVENT_PLUS5",   TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_MINUS5",  TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_GPRS5",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_SMS5",     TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_GOLOS5",   TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"WRITE_POINT5",  TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"VOA",           TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"VOC",           TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"VOF",           TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_PLUS7",   TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_MINUS7",  TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_GPRS7",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_SMS7",     TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_GOLOS7",   TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"WRITE_POINT7",  TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_PLUS8",   TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_MINUS8",  TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_GPRS8",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_SMS8",     TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"SEND_GOLOS8",   TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"WRITE_POINT8",  TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"Out1Porog1",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"Out2Porog1",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"Out1Porog2",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"Out2Porog2",    TEventKind::Click,    &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_TELNUM5", TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_TELNUM7", TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_TELNUM8", TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_ALIAS5",  TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_ALIAS7",  TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"EVENT_ALIAS8",  TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"VOPERIOD",      TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"FreqPorog1",    TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"FreqPorog2",    TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"Coeff",         TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"AdaptivePorog", TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"FreqUsr",       TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"FreqPeriod",    TEventKind::Change,   &TGpsConfForm::EVENT_PLUS7Click},
    {"Button79",      TEventKind::Click,    &TGpsConfForm::Button79Click},
    {"ListBoxVO",     TEventKind::Click,    &TGpsConfForm::ListBoxVOClick},
    {"ListBoxRPM",    TEventKind::Click,    &TGpsConfForm::ListBoxVOClick},
    {"ListBoxVO",     TEventKind::DblClick, &TGpsConfForm::ListBoxRPMDblClick},
    {"ListBoxRPM",    TEventKind::DblClick, &TGpsConfForm::ListBoxRPMDblClick},
};
// A const at namespace scope is local to its file unless declared extern, so the keyword lets
// other files link to this table.
extern const TEventTable RpmHighzComposerEvents = RpmHighzComposerRows;

// The panels and labels "RPM" and "ВысОМ" of the inputs-and-outputs check
// lead to the page.
constexpr TEventBinding CheckIoRpmLinkRows[] = {
    {"Panel250", TEventKind::Click, &TGpsConfForm::Label611Click},
    {"Label611", TEventKind::Click, &TGpsConfForm::Label611Click},
    {"Panel251", TEventKind::Click, &TGpsConfForm::Label611Click},
    {"Panel253", TEventKind::Click, &TGpsConfForm::Label611Click},
    {"Label617", TEventKind::Click, &TGpsConfForm::Label611Click},
    {"inVO",     TEventKind::Click, &TGpsConfForm::Label611Click},
    {"ImageVOz", TEventKind::Click, &TGpsConfForm::Label611Click},
};
extern const TEventTable CheckIoRpmLinkEvents = CheckIoRpmLinkRows;
