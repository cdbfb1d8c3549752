// The decoder: every configuration record of a text into the controls of the
// window. Each key is looked up once, in the order of the table; a key found
// makes the result true whatever its value, and a value that does not read
// leaves its controls as they were.
#include "config/configrecord.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/composer_form.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

using TApplyRecord = void (*)(TGpsConfForm& form, const std::string& record);

struct TDecoderKey {
    const char* Key;
    TApplyRecord Apply;
};

// String sensors: a period (and for the RS-232 sensors a passive switch), then
// sixteen sensors of an address and a channel mask from field first on. A
// record that does not hold every field changes no sensor; the preview shows
// the record either way.
void ApplySensors(TGpsConfForm& form, const std::vector<TScanField>& f, size_t first, const char* addressPrefix,
                  const char* addressFormat, const char* maskPrefix)
{
    for (int i = 0; i < 16; ++i) {
        const auto address = unsigned(f[first + size_t(2 * i)].Int);
        const auto mask = uint32_t(f[first + size_t(2 * i) + 1].Int);
        if (auto* edit = Numbered<TEdit>(form, addressPrefix, i))
            edit->SetText(FromAnsi(Format(addressFormat, address)));
        if (auto* list = Numbered<TCheckListBox>(form, maskPrefix, i))
            SetCheckedMask(*list, mask & 0xFFFF);
    }
}

void ApplyStrunaConf(TGpsConfForm& form, const std::string& record)
{
    const std::vector<TScanField> f = ScanRecord(
        record, "STRUNACONF=%d:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:"
                "%X,%X:%X,%X:%X,%X");
    if (f.size() == 33) {
        form.STRUNAP->SetText(FromAnsi(Format("%u", unsigned(f[0].Int))));
        ApplySensors(form, f, 1, "STRUNAA", "%X", "STRUNAF");
    }
    form.STRUNACONF->SetText(FromAnsi(record));
}

void ApplyIglaConf(TGpsConfForm& form, const std::string& record)
{
    const std::vector<TScanField> f = ScanRecord(
        record, "IGLACONF=%d,%d:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:%X,%X:"
                "%X,%X:%X,%X:%X,%X");
    if (f.size() == 34) {
        form.IGLAP->SetText(FromAnsi(Format("%u", unsigned(f[0].Int))));
        form.IGLAPASSIVE->SetChecked(f[1].Int == 1);
        ApplySensors(form, f, 2, "IGLAA", "%02X", "IGLAF");
    }
    form.IGLACONF->SetText(FromAnsi(record));
}

// The keys in the decoder's order. Keys are added here as their pages are built.
constexpr TDecoderKey kDecoderKeys[] = {
    {"STRUNACONF=", ApplyStrunaConf},
    {"IGLACONF=",   ApplyIglaConf},
};

}   // namespace

bool TGpsConfForm::ApplyConfigText(const std::string& text)
{
    bool found = false;
    for (const TDecoderKey& key : kDecoderKeys) {
        const std::optional<std::string> record = FindConfigRecord(text, key.Key, kMaxRecordLength);
        if (!record)
            continue;
        found = true;
        key.Apply(*this, *record);
    }
    return found;
}
