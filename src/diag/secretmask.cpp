#include "diag/secretmask.h"

#include <cctype>

namespace {

bool EndsValue(char c) { return c == ';' || c == ',' || c == '$' || c == '\r' || c == '\n' || c == '\0'; }
bool EndsLine(char c) { return c == ';' || c == '$' || c == '\r' || c == '\n' || c == '\0'; }

void Blank(std::string& s, size_t from, size_t to)
{
    for (size_t i = from; i < to && i < s.size(); ++i)
        s[i] = '*';
}

// "KEY=value": the value up to the next separator (a PIN's ",1" protect flag
// stays). The keys also find their longer relatives: "PIN=" finds "SIM2PIN="
// and "MODEM2PIN=", "PASSWORD=" the password commands of the protection.
void MaskKeyValues(std::string& s)
{
    static constexpr std::string_view keys[] = {"PASSWORD=", "PIN=", "WIFIKEY="};
    for (std::string_view key : keys)
        for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1)) {
            for (size_t i = at + key.size(); i < s.size() && !EndsValue(s[i]); ++i)
                if (s[i] != '"')
                    s[i] = '*';
        }
}

// The contents of quoted fields number first and on (1-based) after from, up
// to the end of the record; with unquoted, every argument after the first
// comma-separated ones counts too.
void MaskQuoted(std::string& s, size_t from, int first, int last)
{
    int field = 0;
    size_t i = from;
    while (i < s.size() && !(EndsLine(s[i]) && s[i] != '\0')) {
        if (s[i] != '"') {
            ++i;
            continue;
        }
        const size_t open = i + 1;
        size_t close = s.find('"', open);
        if (close == std::string::npos)
            close = s.size();
        ++field;
        if (field >= first && field <= last)
            Blank(s, open, close);
        i = close + 1;
    }
}

// Access point records: access point, user, password, each quoted.
void MaskApn(std::string& s)
{
    for (size_t at = s.find("APN"); at != std::string::npos; at = s.find("APN", at + 1)) {
        size_t i = at + 3;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
            ++i;
        if (i < s.size() && (s[i] == '=' || s[i] == ','))
            MaskQuoted(s, i, 3, 3);
    }
}

// "NTRIP=mode,address,port,user,password;"
void MaskNtrip(std::string& s)
{
    for (size_t at = s.find("NTRIP="); at != std::string::npos; at = s.find("NTRIP=", at + 1)) {
        size_t i = at + 6;
        for (int commas = 0; i < s.size() && commas < 4 && !EndsLine(s[i]); ++i)
            if (s[i] == ',')
                ++commas;
        size_t end = i;
        while (end < s.size() && !EndsLine(s[end]))
            ++end;
        Blank(s, i, end);
    }
}

// The modem's PIN and PUK entry and the GPRS login of its context.
void MaskAtCommands(std::string& s)
{
    for (size_t at = s.find("+CPIN="); at != std::string::npos; at = s.find("+CPIN=", at + 1)) {
        size_t end = at + 6;
        while (end < s.size() && s[end] != '\r' && s[end] != '\n' && s[end] != ';' && s[end] != '$')
            ++end;
        for (size_t i = at + 6; i < end; ++i)
            if (s[i] != '"' && s[i] != ',')
                s[i] = '*';
    }
    for (size_t at = s.find("#SGACT="); at != std::string::npos; at = s.find("#SGACT=", at + 1)) {
        // "#SGACT=<cid>,<state>,<user>,<password>": the third and fourth arguments
        size_t i = at + 7;
        int field = 1;
        while (i < s.size() && s[i] != '\r' && s[i] != '\n' && s[i] != ';' && s[i] != '$') {
            if (s[i] == ',')
                ++field;
            else if (field >= 3 && s[i] != '"')
                s[i] = '*';
            ++i;
        }
    }
}

} // namespace

std::string MaskSecrets(std::string_view text)
{
    std::string s(text);
    MaskAtCommands(s);
    MaskApn(s);
    MaskNtrip(s);
    MaskKeyValues(s);
    return s;
}

std::string MaskProtectionAnswer(std::string_view answer)
{
    std::string s(answer);
    Blank(s, 1, 9);
    return s;
}
