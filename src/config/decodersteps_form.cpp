/*
 * Helpers that move decoded terminal records into the form's controls. Some read the raw record
 * text, as a number or as quoted parts; the others look controls up by name and fill, cut or tick
 * them. An APN record takes two steps: it is first split into plain texts, then those are put in
 * the edits and matched against the form's operator presets.
 */
#include "config/decodersteps_form.h"
#include "pages/operatorpresets.h"

#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "vcl/vcl.h"

#include <utility>

bool ErasedText(std::string_view bytes)
{
    // Where char is signed, the byte 0xFF reads as -1 and would not equal 0xFF without the cast.
    // Empty input does not count as erased.
    return !bytes.empty() && static_cast<unsigned char>(bytes.front()) == 0xFF;
}

bool ValueInt(const TFoundRecord& record, int& number)
{
    return ScanC(record.Record.c_str() + record.KeyLength, "%d", &number) == 1;
}

void CutControlText(TGpsConfForm& form, const char* name, int fallbackLimit)
{
    const QString key = QString::fromLatin1(name);
    int limit = fallbackLimit;
    // A MaxLength of 0 sets no limit, so the fallback stays.
    if (auto* edit = form.FindControl<TEdit>(key); edit && edit->MaxLength() > 0)
        limit = edit->MaxLength();
    else if (auto* labelled = form.FindControl<TLabeledEdit>(key); labelled && labelled->MaxLength() > 0)
        limit = labelled->MaxLength();
    const QString text = ControlText(form, name);
    if (text.size() > limit)
        SetControlText(form, name, text.left(limit));
}

void SetListChecks(TGpsConfForm& form, const char* name, const std::function<bool(int item)>& ticked)
{
    auto* list = form.FindControl<TCheckListBox>(QString::fromLatin1(name));
    if (!list)
        return;
    for (int i = 0; i < list->Items().Count(); ++i)
        list->SetChecked(i, ticked(i));
}

void SetGridCell(TGpsConfForm& form, const char* grid, int col, int row, const QString& text)
{
    auto* g = form.FindControl<TStringGrid>(QString::fromLatin1(grid));
    // A missing grid or a cell past its current size is skipped.
    if (g && col < g->ColCount() && row < g->RowCount())
        g->SetCells(col, row, text);
}

TQuotedApn ScanQuotedApn(std::string_view record, size_t apnLimit, size_t userLimit, size_t passwordLimit)
{
    TQuotedApn apn;
    size_t at = 0;
    // Each text runs from the character after an opening quote to the next
    // quote or the end; a missing opening quote leaves it and the texts after
    // it empty.
    for (auto [part, limit] : {std::pair{&apn.Apn, apnLimit}, std::pair{&apn.User, userLimit},
                               std::pair{&apn.Password, passwordLimit}}) {
        // For "net","me" the quotes at 0 and 4 give net, those at 6 and 9 give me, and the third
        // search finds none, so Password stays empty.
        const size_t open = record.find('"', at);
        if (open == std::string_view::npos)
            break;
        const size_t close = record.find('"', open + 1);
        const size_t end = close == std::string_view::npos ? record.size() : close;
        *part = std::string(record.substr(open + 1, std::min(end - open - 1, limit)));
        // The search resumes after the closing quote even when the limit cut the text, so the
        // dropped tail cannot spill into the next one.
        at = close == std::string_view::npos ? record.size() : close + 1;
    }
    return apn;
}

void ApplyQuotedApn(TGpsConfForm& form, const TQuotedApn& apn, const char* apnEdit, const char* userEdit,
                    const char* passwordEdit, const char* operatorList)
{
    // Only user and password pass through here; an APN of "(null)" is shown as it is.
    auto orEmpty = [](const std::string& s) { return s == "(null)" ? QString() : FromAnsi(s); };
    SetControlText(form, apnEdit, FromAnsi(apn.Apn));
    SetControlText(form, userEdit, orEmpty(apn.User));
    SetControlText(form, passwordEdit, orEmpty(apn.Password));
    // Keeps the range below inside the preset array if the count exceeds its size.
    const int presets = std::min(form.FOperatorPresetCount, int(form.FOperatorPresets.size()));
    // Compares what the edits now hold, so they must be filled first.
    const int choice = MatchOperatorPreset({form.FOperatorPresets.begin(), form.FOperatorPresets.begin() + presets},
                                           ControlText(form, apnEdit), ControlText(form, userEdit),
                                           ControlText(form, passwordEdit));
    SetControlIndex(form, operatorList, choice);
}
