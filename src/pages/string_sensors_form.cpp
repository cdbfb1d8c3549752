// "MODBUS STRUNA+" and "RS232 ИГЛА": the records of the string sensors on the
// Modbus and the RS-232 port, a period (and for RS-232 the passive switch),
// then sixteen sensors of an address typed in hexadecimal and a channel mask.
#include "config/configrecord.h"
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/composer_form.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

// Appends the sixteen ":address,mask" pairs (pairFormat) and the ";" to
// record, then shows it in preview. An address that does not read is 0.
void ShowSensorRecord(const TGpsConfForm& form, std::string record, const char* addressPrefix,
                      const char* maskPrefix, const char* pairFormat, TEdit& preview)
{
    // The sensor number is both the suffix of the control names and the place in the record, so
    // sensor 0 comes first and sensor 15 last.
    for (int n = 0; n < 16; ++n) {
        // Both controls of a sensor must exist. If one is missing the function leaves before the
        // preview is touched; the half-built text is lost with it, because record is a copy of its
        // own.
        const TEdit* address = Numbered<TEdit>(form, addressPrefix, n);
        const TCheckListBox* channels = Numbered<TCheckListBox>(form, maskPrefix, n);
        if (!address || !channels)
            return;   // the columns are not made yet
        // The address is read as hexadecimal and printed as hexadecimal again, so a typed 50 is
        // the number 80 and goes out as 50. pairFormat must take exactly these two values, address
        // first, and brings its own leading colon.
        record += Format(pairFormat, HexField(address->Text(), 0), CheckedMask(*channels));
    }
    record += ';';
    preview.SetText(FromAnsi(record));
}

// Clears the channel list of sensor n only, so callers loop over the sixteen. The form is const,
// but the list found through it can still be changed. A list that does not exist is passed over.
void UntickAll(const TGpsConfForm& form, const char* maskPrefix, int n)
{
    if (auto* channels = Numbered<TCheckListBox>(form, maskPrefix, n))
        SetCheckedMask(*channels, 0);
}

}   // namespace

// STRUNACONF=p:a0,m0: ... :a15,m15;
void TGpsConfForm::STRUNAA0Change(TObject*)
{
    // Composer for the Modbus record, run by every period, address and channel event of its table
    // and called directly by Button82Click. It rebuilds the whole record from the controls each
    // time and ignores the sender, so a null one is fine. The prefix has no comma at its end
    // because each pair starts with a colon: period 10 with a first sensor of address 50 and mask
    // 3 begins STRUNACONF=10:50,3.
    ShowSensorRecord(*this, Format("STRUNACONF=%d", IntField(STRUNAP->Text(), 0)), "STRUNAA", "STRUNAF", ":%X,%X",
                     *STRUNACONF);
}

// Works on the record in the preview, not on the fields; the two can differ after ApplyStrunaConf
// was given a record with missing fields.
void TGpsConfForm::Button85Click(TObject*)
{
    DecodePreview(*this, *STRUNACONF);
}

// Takes the same preview as Button85Click, so the text is the one on show at the time of the
// click.
void TGpsConfForm::Button86Click(TObject*)
{
    CopyPreview(*STRUNACONF);
}

// Resets the Modbus page: period 0, no channels ticked and address 50 for all sixteen sensors. The
// preview ends as STRUNACONF=0 followed by sixteen times :50,0 and the semicolon.
void TGpsConfForm::Button82Click(TObject*)
{
    STRUNAP->SetText(QStringLiteral("0"));
    for (int n = 0; n < 16; ++n) {
        UntickAll(*this, "STRUNAF", n);
        if (auto* address = Numbered<TEdit>(*this, "STRUNAA", n))
            address->SetText(QStringLiteral("50"));
        // The composer is called directly, so the cleared channels reach the preview without
        // relying on an event. It runs once per sensor, and the sixteenth pass, when all sensors
        // are reset, leaves the final record.
        STRUNAA0Change(nullptr);
    }
}

