// The kinds of decoder keys and the helpers their named functions share.
#include "config/decoderapply_form.h"

#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "vcl/vcl.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Carries the value of a found record into controls of the window, which are looked up by name and
// then handled by their actual type, so a caller need not know whether a name means an edit, a
// combo box or a grid cell. The numeric kinds build a scan format from the record's own key, read
// the whole record with it, check the numbers and only then write through the control helpers; a
// value that does not read gives false before a control is touched. The one shared state is this
// pointer, set while a trace object lives, through which handler calls note their names.
TScopedHandlerTrace* g_trace = nullptr;

// "Grid:col:row" names a cell of a grid.
struct TCell {
    // Null both for a plain control name and for a grid the window lacks; callers test it before
    // they use Col and Row.
    TStringGrid* Grid = nullptr;
    int Col = 0;
    int Row = 0;
};

// Splits a name such as "PriorityGrid:1:2" into the grid, column 1 and row 2. A name without
// exactly three parts gives a null Grid, and the caller goes on to look it up as a plain control.
// A column or row that is not a number becomes 0.
TCell FindCell(const TGpsConfForm& form, const char* name)
{
    // Most names are plain controls: no need to split them.
    if (!std::strchr(name, ':'))
        return {};
    const QStringList parts = QString::fromLatin1(name).split(QLatin1Char(':'));
    if (parts.size() != 3)
        return {};
    return {form.FindControl<TStringGrid>(parts[0]), parts[1].toInt(), parts[2].toInt()};
}

QObject* Find(const TGpsConfForm& form, const char* name)
{
    return form.FindControl(QString::fromLatin1(name));
}

} // namespace

QString ValueText(const TFoundRecord& record)
{
    return FromAnsi(record.Value());
}

bool IsEmptyMarker(const TFoundRecord& record, TMarker marker)
{
    const std::string_view value = record.Value();
    if (marker == TMarker::None)
        return false;
    if (value == "(null)")
        return true;
    // The raw byte has to be tested, because Windows-1251 turns 0xFF into an ordinary letter. The
    // cast matters where plain char is signed: there the byte would compare as -1 and never equal
    // 0xFF.
    return marker == TMarker::NullOrErased && !value.empty() && static_cast<unsigned char>(value[0]) == 0xFF;
}

bool SetControlText(TGpsConfForm& form, const char* name, const QString& text)
{
    if (const TCell cell = FindCell(form, name); cell.Grid) {
        cell.Grid->SetCells(cell.Col, cell.Row, text);
        return true;
    }
    QObject* control = Find(form, name);
    if (auto* edit = qobject_cast<TEdit*>(control))
        edit->SetText(text);
    else if (auto* labelled = qobject_cast<TLabeledEdit*>(control))
        labelled->SetText(text);
    else if (auto* combo = qobject_cast<TComboBox*>(control))
        combo->SetText(text);
    else if (auto* panel = qobject_cast<TPanel*>(control))
        panel->SetCaption(text);
    else if (auto* label = qobject_cast<TLabel*>(control))
        label->SetCaption(text);
    else if (auto* memo = qobject_cast<TMemo*>(control))
        memo->SetText(text);
    else if (auto* spin = qobject_cast<TSpinEdit*>(control)) {
        // A spin edit shows numbers only; a text that is none leaves it.
        bool ok = false;
        // The whole trimmed text must be a number: " 12 " sets 12, while "12a" returns false
        // although the control exists.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            return false;
        spin->SetValue(value);
    } else
        return false;
    return true;
}

// Goes through the same control types as SetControlText. A missing control gives an empty text,
// which a caller cannot tell from an empty control.
QString ControlText(const TGpsConfForm& form, const char* name)
{
    if (const TCell cell = FindCell(form, name); cell.Grid)
        return cell.Grid->Cells(cell.Col, cell.Row);
    QObject* control = Find(form, name);
    if (auto* edit = qobject_cast<TEdit*>(control))
        return edit->Text();
    if (auto* labelled = qobject_cast<TLabeledEdit*>(control))
        return labelled->Text();
    if (auto* combo = qobject_cast<TComboBox*>(control))
        return combo->Text();
    if (auto* panel = qobject_cast<TPanel*>(control))
        return panel->Caption();
    if (auto* label = qobject_cast<TLabel*>(control))
        return label->Caption();
    if (auto* memo = qobject_cast<TMemo*>(control))
        return memo->Text();
    if (auto* spin = qobject_cast<TSpinEdit*>(control))
        return spin->Text();
    return {};
}

bool SetControlChecked(TGpsConfForm& form, const char* name, bool checked)
{
    QObject* control = Find(form, name);
    if (auto* box = qobject_cast<TCheckBox*>(control))
        box->SetChecked(checked);
    else if (auto* radio = qobject_cast<TRadioButton*>(control)) {
        // Unselecting a radio button is skipped but still returns true, since the result only says
        // whether the control was found.
        if (checked)
            radio->SetChecked(true);
    } else
        return false;
    return true;
}

