// The one decoder of configuration texts: it walks the key registry, finds
// each key once and lets the key's row put the value into the window. It
// never refreshes the pages; its callers run the firmware and hardware rules
// when they need them.
#include "config/decoderkeys_form.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "vcl/vcl.h"

#include <bitset>
#include <cstdio>

namespace {

// The longest record the lookup copies.
constexpr size_t kRecordLength = 2500;

const char* const kUnsetAddress = "255.255.255.255";

// The text of an edit, plain or labelled; false when the window lacks it.
bool SetEditText(TGpsConfForm& form, const char* name, const QString& text)
{
    QObject* control = form.FindControl(QString::fromLatin1(name));
    if (auto* edit = qobject_cast<TEdit*>(control)) {
        edit->SetText(text);
        return true;
    }
    if (auto* labelled = qobject_cast<TLabeledEdit*>(control)) {
        labelled->SetText(text);
        return true;
    }
    return false;
}

// A server address: the unset marker shows as an empty edit.
bool ApplyServerAddress(TGpsConfForm& form, const char* name, const TFoundRecord& record)
{
    QString text = FromAnsi(record.Value());
    if (text == QLatin1String(kUnsetAddress))
        text.clear();
    return SetEditText(form, name, text);
}

// Where a text's records begin. A key is found only at the start of a record
// (the text's start or after a separator), so a key that begins no record is
// skipped without searching the whole text for it.
class TRecordStarts {
public:
    explicit TRecordStarts(std::string_view text)
        : m_text(text.substr(0, text.find('\0')))
    {
        for (size_t i = 0; i < m_text.size(); ++i)
            if (i == 0 || StartsRecord(m_text[i - 1])) {
                m_starts.push_back(i);
                m_first.set(static_cast<unsigned char>(m_text[i]));
            }
    }

    bool MayBegin(std::string_view key) const
    {
        if (key.empty() || !m_first.test(static_cast<unsigned char>(key[0])))
            return false;
        for (size_t start : m_starts)
            if (m_text.substr(start, key.size()) == key)
                return true;
        return false;
    }

private:
    std::string_view m_text;
    std::vector<size_t> m_starts;
    std::bitset<256> m_first;
};

} // namespace

const std::vector<TDecoderKey>& DecoderKeys()
{
    static const std::vector<TDecoderKey> keys = [] {
        std::vector<TDecoderKey> all;
        for (std::span<const TDecoderKey> block :
             {DecoderKeysFrame(), DecoderKeysServers(), DecoderKeysInputs(), DecoderKeysCan()})
            all.insert(all.end(), block.begin(), block.end());
        return all;
    }();
    return keys;
}

TDecoderKeyCount CountDecoderKeys()
{
    TDecoderKeyCount count;
    for (const TDecoderKey& key : DecoderKeys())
        ++(key.Apply ? count.Built : count.NotBuilt);
    return count;
}

bool TGpsConfForm::ApplyConfigText(std::string_view text)
{
    // The connected terminal's identity stays as the terminal reported it.
    const bool noTerminal = FCurrentDevice.Serial == 0 || FCurrentDevice.Serial == -1;
    bool result = false;
    const TRecordStarts starts(text);
    for (const TDecoderKey& key : DecoderKeys()) {
        if (!starts.MayBegin(key.Key))
            continue;
        std::optional<std::string> copied = FindConfigRecord(text, key.Key, kRecordLength);
        if (!copied)
            continue;
        const TFoundRecord record{text, std::move(*copied), std::char_traits<char>::length(key.Key)};
        bool applied = false;
        if (key.Apply && (key.Rule != TKeyRule::Identity || noTerminal))
            applied = key.Apply(*this, record);
        if (key.Rule != TKeyRule::AppliedOnly || applied)
            result = true;
        if (key.Then)
            (this->*key.Then)(nullptr);
    }
    return result;
}

bool ApplyHardwareKey(TGpsConfForm& form, const TFoundRecord& record)
{
    unsigned int mask = 0;
    if (std::sscanf(record.Record.c_str(), "HARDWARE=%X;", &mask) != 1)
        return false;
    form.FHardwareMask = mask;
    return true;
}

bool ApplyVersionKey(TGpsConfForm& form, const TFoundRecord& record)
{
    const std::string value(record.Value());
    TVersionIdentity identity;
    if (!ParseVersionIdentity(value, identity))
        return false;
    form.ShowVersionIdentity(FromAnsi(value), identity);
    // Settings texts name HEXL and JUNT terminals, too, as having a
    // receiver of their own.
    if (form.FModelHexlJunt)
        form.SetInternalGlonass(1);
    return true;
}

bool ApplyIpKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyServerAddress(form, "ip", record);
}

bool ApplyModem2IpKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyServerAddress(form, "MODEM2IP", record);
}