// IGLACONF=p,f:a0,m0: ... :a15,m15; with each address in two digits at least.
void TGpsConfForm::IGLAF0Click(TObject*)
{
    // Composer for the RS-232 record, the counterpart of STRUNAA0Change. The passive switch is
    // written as 1 or 0 after the period. With period 10, the switch ticked, address 5 and mask 3
    // the record begins IGLACONF=10,1:05,3; the mask is not padded.
    ShowSensorRecord(*this, Format("IGLACONF=%d,%d", IntField(IGLAP->Text(), 0), IGLAPASSIVE->Checked() ? 1 : 0),
                     "IGLAA", "IGLAF", ":%02X,%X", *IGLACONF);
}

// As Button85Click, but for the RS-232 preview.
void TGpsConfForm::Button94Click(TObject*)
{
    DecodePreview(*this, *IGLACONF);
}

// As Button86Click, but for the RS-232 preview.
void TGpsConfForm::Button95Click(TObject*)
{
    CopyPreview(*IGLACONF);
}

// The addresses keep their texts.
void TGpsConfForm::Button93Click(TObject*)
{
    // Of the settings on this page only the period and the channel masks are reset; the passive
    // switch keeps its state, as the addresses do.
    IGLAP->SetText(QStringLiteral("0"));
    for (int n = 0; n < 16; ++n)
        UntickAll(*this, "IGLAF", n);
    // One call after the loop is enough, since by then all sixteen masks are clear. It also covers
    // the case where the period was 0 already.
    IGLAF0Click(nullptr);
}

// A tick in a channel list runs the composer whether it comes with a
// selection change or not.
constexpr TEventBinding ModbusStrunaRows[] = {
    {"STRUNAP",     TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA0",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA1",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA2",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA3",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA4",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA5",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA6",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA7",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA8",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA9",    TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA10",   TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA11",   TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA12",   TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA13",   TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA14",   TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAA15",   TEventKind::Change,    &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF0",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF1",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF2",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF3",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF4",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF5",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF6",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF7",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF8",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF9",    TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF10",   TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF11",   TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF12",   TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF13",   TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF14",   TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF15",   TEventKind::Click,     &TGpsConfForm::STRUNAA0Change},
    {"STRUNAF0",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF1",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF2",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF3",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF4",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF5",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF6",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF7",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF8",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF9",    TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF10",   TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF11",   TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF12",   TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF13",   TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF14",   TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"STRUNAF15",   TEventKind::ClickCheck,&TGpsConfForm::STRUNAA0Change},
    {"Button85",    TEventKind::Click,     &TGpsConfForm::Button85Click},
    {"Button86",    TEventKind::Click,     &TGpsConfForm::Button86Click},
    {"Button82",    TEventKind::Click,     &TGpsConfForm::Button82Click},
};
// As with the other tables, extern gives the constant a name that other sources can link to.
extern const TEventTable ModbusStrunaEvents = ModbusStrunaRows;

