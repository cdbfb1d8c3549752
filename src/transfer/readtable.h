// The full read's query table: one row per block, in wire order, split into
// files by block range. One engine (TGpsConfForm::ReadDeviceConfig) walks it:
// it formats the query, purges, sends, reads, judges the answer by the row's
// rule, retries, pauses and logs; a row only says what its block is and what an
// accepted answer sets.
#pragma once

#include "config/configrecord.h"
#include "core/frame/terminalprofile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class TGpsConfForm;

enum class TReadRule {
    // The answer begins with Prefix (the key and "="); the value follows it.
    Prefix,
    // Begins with Prefix; the whole answer is then read with Format. Fewer
    // fields than the format holds: the parse-error line, nothing set, and the
    // block is done all the same.
    PrefixFields,
    // Reading the answer with Format yields exactly Fields fields.
    Scan,
    // As Scan; a failed scan of an answer that begins with Prefix is still
    // accepted, and the apply is told so (Fallback).
    ScanFallback,
    // ApplyConfigText finds a key it knows in the answer.
    Decoder,
};

// An accepted answer, as the row's apply sees it.
struct TReadAnswer {
    QObject* Sender = nullptr;      // the read's sender, for rows that pass it on
    std::string_view Text;          // the whole answer as received
    std::string_view Value;         // Prefix: the value after the prefix
    std::vector<TScanField> Fields; // Scan, ScanFallback, PrefixFields: the fields read
    bool Fallback = false;          // ScanFallback accepted on its prefix alone
    // The step line's arguments, in the order of its conversions, as texts
    // (the apply fills them when the row's step line has any).
    std::vector<std::string> StepArguments;
    bool LogStep = true;            // a row may leave its step line out
};

// Puts an accepted answer into the window.
using TReadApply = void (*)(TGpsConfForm& form, TReadAnswer& answer);
// A row's maximum answer size computed when the block is sent.
using TReadMaximum = int (*)(TGpsConfForm& form);
// A step between blocks, run only after the row's block was sent and answered.
using TReadAfter = void (*)(TGpsConfForm& form, QObject* sender);

struct TReadRow {
    int Block;              // 1 to 246, the wire order
    const char* Query;      // "GIP$"
    int Maximum;            // most bytes read (0: MaximumOf decides)
    TGate Sent;             // every gate test on the block's path, combined
    TReadRule Rule;
    const char* Prefix;     // key and "=" (Prefix, PrefixFields, ScanFallback)
    const char* Format;     // scanf format (PrefixFields, Scan, ScanFallback)
    int Fields;             // Scan, ScanFallback: fields it must yield
    TReadApply Apply;       // null only for Decoder rows, whose decoder applies
    const char* StepRu;
    const char* StepEn;
    const char* ErrorRu;
    const char* ErrorEn;
    const char* ParseErrorRu = nullptr; // PrefixFields: with one "%s", the answer
    const char* ParseErrorEn = nullptr;
    TReadMaximum MaximumOf = nullptr;
    TReadAfter After = nullptr;
};

// The engine's fixed numbers: attempts per block, the pause after each failed
// attempt, and the largest maximum any block reads.
constexpr int kReadAttempts = 10;
constexpr int kReadPauseMs = 100;
constexpr uint32_t kReadAnswerBytes = 1000;

// What came, as text: the first count bytes (at most maximum) up to the first
// NUL.
std::string_view ReceivedText(const char* buffer, int32_t count, uint32_t maximum);
// The value of a Prefix answer: after the prefix, up to the first ";", CR or
// LF, or to the end of what came.
std::string_view PrefixValue(std::string_view text, size_t prefixLength);
// A value the terminal reports for "nothing set": exactly "(null)", or one
// whose first byte is 0xFF (unwritten memory).
bool IsAbsentValue(std::string_view value);

enum class TReadVerdict {
    Accepted,   // apply and log the step line
    ParseError, // PrefixFields with too few fields: the parse-error line, block done
    Rejected,   // the attempt failed
};
// Judges one answer by the row's rule and fills what the apply sees. A
// Decoder row's answer is applied while it is judged.
TReadVerdict JudgeReadAnswer(TGpsConfForm& form, const TReadRow& row, std::string_view text,
                             TReadAnswer& answer);

// One block by the engine's template: up to ten attempts with their pauses;
// false after the tenth failure (its error line logged, the device closed).
bool ReadTableBlock(TGpsConfForm& form, const TReadRow& row, QObject* sender);

// The table's parts, each in its own file, in wire order.
std::span<const TReadRow> ReadRows001to064(); // readtable_001_064_form.cpp
std::span<const TReadRow> ReadRows065to122(); // readtable_065_122_form.cpp
std::span<const TReadRow> ReadRows123to246(); // readtable_123_246_form.cpp
// The whole table, blocks 1 to 246.
const std::vector<TReadRow>& ReadTable();
