// The engine of the full save: walks the rows in order, makes each row's
// window changes, reads its fields and writes its record line. A record
// whose value holds a separator is not written: read back, it would end
// early and its rest would be taken for further records.
#include "config/savetable.h"

#include "config/commandfile.h"
#include "config/decoderapply_form.h"
#include "config/savetable_rows.h"
#include "core/frame/gpsconfform.h"
#include "core/services/cnumbers.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/composer.h"
#include "vcl/vcl.h"

#include <string_view>

// ---- Field kinds -------------------------------------------------------------

TSaveField TSaveField::When(std::string gate, std::string gated) const
{
    // Works on a copy, so it can be chained onto a field inside a row. While the gate box is
    // clear, Read returns the gated text and does not look at the field's own control.
    TSaveField f = *this;
    f.Gate = std::move(gate);
    f.Gated = std::move(gated);
    return f;
}

namespace savefield {

namespace {

// The last argument has two uses: the fallback for Number and HexNumber, and the value itself for
// Fixed.
TSaveField Field(TSaveKind kind, std::string control, long long otherwise = 0)
{
    TSaveField f;
    f.Kind = kind;
    f.Control = std::move(control);
    f.Default = otherwise;
    return f;
}

} // namespace

TSaveField Text(std::string control) { return Field(TSaveKind::Text, std::move(control)); }
TSaveField Ticked(std::string control) { return Field(TSaveKind::Ticked, std::move(control)); }
TSaveField Index(std::string control) { return Field(TSaveKind::Index, std::move(control)); }
TSaveField Value(std::string control) { return Field(TSaveKind::Value, std::move(control)); }
TSaveField Hex(std::string control) { return Field(TSaveKind::Hex, std::move(control)); }
TSaveField Hex64(std::string control) { return Field(TSaveKind::Hex64, std::move(control)); }
// A list kind has to be the first field of its row, since WriteFullSaveEntries checks just that
// one; in a later place Read would return an empty value.
TSaveField Items(std::string list) { return Field(TSaveKind::Items, std::move(list)); }
TSaveField NonEmptyItems(std::string list) { return Field(TSaveKind::NonEmptyItems, std::move(list)); }

TSaveField Number(std::string control, long long otherwise)
{
    return Field(TSaveKind::Number, std::move(control), otherwise);
}

TSaveField HexNumber(std::string control, long long otherwise)
{
    return Field(TSaveKind::HexNumber, std::move(control), otherwise);
}

// Control holds the whole "Box=value|Box=value" text here, not one name, and the order of the
// choices sets which box wins.
TSaveField Pick(std::string choices, std::string otherwise)
{
    TSaveField f = Field(TSaveKind::Pick, std::move(choices));
    f.Otherwise = std::move(otherwise);
    return f;
}

TSaveField Line(std::string memo, int line)
{
    TSaveField f = Field(TSaveKind::Line, std::move(memo));
    f.Item = line;
    return f;
}

TSaveField Fixed(long long number)
{
    return Field(TSaveKind::Fixed, {}, number);
}

// The controls text is not used when the value is computed. It tells FullSaveControls what the
// function reads, so it has to be kept in step with the function by hand.
TSaveField Compute(TSaveCompute compute, std::string controls)
{
    TSaveField f = Field(TSaveKind::Compute, std::move(controls));
    f.Compute = compute;
    return f;
}

// Replaces the first "#" alone: "MODBUSSENSOR:1:#" with 3 gives "MODBUSSENSOR:1:3". A pattern
// without "#" comes back unchanged.
std::string Numbered(const std::string& pattern, int n)
{
    std::string name = pattern;
    if (const size_t at = name.find('#'); at != std::string::npos)
        name.replace(at, 1, std::to_string(n));
    return name;
}

// Both ends are included, so 102 to 106 makes five fields.
std::vector<TSaveField> Each(TSaveField (*kind)(std::string), const std::string& pattern, int first, int last)
{
    std::vector<TSaveField> f;
    for (int n = first; n <= last; ++n)
        f.push_back(kind(Numbered(pattern, n)));
    return f;
}

std::vector<TSaveField> Fields(std::initializer_list<std::vector<TSaveField>> parts)
{
    std::vector<TSaveField> f;
    for (const std::vector<TSaveField>& part : parts)
        f.insert(f.end(), part.begin(), part.end());
    return f;
}

// The separator goes between copies, not after the last: "%d" three times with "," gives
// "%d,%d,%d". A count of 0 gives an empty text.
std::string Repeat(const std::string& conversion, int count, const std::string& separator)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? separator : std::string()) + conversion;
    return text;
}

} // namespace savefield

