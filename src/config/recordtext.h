// Configuration records ("KEY=value;") as every text that carries settings
// holds them: finding one record by its key, the Base64 coding of the setting
// blocks, and the check of a vehicle identification number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Base64 alphabet's characters map to their values 0..63, every other
// byte to 0. Filled once by InitBase64Table, only read afterwards.
extern int8_t Base64DecodeTable[256];
void InitBase64Table();

// True for a character after which a record begins: TAB, blank, CR, LF, ";".
bool StartsRecord(char c);

// The record of a key (its "=" included) in a configuration text: found only
// when the text begins with the key, or when the key's first occurrence
// follows TAB, blank, CR, LF or ";" (a later occurrence is never looked at, so
// "IP=" is not found after "MODEM2IP="). The copy holds key and value, up to
// the first ";", TAB, LF, CR or NUL, at most maxLength characters.
std::optional<std::string> FindConfigRecord(std::string_view text, std::string_view key, size_t maxLength);
// The same on NUL-terminated texts: out takes maxLength + 1 bytes; returns
// out, or null when the record is not found.
char* FindConfigKey(const char* text, const char* key, int keyLength, int maxLength, char* out);

// True when the first 17 characters are "A".."Z" or "0".."9".
bool IsValidVin(const char* text);

// The encoded text and a NUL; its length, or -1 when they do not fit the
// capacity (nothing written then).
int Base64Encode(const uint8_t* input, int length, char* output, int capacity);
// The bytes of a Base64 text: their count, 0 for an empty text, -1 for a
// length that is not a multiple of 4, -2 when they exceed the capacity
// (nothing written in either case). "=" and characters outside the alphabet
// decode as 0.
int Base64Decode(const char* text, int length, uint8_t* output, int capacity);
