#include "diag/secretmask.h"

#include <cctype>
#include <initializer_list>

namespace {

// Where a value inside a record or an AT argument list ends.
bool EndsValue(char c)
{
    return c == ';' || c == '\r' || c == '\n' || c == '$' || c == '\0';
}

// Replaces text[from, to) by "*"; returns the position after the star.
size_t Star(std::string& text, size_t from, size_t to)
{
    text.replace(from, to - from, "*");
    return from + 1;
}

// Command names are matched in any case: the modem takes "at+cpin=" as it
// takes "AT+CPIN=", and a key typed in lower case must not escape the mask.
bool KeyAt(const std::string& text, size_t at, std::string_view key)
{
    if (at > text.size() || text.size() - at < key.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != static_cast<unsigned char>(key[i]))
            return false;
    return true;
}

size_t FindKey(const std::string& text, std::string_view key, size_t from = 0)
{
    for (size_t at = from; at + key.size() <= text.size(); ++at)
        if (KeyAt(text, at, key))
            return at;
    return std::string::npos;
}

size_t ValueEnd(const std::string& text, size_t from)
{
    size_t end = from;
    while (end < text.size() && !EndsValue(text[end]))
        ++end;
    return end;
}

// The whole value after each occurrence of key.
void MaskValues(std::string& text, std::string_view key)
{
    for (size_t at = FindKey(text, key); at != std::string::npos; at = FindKey(text, key, at)) {
        // "AT+CPIN=" is an AT command whose arguments are masked on their own.
        if (at >= 2 && KeyAt(text, at - 2, "+C")) {
            at += key.size();
            continue;
        }
        const size_t from = at + key.size();
        const size_t end = ValueEnd(text, from);
        at = end > from ? Star(text, from, end) : from;
    }
}

// Field number field (0 = first) of a comma list after each key; fields may
// be quoted, and a comma inside quotes does not split.
void MaskListField(std::string& text, std::string_view key, std::initializer_list<int> fields)
{
    for (size_t at = FindKey(text, key); at != std::string::npos; at = FindKey(text, key, at)) {
        size_t pos = at + key.size();
        int field = 0;
        while (pos <= text.size()) {
            size_t end = pos;
            bool quoted = false;
            while (end < text.size() && !EndsValue(text[end]) && (quoted || text[end] != ',')) {
                if (text[end] == '"')
                    quoted = !quoted;
                ++end;
            }
            bool masked = false;
            for (int f : fields)
                masked = masked || f == field;
            if (masked && end > pos) {
                // Quotes stay, so the shape of the command can still be read.
                const bool q = text[pos] == '"' && end - pos >= 2 && text[end - 1] == '"';
                const size_t s = q ? pos + 1 : pos;
                const size_t e = q ? end - 1 : end;
                end = e > s ? Star(text, s, e) + (q ? 1 : 0) : end;
            }
            if (end >= text.size() || text[end] != ',')
                break;
            pos = end + 1;
            ++field;
        }
        at = pos;
    }
}

// The third quoted text of each APN record ("APNFULL=", "MODEM2APN=" and the like).
void MaskApnRecords(std::string& text)
{
    for (size_t at = FindKey(text, "APN"); at != std::string::npos; at = FindKey(text, "APN", at + 1)) {
        size_t pos = at + 3;
        while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size() || text[pos] != '=')
            continue;
        int quote = 0;
        const size_t end = ValueEnd(text, pos);
        for (size_t i = pos + 1; i < end; ++i) {
            if (text[i] != '"')
                continue;
            ++quote;
            if (quote == 5) {
                const size_t close = text.find('"', i + 1);
                const size_t stop = close == std::string::npos || close > end ? end : close;
                if (stop > i + 1)
                    Star(text, i + 1, stop);
                break;
            }
        }
    }
}

// "GSM_GET_SPASSWORD" followed by its answer: the level digit and 8 password characters.
void MaskProtectionAnswers(std::string& text)
{
    static constexpr std::string_view kQuery = "GSM_GET_SPASSWORD";
    for (size_t at = FindKey(text, kQuery); at != std::string::npos; at = FindKey(text, kQuery, at + 1)) {
        size_t pos = at + kQuery.size();
        while (pos < text.size() && (text[pos] == '$' || text[pos] == '\r' || text[pos] == '\n' || text[pos] == ' '
                                     || text[pos] == ':' || text[pos] == '='))
            ++pos;
        if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos + 1 < text.size()) {
            const size_t from = pos + 1;
            const size_t to = std::min(text.size(), from + 8);
            Star(text, from, to);
        }
    }
}

} // namespace

std::string MaskSecrets(std::string_view in)
{
    std::string text(in);
    for (std::string_view key : {"PASSWORD=", "PIN=", "WIFIKEY=", "APNPWD="})
        MaskValues(text, key); // "PIN=" covers SIM2PIN= and MODEM2PIN=
    MaskApnRecords(text);
    MaskListField(text, "NTRIP=", {4});
    MaskListField(text, "AT+CPIN=", {0, 1});       // PIN, or PUK and new PIN
    MaskListField(text, "AT+CLCK=", {2});          // facility, mode, password
    MaskListField(text, "AT+CPWD=", {1, 2});       // facility, old and new password
    MaskListField(text, "#SGACT=", {2, 3});
    MaskListField(text, "GSM_SET_APN,", {2});
    MaskProtectionAnswers(text);
    return text;
}

std::string MaskProtectionAnswer(std::string_view answer)
{
    if (answer.empty())
        return {};
    return std::string(1, answer.front()) + (answer.size() > 1 ? "*" : "");
}