// A missing control reads the same as an unticked one.
bool ControlChecked(const TGpsConfForm& form, const char* name)
{
    QObject* control = Find(form, name);
    if (auto* box = qobject_cast<TCheckBox*>(control))
        return box->Checked();
    if (auto* radio = qobject_cast<TRadioButton*>(control))
        return radio->Checked();
    return false;
}

int ControlItemCount(const TGpsConfForm& form, const char* name)
{
    QObject* control = Find(form, name);
    if (auto* combo = qobject_cast<TComboBox*>(control))
        return combo->Items().Count();
    if (auto* list = qobject_cast<TListBox*>(control))
        return list->Items().Count();
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        return group->Items().Count();
    return 0;
}

bool SetControlIndex(TGpsConfForm& form, const char* name, int index)
{
    // With 4 items, index 3 stays and 4 becomes -1. An empty list counts 0 items, so there even
    // index 0 becomes -1.
    if (index < 0 || index >= ControlItemCount(form, name))
        index = -1;
    QObject* control = Find(form, name);
    if (auto* combo = qobject_cast<TComboBox*>(control))
        combo->SetItemIndex(index);
    else if (auto* list = qobject_cast<TListBox*>(control))
        list->SetItemIndex(index);
    else if (auto* group = qobject_cast<TRadioGroup*>(control))
        group->SetItemIndex(index);
    else
        return false;
    return true;
}

int ControlIndex(const TGpsConfForm& form, const char* name)
{
    QObject* control = Find(form, name);
    if (auto* combo = qobject_cast<TComboBox*>(control))
        return combo->ItemIndex();
    if (auto* list = qobject_cast<TListBox*>(control))
        return list->ItemIndex();
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        return group->ItemIndex();
    return -1;
}

bool SetControlNumber(TGpsConfForm& form, const char* name, long long value)
{
    if (auto* spin = qobject_cast<TSpinEdit*>(Find(form, name))) {
        // Clamped before the cast, so 3000000000 becomes 2147483647 and does not wrap to a
        // negative number.
        spin->SetValue(int(std::clamp<long long>(value, INT_MIN, INT_MAX)));
        return true;
    }
    return SetControlText(form, name, QString::number(value));
}

int ScanInts(const TFoundRecord& record, const char* format, int (&f)[16])
{
    // Cleared first so that fields the record lacks read as 0; list kinds that accept fewer fields
    // than names rely on this.
    std::fill(std::begin(f), std::end(f), 0);
    // All 16 addresses are passed whatever the format uses. Spare ones are ignored, but a format
    // with more than 16 conversions would have no slot to write to.
    const int n = ScanC(record.Record.c_str(), format, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8],
                        &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15]);
    // The scan gives a negative result when the text ends before the first conversion; folding it
    // to 0 lets callers compare plain counts.
    return n < 0 ? 0 : n;
}

int ScanChars(const TFoundRecord& record, const char* format, char (&f)[16])
{
    std::fill(std::begin(f), std::end(f), '\0');
    const int n = ScanC(record.Record.c_str(), format, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8],
                        &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15]);
    return n < 0 ? 0 : n;
}

QStringList SplitNames(const char* names)
{
    // Empty parts are kept so that positions still match the fields: "A||C" gives three names, and
    // C belongs to field or bit 2.
    return QString::fromLatin1(names).split(QLatin1Char('|'));
}

void RunHandler(TGpsConfForm& form, void (TGpsConfForm::*handler)(QObject*), const char* name)
{
    // Noted before the call, so a handler started from within another one is listed after it.
    if (g_trace)
        g_trace->Calls << QString::fromLatin1(name);
    (form.*handler)(nullptr);
}

TScopedHandlerTrace::TScopedHandlerTrace()
{
    g_trace = this;
}

TScopedHandlerTrace::~TScopedHandlerTrace()
{
    // Clears the pointer and does not restore an earlier one, so only one trace may live at a
    // time.
    g_trace = nullptr;
}

// ---- Kinds -----------------------------------------------------------------

bool ApplyTextValue(TGpsConfForm& form, const TFoundRecord& record, const char* control, TMarker marker,
                    const char* empty)
{
    const QString text = IsEmptyMarker(record, marker) ? QString::fromUtf8(empty) : ValueText(record);
    return SetControlText(form, control, text);
}

namespace {

// The key's own "%d" read of its value.
bool ScanOneInt(const TFoundRecord& record, long long& value)
{
    // The key becomes the literal front of the format, "KEY=" giving "KEY=%lld", so a key must not
    // contain a percent sign. Reading 64 bits lets the callers range-check a number that would not
    // fit an int.
    const std::string format = record.Record.substr(0, record.KeyLength) + "%lld";
    return ScanC(record.Record.c_str(), format.c_str(), &value) == 1;
}

// The key and n comma-joined conversions.
std::string ListFormat(const TFoundRecord& record, const char* conversion, int n)
{
    // For n = 3 and "%d" this yields "KEY=%d,%d,%d".
    std::string format = record.Record.substr(0, record.KeyLength);
    for (int i = 0; i < n; ++i)
        format += (i ? "," : "") + std::string(conversion);
    return format;
}

} // namespace

