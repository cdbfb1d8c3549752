/*
 * Moves the old protocol's input blocks and control points between their structs and the form's
 * fields. Fields are found by name, with the number k filled into a pattern, so a control renamed
 * in the form must be renamed here too. The Show functions fill the form from a block and the
 * Collect functions read the form back into one. Both turn most flags round, since a set bit
 * usually means an unticked box, and they must agree on which bit belongs to which box.
 */
#include "transfer/legacyblocks_form.h"

#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "pages/composer.h"
#include "pages/fields_form.h"

namespace {

QString Name(const char* pattern, int k)
{
    return QString::fromLatin1(pattern).arg(k);
}

// The eight boxes of a control point in the order of their flag bits.
constexpr const char* PointBoxes[8] = {"Point%1InOut",  "Point%1InGPRS",  "Point%1InSMS",  "Point%1OutOut",
                                       "Point%1OutGPRS", "Point%1OutSMS", "Point%1InOut2", "Point%1OutOut2"};

void ChooseText(TGpsConfForm& form, const QString& name, const QString& text)
{
    if (auto* combo = form.FindControl<TComboBox>(name))
        combo->SetItemIndex(combo->findText(text));
}

// Writes only the numbers; the caller shows the sign through the hemisphere lists.
void ShowCoordinate(TGpsConfForm& form, int k, const char* d, const char* m, const char* mm, const TLegacyCoordinate& c)
{
    SetFieldText(form, Name(d, k), QString::number(c.Degrees));
    SetFieldText(form, Name(m, k), QString::number(c.Minutes));
    SetFieldText(form, Name(mm, k), QString::number(c.Fraction));
}

// Negative stays false here; CollectControlPoint sets it afterwards from the hemisphere field.
TLegacyCoordinate CollectCoordinate(const TGpsConfForm& form, int k, const char* d, const char* m, const char* mm)
{
    TLegacyCoordinate c;
    c.Degrees = IntField(FieldText(form, Name(d, k)), 0);
    c.Minutes = IntField(FieldText(form, Name(m, k)), 0);
    c.Fraction = IntField(FieldText(form, Name(mm, k)), 0);
    return c;
}

} // namespace

void ShowInputBlock(TGpsConfForm& form, int k, const TSmsInputBlock& block)
{
    const uint8_t flags = block.Flags;
    if (k <= 2) {
        SetFieldText(form, Name("Ain%1", k), QString::number(block.Threshold()));
        SetFieldText(form, Name("Usr%1", k), QString::number(block.Averaging()));
    }
    SetFieldChecked(form, Name("GPRS%1", k), !(flags & TSmsInputBlock::GprsOff));
    SetFieldChecked(form, Name("SMS%1", k), !(flags & TSmsInputBlock::SmsOff));
    SetFieldItemIndex(form, Name("InputBox%1", k), flags & TSmsInputBlock::LevelClosed ? 0 : 1);
    if (k <= 2)
        SetFieldChecked(form, Name("AnalogWrite%1", k), !(flags & TSmsInputBlock::AnalogWriteOff));
    // One AnalogMethod field serves both analog inputs: it is shown from input 1 alone, while
    // CollectInputBlock writes its choice into blocks 1 and 2.
    if (k == 1)
        SetFieldItemIndex(form, QStringLiteral("AnalogMethod"), flags & TSmsInputBlock::AnalogMethodItem1 ? 1 : 0);
    if (flags & TSmsInputBlock::NotCounter)
        SetFieldChecked(form, Name("RadioButton%1", k), true);
    else
        SetFieldChecked(form, Name("CheckBox%1", k), true);
    if (!(flags & TSmsInputBlock::NotPulseCounter))
        SetFieldChecked(form, Name("TempBox%1", k), true);
    SetFieldText(form, Name("TelNum%1", k), FromAnsi(block.Phone));
}

