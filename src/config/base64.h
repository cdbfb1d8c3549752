// Base64 of the setting blocks carried in configuration records: the standard
// alphabet, "=" filling the last group (RFC 4648).
#pragma once

#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);

// Results of Base64Decode besides the byte count.
constexpr int kBase64BadLength = -1;   // the length is not a multiple of 4
constexpr int kBase64TooLong = -2;     // the bytes would not fit the capacity

// Decodes text into out and returns the byte count, or one of the errors above
// (out is then left empty). A character outside the alphabet, and "="
// wherever it stands, counts as 0 and is no error.
int Base64Decode(std::string_view text, std::string& out, size_t capacity);
