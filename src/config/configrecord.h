// Configuration records: a key with its "=", a value and ";", in 8-bit text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The record of key (which includes its "=") in text: the key, "=" and the
// value up to the first ";", TAB, LF, CR or the end, cut to maxLength
// characters. A record is found when it begins the text or when the key's
// first occurrence follows TAB, blank, CR, LF or ";"; only that first
// occurrence is looked at, so "IP=" is not found in "ZIP=5;IP=1.2.3.4;". The
// text ends at its first NUL.
std::optional<std::string> FindConfigKey(std::string_view text, std::string_view key, size_t maxLength);

// The longest record the decoder copies.
constexpr size_t kMaxRecordLength = 2500;

// One field read by ScanRecord: integers (of any conversion, "%c" included) in
// Int, "%g" and "%f" in Real.
struct TScanField {
    long long Int = 0;
    double Real = 0;
};

// Reads a record with a scanf format ("%d", "%u", "%X", "%x", "%llx", "%c",
// "%g" and "%f" into a float, "%lf" into a double, with an optional width as
// in "%02X"), in the C locale, as one
// sscanf call would: conversion by conversion until one fails. Returns the
// fields read; their number is what sscanf would have counted. "%d" and "%X"
// keep sscanf's 32-bit results ("%X" of FFFFFFFF is 4294967295, "%d" of -1 is -1).
std::vector<TScanField> ScanRecord(std::string_view record, const char* format);
