#pragma once
// Character tests of the phone-number and host-name fields (8-bit text).
#include <string_view>

// At least 3 characters; a digit, '+' or '#' first, digits after it.
bool IsPhoneNumber(std::string_view text);
// Latin letters, digits, '-' and '.' only; an empty text passes.
bool IsHostNameText(std::string_view text);
// The placeholder the forms are shipped with, in its international ("+7")
// or national ("8") form.
bool IsPlaceholderNumber(std::string_view text);