// Fills Flags and Phone only; Thresholds keeps what the caller put there.
void CollectInputBlock(const TGpsConfForm& form, int k, TSmsInputBlock& block)
{
    // Starts with all seven bits set and lets the form's choices clear them. Input 3 with GPRS3
    // and SMS3 ticked, InputBox3 at item 0 and both mode boxes clear gives 127 - 4 - 2 = 121.
    uint8_t flags = 127;
    if (FieldChecked(form, Name("GPRS%1", k)))
        flags &= ~TSmsInputBlock::GprsOff;
    if (FieldChecked(form, Name("SMS%1", k)))
        flags &= ~TSmsInputBlock::SmsOff;
    // Item 1 clears the bit, matching ShowInputBlock; item 0 or no selection leaves it set.
    if (FieldItemIndex(form, Name("InputBox%1", k)) == 1)
        flags &= ~TSmsInputBlock::LevelClosed;
    if (k <= 2) {
        if (FieldChecked(form, Name("AnalogWrite%1", k)))
            flags &= ~TSmsInputBlock::AnalogWriteOff;
        if (FieldItemIndex(form, QStringLiteral("AnalogMethod")) == 0)
            flags &= ~TSmsInputBlock::AnalogMethodItem1;
    }
    if (FieldChecked(form, Name("CheckBox%1", k)))
        flags &= ~TSmsInputBlock::NotCounter;
    if (FieldChecked(form, Name("TempBox%1", k)))
        flags &= ~TSmsInputBlock::NotPulseCounter;
    block.Flags = flags;
    block.Phone = ToAnsi(FieldText(form, Name("TelNum%1", k)));
}

void ShowControlPoint(TGpsConfForm& form, int k, const TControlPointBlock& block)
{
    // The position in PointBoxes is the bit number, so the order of that array is part of the
    // block's format.
    for (int bit = 0; bit < 8; ++bit)
        SetFieldChecked(form, Name(PointBoxes[bit], k), !(block.Unticked & (1 << bit)));
    ChooseText(form, Name("Point%1EW", k), block.Longitude.Negative ? QStringLiteral("W") : QStringLiteral("E"));
    ChooseText(form, Name("Point%1NS", k), block.Latitude.Negative ? QStringLiteral("S") : QStringLiteral("N"));
    SetFieldText(form, Name("Point%1Rad", k), QString::number(block.Radius));
    SetFieldText(form, Name("Point%1Tel", k), FromAnsi(block.Phone));
    ShowCoordinate(form, k, "Point%1Latd", "Point%1Latm", "Point%1Latmm", block.Latitude);
    ShowCoordinate(form, k, "Point%1Lond", "Point%1Lonm", "Point%1Lonmm", block.Longitude);
}

// Changes the form as well as reading it: empty number fields get their defaults and the fractions
// their padding before the block is built.
TControlPointBlock CollectControlPoint(TGpsConfForm& form, int k)
{
    const std::pair<const char*, const char*> defaults[] = {
        {"Point%1Latd", "0"}, {"Point%1Lond", "0"},  {"Point%1Rad", "50"},  {"Point%1Latm", "0"},
        {"Point%1Lonm", "0"}, {"Point%1Latmm", "0"}, {"Point%1Lonmm", "0"},
    };
    for (const auto& [field, value] : defaults)
        if (FieldText(form, Name(field, k)).isEmpty())
            SetFieldText(form, Name(field, k), QString::fromLatin1(value));
    // Follows the defaults, so an empty fraction first becomes "0" and then "00000".
    for (const char* fraction : {"Point%1Latmm", "Point%1Lonmm"})
        SetFieldText(form, Name(fraction, k),
                     FromAnsi(PadFraction(ToAnsi(FieldText(form, Name(fraction, k))))));

    TControlPointBlock block;
    block.Unticked = 0xFF;
    // With only the boxes of bits 0 and 2 ticked, 0xFF becomes 0xFA.
    for (int bit = 0; bit < 8; ++bit)
        if (FieldChecked(form, Name(PointBoxes[bit], k)))
            block.Unticked &= uint8_t(~(1 << bit));
    block.Latitude = CollectCoordinate(form, k, "Point%1Latd", "Point%1Latm", "Point%1Latmm");
    // Anything but "S", an empty field included, counts as north; the longitude below treats all
    // but "W" as east.
    block.Latitude.Negative = FieldText(form, Name("Point%1NS", k)) == QLatin1String("S");
    block.Longitude = CollectCoordinate(form, k, "Point%1Lond", "Point%1Lonm", "Point%1Lonmm");
    block.Longitude.Negative = FieldText(form, Name("Point%1EW", k)) == QLatin1String("W");
    block.Radius = IntField(FieldText(form, Name("Point%1Rad", k)), 50);
    block.Phone = ToAnsi(FieldText(form, Name("Point%1Tel", k)));
    return block;
}
