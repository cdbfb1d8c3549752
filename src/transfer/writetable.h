// The write's setter table: one row per block, in wire order, split into
// files by block range. One engine (TGpsConfForm::WriteDeviceConfig) walks it:
// it tests the gates, logs the step line, formats and records the command,
// sends it under the row's answer rule (or queues it), and reports a failure;
// a row only says what its block is and how its value is made.
#pragma once

#include "core/frame/terminalprofile.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class TGpsConfForm;

// How the terminal's answer to a setter is judged and what a failure does.
enum class TWriteRule {
    // Begins with the command less its last two characters; the tenth failure
    // ends the write with an abort line and the failure mark.
    Prefix,
    // Exactly the command less its end character; the first wrong answer or
    // the tenth failure goes to the server-protection test.
    ServerEcho,
    // As ServerEcho, but a wrong answer is tried again like under Prefix.
    ServerEchoRetry,
    // As ServerEcho, with no pause and drain after a late acceptance.
    ServerEchoNoDrain,
    // As ServerEcho; a wrong answer or the tenth failure ends the write.
    PinEcho,
};

// The server-lock guard (lock mask bit 1) in front of a block.
enum class TServerLock {
    None,
    Opens,  // the first block of a guarded group: logs the lock line and skips
    Member, // a further block of the group: skipped without a line
};

// The values a block's command is made of. Texts taken through it are checked
// before anything is sent: a value that would end or split the command is
// never sent.
class TWriteValues {
public:
    explicit TWriteValues(TGpsConfForm& form) : Form(form) {}

    // A control's text as the 8-bit text that goes on the wire.
    std::string Text(const char* control, bool quoted = false);
    // The same for a password, PIN or key: masked in every failure line.
    std::string Secret(const char* control, bool quoted = false);
    // A value the block made from a control (a text it chose or composed).
    std::string Value(std::string value, const char* control, bool quoted = false);

    // The control whose value would split the command and the character, or
    // nothing (empty name) when every value is sound.
    struct TFault {
        std::string Control;
        char Splitter = 0;
    };
    TFault Fault() const;
    const std::vector<std::string>& Secrets() const { return FSecrets; }

    TGpsConfForm& Form;
    // False keeps this command out of the backup file (a line of a list that
    // carries a PIN).
    bool Recorded = true;

private:
    std::string Checked(std::string value, bool quoted, const char* control);
    struct TChecked {
        std::string Control;
        std::string Value;
        bool Quoted;
    };
    std::vector<TChecked> FChecked;
    std::vector<std::string> FSecrets;
};

// The whole command of a block, ending in "$".
using TWriteCompose = std::string (*)(TWriteValues& values);
// One line of a list block: the command of line `line` (from 0), empty for a
// line that sends nothing, nothing past the list's end. The list's length is
// asked anew for every line.
using TWriteLine = std::optional<std::string> (*)(TWriteValues& values, int line);
// Value preparation run when the block is reached; false skips the block (it
// logged why).
using TWritePrepare = bool (*)(TGpsConfForm& form);

struct TWriteRow {
    int Block = 0;               // 1 to 221, the wire order
    const char* Key = "";        // the setting, for log lines
    const char* Format = nullptr; // "KEY=%s;$" with the text of Control ...
    const char* Control = nullptr;
    TWriteCompose Compose = nullptr; // ... or the command made by a named function
    TWriteLine Line = nullptr;       // ... or one command per line of a list
    const char* ErrorRu = "";    // the error subject of the failure lines
    // Every test in front of the block's value preparation, combined.
    TGate Reached = Always();
    // When the step line is logged (the block reached).
    TGate Step = Always();
    const char* StepRu = nullptr;
    const char* StepEn = nullptr;
    TWritePrepare Prepare = nullptr;
    TServerLock Lock = TServerLock::None;
    // Tests after the value preparation and the lock guard.
    TGate Sent = Always();
    TWriteRule Rule = TWriteRule::Prefix;
    bool Recorded = true;          // kept in the backup file
    const char* WrongRu = nullptr; // null: ErrorRu and " (неверный ответ %s)"

    // Building a row reads like its line of the table.
    TWriteRow& If(TGate reached);
    TWriteRow& Then(TGate sent);
    TWriteRow& Says(const char* ru, const char* en);
    TWriteRow& SaysWhen(TGate step, const char* ru, const char* en);
    TWriteRow& Prepared(TWritePrepare prepare);
    TWriteRow& Guarded(TServerLock lock);
    TWriteRow& Rule_(TWriteRule rule);
    TWriteRow& Unrecorded();
    TWriteRow& WrongLine(const char* ru);
};

// A row whose value is the text of one control ("PERIODWR=%s;$", "Edit1").
TWriteRow Setter(int block, const char* format, const char* control, const char* errorRu);
// A row whose command a named function makes.
TWriteRow Composed(int block, const char* key, TWriteCompose compose, const char* errorRu);
// A row that sends the lines of a list, each as a command of its own that is
// answered (or queued) before the next is made.
TWriteRow Listed(int block, const char* key, TWriteLine line, const char* errorRu);

// Gates the write table adds to the profile's.
TGate ServerUnlocked(); // lock mask bit 1 clear
TGate DirectWrite();    // mode 0: to the terminal

// The table's parts, each in its own file, in wire order.
std::span<const TWriteRow> WriteRows001to098(); // writetable_001_098_form.cpp
std::span<const TWriteRow> WriteRows099to161(); // writetable_099_161_form.cpp
std::span<const TWriteRow> WriteRows162to221(); // writetable_162_221_form.cpp
// The whole table.
const std::vector<TWriteRow>& WriteTable();