// The same scheme as the Modbus table, with one more row for the passive switch. Each channel list
// again appears twice, under Click and under ClickCheck, and a new sensor would need all three of
// its rows here.
constexpr TEventBinding Rs232IglaRows[] = {
    {"IGLAP",       TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAPASSIVE", TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAA0",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA1",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA2",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA3",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA4",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA5",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA6",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA7",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA8",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA9",      TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA10",     TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA11",     TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA12",     TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA13",     TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA14",     TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAA15",     TEventKind::Change,    &TGpsConfForm::IGLAF0Click},
    {"IGLAF0",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF1",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF2",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF3",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF4",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF5",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF6",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF7",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF8",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF9",      TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF10",     TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF11",     TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF12",     TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF13",     TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF14",     TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF15",     TEventKind::Click,     &TGpsConfForm::IGLAF0Click},
    {"IGLAF0",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF1",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF2",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF3",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF4",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF5",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF6",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF7",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF8",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF9",      TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF10",     TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF11",     TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF12",     TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF13",     TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF14",     TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"IGLAF15",     TEventKind::ClickCheck,&TGpsConfForm::IGLAF0Click},
    {"Button94",    TEventKind::Click,     &TGpsConfForm::Button94Click},
    {"Button95",    TEventKind::Click,     &TGpsConfForm::Button95Click},
    {"Button93",    TEventKind::Click,     &TGpsConfForm::Button93Click},
};
extern const TEventTable Rs232IglaEvents = Rs232IglaRows;

namespace {

// String sensors: a period (and for the RS-232 sensors a passive switch), then
// sixteen sensors of an address and a channel mask from field first on. A
// record that does not hold every field changes no sensor; the preview shows
// the record either way.
void ApplySensors(TGpsConfForm& form, const std::vector<TScanField>& f, size_t first, const char* addressPrefix,
                  const char* addressFormat, const char* maskPrefix)
{
    // The caller must have checked the field count: f is indexed without a bounds check up to
    // first + 31.
    for (int i = 0; i < 16; ++i) {
        // Address and mask alternate from first on. With first = 1, sensor 0 takes fields 1 and 2
        // and sensor 15 takes fields 31 and 32.
        const auto address = unsigned(f[first + size_t(2 * i)].Int);
        const auto mask = uint32_t(f[first + size_t(2 * i) + 1].Int);
        // The two controls are looked up separately, so a sensor that lacks one still gets the
        // other. ShowSensorRecord is stricter and needs both.
        if (auto* edit = Numbered<TEdit>(form, addressPrefix, i))
            edit->SetText(FromAnsi(Format(addressFormat, address)));
        // Only the low sixteen bits count, one for each channel: a mask of 1FFFF is applied as
        // FFFF.
        if (auto* list = Numbered<TCheckListBox>(form, maskPrefix, i))
            SetCheckedMask(*list, mask & 0xFFFF);
    }
}

// The way back from STRUNAA0Change: takes the record apart into the period, addresses and masks of
// the page.
void ApplyStrunaConf(TGpsConfForm& form, const std::string& record)
{
    // The pattern must match what the composer writes: a decimal period, then sixteen hexadecimal
    // pairs. The two literals join into one string, the colon that ends the first belonging to the
    // pair that opens the second. The closing semicolon is not part of the pattern.
    const std::vector<TScanField> f = ScanRecord(
        record, "STRUNACONF=%d:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:"
                "%X,%X:%X,%X:%X,%X");
    // One period and 16 x 2 sensor values make 33. This check also keeps the indexing in
    // ApplySensors within the vector, so it must change together with the pattern.
    if (f.size() == 33) {
        form.STRUNAP->SetText(FromAnsi(Format("%u", unsigned(f[0].Int))));
        ApplySensors(form, f, 1, "STRUNAA", "%X", "STRUNAF");
    }
    // Set last, because the texts changed above raise Change events whose handler composes into
    // this same preview. In this order the preview ends with the record as it was received, not a
    // recomposed one.
    form.STRUNACONF->SetText(FromAnsi(record));
}

// The way back from IGLAF0Click, built like ApplyStrunaConf with one more leading field.
void ApplyIglaConf(TGpsConfForm& form, const std::string& record)
{
    const std::vector<TScanField> f = ScanRecord(
        record, "IGLACONF=%d,%d:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:"
                "%X,%X:%X,%X:%X,%X");
    // Period, passive switch and 16 x 2 sensor values make 34, so the sensors start at field 2 and
    // end at field 33.
    if (f.size() == 34) {
        form.IGLAP->SetText(FromAnsi(Format("%u", unsigned(f[0].Int))));
        // Only 1 ticks the switch; 0 or another number clears it.
        form.IGLAPASSIVE->SetChecked(f[1].Int == 1);
        // The format repeats the composer's two digits, so address 5 shows as 05 here and in the
        // record alike.
        ApplySensors(form, f, 2, "IGLAA", "%02X", "IGLAF");
    }
    // Last for the same reason as in ApplyStrunaConf: the period and address texts set above
    // trigger the composer.
    form.IGLACONF->SetText(FromAnsi(record));
}

} // namespace

// Adapter from a found record to ApplyStrunaConf, which needs only the record's text.
bool ApplyStrunaConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    ApplyStrunaConf(form, record.Record);
    // The result does not tell whether the fields were filled: a record with too few values also
    // gives true, having changed only the preview.
    return true;
}

// The RS-232 counterpart of ApplyStrunaConfKey, with the same constant result.
bool ApplyIglaConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    ApplyIglaConf(form, record.Record);
    return true;
}
