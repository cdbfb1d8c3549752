/*
 * Plain character tests for phone and host-name text. The functions keep no state and judge only
 * the form of the text, so a number that passes IsPhoneNumber may still be the placeholder.
 */
#include "transfer/contactcheck.h"

#include <algorithm>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The ten digits of the number the forms show as an example.
constexpr std::string_view PlaceholderDigits = "9000000000";

} // namespace

bool IsPhoneNumber(std::string_view text)
{
    if (text.size() < 3)
        return false;
    const char first = text[0];
    if (!IsDigit(first) && first != '+' && first != '#')
        return false;
    return std::all_of(text.begin() + 1, text.end(), IsDigit);
}

bool IsHostNameText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-' || c == '.';
    });
}

bool IsPlaceholderNumber(std::string_view text)
{
    // The prefix is cut off before comparing, so "+79000000000" and "89000000000" match and
    // "79000000000" does not.
    if (text.starts_with("+7"))
        return text.substr(2) == PlaceholderDigits;
    if (text.starts_with("8"))
        return text.substr(1) == PlaceholderDigits;
    return false;
}