int DecimalOr(const QString& text, int otherwise)
{
    int n = 0;
    return TryStrToDecimalInt32(text, n) ? n : otherwise;
}

// Joined once, on the first call, and shared afterwards. The order here is the order of the saved
// records and of the window changes made on the way.
const std::vector<TSaveEntry>& FullSaveEntries()
{
    static const std::vector<TSaveEntry> rows = [] {
        std::vector<TSaveEntry> all;
        for (std::span<const TSaveEntry> part : {FullSaveEntries001To110(), FullSaveEntries111To216()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return rows;
}

// Names come from the fields and their gates, and repeats are kept. Controls touched only by a
// row's window change are not listed: row 165 gives PARALLELIP and PARALLELSERV, not PARALLELPORT.
std::vector<std::string> FullSaveControls(const TSaveEntry& entry)
{
    std::vector<std::string> names;
    for (const TSaveField& f : entry.Fields) {
        if (f.Kind == TSaveKind::Pick || f.Kind == TSaveKind::Compute) {
            // Cutting at "=" serves both kinds: "CanSimpleCheck=0" gives CanSimpleCheck, and a
            // Compute name without "=" is kept whole.
            for (const QString& part : QString::fromStdString(f.Control).split(QLatin1Char('|')))
                names.push_back(part.section(QLatin1Char('='), 0, 0).toStdString());
        } else if (!f.Control.empty())
            names.push_back(f.Control);
        if (!f.Gate.empty())
            names.push_back(f.Gate);
    }
    return names;
}

// ---- The engine ------------------------------------------------------------------

namespace {

// The first ticked box of "Box=value|Box=value" gives its value.
std::string Picked(const TGpsConfForm& form, const TSaveField& field)
{
    for (const QString& choice : QString::fromStdString(field.Control).split(QLatin1Char('|'))) {
        const qsizetype eq = choice.indexOf(QLatin1Char('='));
        if (ControlChecked(form, choice.left(eq).toLatin1().constData()))
            return choice.mid(eq + 1).toStdString();
    }
    return field.Otherwise;
}

// The "0x" prefix makes the text parse as hexadecimal, so "1F" gives 31. Text that does not parse
// gives 0.
TSaveValue Number64(const QString& text)
{
    long long n = 0;
    return {{}, TryStrToInt("0x" + ToAnsi(text), n) ? n : 0};
}

// A value has a text half and a number half, and the letter of the conversion picks one in
// FormatOne. Kind and letter must therefore suit each other: a Ticked field under %s would print
// nothing.
TSaveValue Read(TGpsConfForm& form, const TSaveField& field)
{
    if (!field.Gate.empty() && !ControlChecked(form, field.Gate.c_str()))
        return {field.Gated, DecimalOr(QString::fromStdString(field.Gated), 0)};
    const char* name = field.Control.c_str();
    switch (field.Kind) {
    case TSaveKind::Text:
        return {ToAnsi(ControlText(form, name)), 0};
    case TSaveKind::Ticked:
        return {{}, ControlChecked(form, name) ? 1 : 0};
    case TSaveKind::Pick: {
        const std::string picked = Picked(form, field);
        // Both halves are filled so that one Pick can serve %d or %c: "1" gives the number 1,
        // while "R" gives the number 0 and is printed from its text.
        return {picked, DecimalOr(QString::fromStdString(picked), 0)};
    }
    case TSaveKind::Index:
        return {{}, ControlIndex(form, name)};
    case TSaveKind::Value:
        // A spin edit gives its own number; a control of another type falls back to its text, read
        // as a decimal.
        if (auto* spin = form.FindControl<TSpinEdit>(QString::fromStdString(field.Control)))
            return {{}, spin->Value()};
        return {{}, DecimalOr(ControlText(form, name), 0)};
    case TSaveKind::Number:
        return {{}, DecimalOr(ControlText(form, name), int(field.Default))};
    case TSaveKind::Hex:
        return {{}, HexField32(ControlText(form, name), 0xFFFFFFFFu)};
    case TSaveKind::Hex64:
        return Number64(ControlText(form, name));
    case TSaveKind::HexNumber:
        return {{}, HexField(ControlText(form, name), int(field.Default))};
    case TSaveKind::Line: {
        auto* memo = form.FindControl<TMemo>(QString::fromStdString(field.Control));
        if (!memo || field.Item >= memo->Lines().Count())
            return {{}, 0};
        return {{}, DecimalOr(memo->Lines()[field.Item], 0)};
    }
    case TSaveKind::Fixed:
        return {field.Otherwise, field.Default};
    case TSaveKind::Compute:
        return field.Compute(form);
    case TSaveKind::Items:
    case TSaveKind::NonEmptyItems:
        break;
    }
    return {};
}

// One conversion of a template: its place and its letter.
struct TConversion {
    size_t Begin = 0;
    size_t End = 0;
    char Letter = 0;
    bool Long = false; // "ll" or "L": a 64-bit number
};

// In "%08X,%d" the first conversion spans 0 to 4 with letter X, the second 5 to 7 with letter d;
// End is one past the letter. Flags, width and length are understood, a precision is not, so
// templates have to do without one.
std::vector<TConversion> Conversions(std::string_view format)
{
    std::vector<TConversion> list;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        TConversion c;
        c.Begin = i++;
        while (i < format.size() && std::string_view("-+ #0123456789").find(format[i]) != std::string_view::npos)
            ++i;
        while (i < format.size() && (format[i] == 'l' || format[i] == 'L' || format[i] == 'h')) {
            c.Long = c.Long || format[i] == 'L' || format.substr(i, 2) == "ll";
            ++i;
        }
        c.Letter = i < format.size() ? format[i] : 0;
        c.End = i + 1;
        list.push_back(c);
    }
    return list;
}

std::string FormatOne(std::string_view format, const TConversion& c, const TSaveValue& value)
{
    // Flags and width as the template gives them, the length as the value needs.
    std::string flagsAndWidth(format.substr(c.Begin, c.End - c.Begin - 1));
    // The template's length letters are dropped because the number is a long long whatever the
    // template says: %d is printed as lld, and X gets ll back just when Long is set.
    while (!flagsAndWidth.empty() &&
           (flagsAndWidth.back() == 'l' || flagsAndWidth.back() == 'L' || flagsAndWidth.back() == 'h'))
        flagsAndWidth.pop_back();
    switch (c.Letter) {
    case 's':
        return Format((flagsAndWidth + 's').c_str(), value.Text);
    case 'c':
        // Without text the number is taken as a character code.
        return Format((flagsAndWidth + 'c').c_str(), value.Text.empty() ? int(value.Number) : int(value.Text[0]));
    case 'd':
        return Format((flagsAndWidth + "lld").c_str(), value.Number);
    case 'X':
    case 'x':
        if (c.Long)
            return Format((flagsAndWidth + "ll" + c.Letter).c_str(), static_cast<unsigned long long>(value.Number));
        return Format((flagsAndWidth + c.Letter).c_str(), static_cast<unsigned>(value.Number));
    default:
        return std::string(format.substr(c.Begin, c.End - c.Begin));
    }
}

constexpr std::string_view kSeparators("$;\t\r\n", 5);

// The split rule: a value may not hold what ends a record or a command, nor
// a quote inside a quoted field. A field that is a whole record (a composed
// preview or a list item) may end in its own ";".
bool SplitsRecord(std::string_view format, const TConversion& c, std::string_view text)
{
    if (c.Letter != 's')
        return false;
    // A conversion at the very start means the value is a whole record. "A=1;$" is cut to "A=1"
    // and passes; "A=1;B=2;$" still holds a ";" inside and is refused.
    if (c.Begin == 0) {
        if (!text.empty() && text.back() == '$')
            text.remove_suffix(1);
        if (!text.empty() && text.back() == ';')
            text.remove_suffix(1);
    }
    if (text.find_first_of(kSeparators) != std::string_view::npos)
        return true;
    const bool quoted = c.Begin > 0 && format[c.Begin - 1] == '"' && c.End < format.size() && format[c.End] == '"';
    return quoted && text.find('"') != std::string_view::npos;
}

// The key a log line names: the template's, or the record's own.
std::string KeyOf(const TSaveEntry& entry, const std::vector<TSaveValue>& values)
{
    const std::string& head = entry.Format.rfind("%s", 0) == 0 && !values.empty() ? values[0].Text : entry.Format;
    const size_t eq = head.find('=');
    // The "=" has to come before any separator; with no separator at all npos is the larger number
    // and the test holds. Otherwise the first field's control name stands in for the key.
    if (eq != std::string::npos && head.find_first_of(kSeparators) > eq)
        return head.substr(0, eq);
    return entry.Fields.empty() ? std::string() : entry.Fields[0].Control;
}

// Fields meet conversions by position. The line is put together in full before it is written, so a
// refused value leaves no half record in the file.
void WriteLine(TGpsConfForm& form, QIODevice& file, const TSaveEntry& entry, const std::vector<TSaveValue>& values)
{
    const std::string_view format = entry.Format;
    std::string text;
    size_t at = 0;
    size_t field = 0;
    for (const TConversion& c : Conversions(format)) {
        const TSaveValue value = field < values.size() ? values[field] : TSaveValue{};
        ++field;
        if (SplitsRecord(format, c, value.Text)) {
            LogSplitValueNotSaved(form, FromAnsi(KeyOf(entry, values)));
            return;
        }
        text += std::string(format.substr(at, c.Begin - at)) + FormatOne(format, c, value);
        at = c.End;
    }
    text += std::string(format.substr(at));
    // The text is passed as an argument, not as the format, so a "%" inside a value is not taken
    // for a conversion.
    WriteCommandFileLine(form.FCommand, file, "%s", text);
}

} // namespace

void LogSplitValueNotSaved(TGpsConfForm& form, const QString& key)
{
    form.LogBilingual("%s не сохранён: в значении есть разделитель записи",
                      "%s is not saved: its value holds a record separator", key);
}

// The order within a row matters: the window change comes first, then the composer refreshes its
// preview control, and just then are the fields read. Reading earlier would save the state before
// those changes.
void WriteFullSaveEntries(TGpsConfForm& form, QIODevice& file)
{
    for (const TSaveEntry& entry : FullSaveEntries()) {
        if (entry.Before)
            entry.Before(form);
        if (entry.Composer.Handler)
            RunHandler(form, entry.Composer.Handler, entry.Composer.Name);
        const TSaveField* list = entry.Fields.empty() ? nullptr : &entry.Fields[0];
        if (list && (list->Kind == TSaveKind::Items || list->Kind == TSaveKind::NonEmptyItems)) {
            auto* box = form.FindControl<TListBox>(QString::fromStdString(list->Control));
            // Each item passes through WriteLine on its own, so one refused item does not stop the
            // others. An absent list writes nothing, and an empty item is skipped for
            // NonEmptyItems but still written for Items.
            for (int i = 0; box && i < box->Items().Count(); ++i)
                if (list->Kind == TSaveKind::Items || !box->Items()[i].isEmpty())
                    WriteLine(form, file, entry, {TSaveValue{ToAnsi(box->Items()[i]), 0}});
            continue;
        }
        std::vector<TSaveValue> values;
        for (const TSaveField& field : entry.Fields)
            values.push_back(Read(form, field));
        WriteLine(form, file, entry, values);
    }
}