bool ApplyNumberValue(TGpsConfForm& form, const TFoundRecord& record, const char* control, long long lo,
                      long long hi, long long fallback)
{
    long long value = 0;
    if (!ScanOneInt(record, value))
        return false;
    // With a range of 1 to 10 and a fallback of 5, 12 is written as 5. The fallback itself is not
    // checked against the range.
    if (value < lo || value > hi)
        value = fallback;
    return SetControlNumber(form, control, value);
}

bool ApplyIndexValue(TGpsConfForm& form, const TFoundRecord& record, const char* control)
{
    long long value = 0;
    if (!ScanOneInt(record, value))
        return false;
    // Replaced here because SetControlIndex would leave nothing selected for such a number. In an
    // empty list the 0 still ends up as -1.
    if (value < 0 || value >= ControlItemCount(form, control))
        value = 0;
    return SetControlIndex(form, control, int(value));
}

bool ApplyLetterFlag(TGpsConfForm& form, const TFoundRecord& record, const char* control, const char* on,
                     const char* off)
{
    const std::string_view value = record.Value();
    if (value.empty())
        return false;
    const char c = value[0];
    if (std::string_view(on).find(c) != std::string_view::npos)
        return SetControlChecked(form, control, true);
    // On is tested first, so a character named in both lists ticks the box.
    if (!*off || std::string_view(off).find(c) != std::string_view::npos)
        return SetControlChecked(form, control, false);
    return false;
}

bool ApplyBitSet(TGpsConfForm& form, const TFoundRecord& record, const char* boxes, int base)
{
    // The decimal form accepts a sign, so -1 sets all 64 bits.
    const std::string format = record.Record.substr(0, record.KeyLength) + (base == 16 ? "%llx" : "%lld");
    unsigned long long bits = 0;
    if (ScanC(record.Record.c_str(), format.c_str(), &bits) != 1)
        return false;
    const QStringList names = SplitNames(boxes);
    // Stops at 64 because a wider shift is undefined. The value 5 ticks boxes 0 and 2 and unticks
    // the other named ones.
    for (int i = 0; i < names.size() && i < 64; ++i)
        if (!names[i].isEmpty())
            SetControlChecked(form, names[i].toLatin1().constData(), (bits >> i) & 1);
    return true;
}

bool ApplyFlagList(TGpsConfForm& form, const TFoundRecord& record, const char* boxes, int need)
{
    const QStringList names = SplitNames(boxes);
    int fields[16];
    const int n = ScanInts(record, ListFormat(record, "%d", int(names.size())).c_str(), fields);
    // Need lets a shorter record through; boxes beyond the fields read are then unticked, as their
    // slots hold 0. The list may name at most 16 boxes.
    if (n < (need ? need : int(names.size())))
        return false;
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty())
            SetControlChecked(form, names[i].toLatin1().constData(), fields[i] != 0);
    return true;
}

bool ApplyCharFlagList(TGpsConfForm& form, const TFoundRecord& record, const char* boxes, char on)
{
    const QStringList names = SplitNames(boxes);
    char fields[16];
    // "%c" takes any character, even a space, so the flags must stand directly between the commas.
    if (ScanChars(record, ListFormat(record, "%c", int(names.size())).c_str(), fields) < int(names.size()))
        return false;
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty())
            SetControlChecked(form, names[i].toLatin1().constData(), fields[i] == on);
    return true;
}

bool ApplyHexList(TGpsConfForm& form, const TFoundRecord& record, const char* controls, int need, bool zeroIsUnset)
{
    const QStringList names = SplitNames(controls);
    int fields[16];
    const int n = ScanInts(record, ListFormat(record, "%X", int(names.size())).c_str(), fields);
    if (n < (need ? need : int(names.size())))
        return false;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        const unsigned id = static_cast<unsigned>(fields[i]);
        // FFFFFFFF lands in the int slot as -1 and is turned back by the cast above. Without
        // zeroIsUnset a field the record lacks shows as 00000000.
        const bool unset = id == 0xFFFFFFFFu || (zeroIsUnset && id == 0);
        SetControlText(form, names[i].toLatin1().constData(),
                       unset ? QString() : QString::fromStdString(Format("%08X", id)));
    }
    return true;
}

bool ApplyBase64Block(TGpsConfForm& form, const TFoundRecord& record, int capacity, TBlockReader reader)
{
    const std::string value(record.Value());
    // At least one byte, so that data() gives a usable pointer even for capacity 0; the decoder is
    // still told the real capacity.
    std::vector<uint8_t> bytes(size_t(std::max(capacity, 1)));
    const int n = Base64Decode(value.c_str(), int(value.size()), bytes.data(), capacity);
    if (n < 0) {
        form.LogText(0, "decode error, %d, %d, (%s)", n, int(value.size()), FromAnsi(value));
        return false;
    }
    // Built with an explicit length because the decoded bytes may contain zeros.
    return reader(form, std::string(reinterpret_cast<const char*>(bytes.data()), size_t(n)));
}
