// The terminal's settings: key -> value, 8-bit bytes kept exactly as they came
// (Windows-1251 texts, 0xFF markers, quotes, commas). Seeded from a .zqc file
// and changed by every setter the tool sends.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

class SettingsStore {
public:
    std::optional<std::string> Get(std::string_view key) const;
    void Set(std::string_view key, std::string_view value);
    bool Has(std::string_view key) const { return FValues.count(std::string(key)) != 0; }
    size_t Size() const { return FValues.size(); }
    const std::map<std::string, std::string>& Values() const { return FValues; }

    // Adds the records of a .zqc text: one "KEY=value;" per line; a header
    // line, blank lines and LF, CR LF or CR CR LF line ends are allowed. A key
    // that occurs twice counts at its first occurrence, as the tool reads it;
    // keys already in the store are not replaced. Lines that are not records
    // are skipped and described in problems. Returns the number of records added.
    int SeedFromZqc(std::string_view text, std::vector<std::string>* problems = nullptr);

    // Reads a .zqc file and seeds from it; false (and error) when unreadable.
    bool SeedFromZqcFile(const std::string& path, std::string* error = nullptr,
                         std::vector<std::string>* problems = nullptr);

private:
    std::map<std::string, std::string> FValues;
};

// A key of a configuration record: upper-case ASCII letters and digits
// ("485SPEED" begins with a digit).
bool IsRecordKey(std::string_view key);

} // namespace TermSim
