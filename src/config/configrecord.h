// Reading a configuration record's fields with a scanf format (the lookup is
// in config/recordtext.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest record the decoder copies.
constexpr size_t kMaxRecordLength = 2500;

// One field read by ScanRecord: integers (of any conversion, "%c" included) in
// Int, "%g" and "%f" in Real.
struct TScanField {
    long long Int = 0;
    double Real = 0;
};

// Reads a record with a scanf format ("%d", "%u", "%X", "%x", "%llx", "%LX" (64 bits, as "%llX"), "%c",
// "%g" and "%f" into a float, "%lf" into a double, with an optional width as
// in "%02X"), in the C locale, as one
// sscanf call would: conversion by conversion until one fails. Returns the
// fields read; their number is what sscanf would have counted. "%d" and "%X"
// keep sscanf's 32-bit results ("%X" of FFFFFFFF is 4294967295, "%d" of -1 is -1).
std::vector<TScanField> ScanRecord(std::string_view record, const char* format);
