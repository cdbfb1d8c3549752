/*
 * Keeps settings as raw strings in a map and fills it from .zqc text. The file reader passes the
 * whole content to SeedFromZqc, which splits it into lines, checks the keys with IsRecordKey and
 * stores the accepted records through Set. Seeding never overwrites, whereas a direct Set does, so
 * a setting made earlier survives a later seed.
 */
#include "termsim/settings_store.h"

#include <fstream>
#include <sstream>

namespace TermSim {

namespace {

// The header line a full save begins with.
constexpr std::string_view kZqcHeader = "Zendor Paramix config";

// Makes a rejected line fit for a message: at most 60 bytes, with control bytes written as "\x09".
// The unsigned loop variable lets bytes from 0x80 up pass unchanged.
std::string Printable(std::string_view line)
{
    std::string out;
    for (unsigned char c : line.substr(0, 60)) {
        if (c >= 0x20 && c != 0x7F) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

bool IsRecordKey(std::string_view key)
{
    if (key.empty())
        return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::optional<std::string> SettingsStore::Get(std::string_view key) const
{
    const auto it = FValues.find(std::string(key));
    if (it == FValues.end())
        return std::nullopt;
    return it->second;
}

void SettingsStore::Set(std::string_view key, std::string_view value)
{
    FValues[std::string(key)] = std::string(value);
}

int SettingsStore::SeedFromZqc(std::string_view text, std::vector<std::string>* problems)
{
    int added = 0;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Line ends are LF, CR LF or CR CR LF: swallow the whole run of them
        // for one line, but count a blank line between records.
        size_t next = end;
        while (next < text.size() && text[next] == '\r')
            ++next;
        if (next < text.size() && text[next] == '\n')
            ++next;
        if (next == end)
            next = end + 1;
        pos = next;
        ++lineNumber;

        if (line.empty() || (lineNumber == 1 && line == kZqcHeader))
            continue;
        const size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? line : line.substr(0, eq);
        if (eq == std::string_view::npos || !IsRecordKey(key)) {
            if (problems)
                problems->push_back("line " + std::to_string(lineNumber) + " is not a record, skipped: "
                                    + Printable(line));
            continue;
        }
        std::string_view value = line.substr(eq + 1);
        // The record's ";" ends the value; blanks after it are only separators
        // (the CAN extension line carries one). A line without ";" keeps all.
        const size_t last = value.find_last_not_of(" \t");
        // Only the last ";" is cut, together with the blanks behind it: "a;b; " is stored as
        // "a;b".
        if (last != std::string_view::npos && value[last] == ';')
            value = value.substr(0, last);
        // This also catches keys the store held before the call, so they are reported as repeats
        // as well.
        if (Has(key)) {
            if (problems)
                problems->push_back("line " + std::to_string(lineNumber) + " repeats key " + std::string(key)
                                    + ", the first one counts");
            continue;
        }
        Set(key, value);
        ++added;
    }
    return added;
}

bool SettingsStore::SeedFromZqcFile(const std::string& path, std::string* error,
                                    std::vector<std::string>* problems)
{
    // Binary mode keeps the line ends and 8-bit bytes unconverted. Once the file opens the result
    // is true, even if no record was added.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open settings file " + path;
        return false;
    }
    std::ostringstream data;
    data << in.rdbuf();
    SeedFromZqc(data.str(), problems);
    return true;
}

} // namespace TermSim
