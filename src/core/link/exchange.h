#pragma once
// Commands to the terminal and the judging of its answers: the command
// buffer, formatting (and recording into a command file), the answer time
// budget, and the echo rules by which every setter is confirmed.
#include "core/services/codec.h"
#include "core/services/textformat.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// The outgoing command: at most 2,047 characters and the NUL.
struct TCommandBuffer {
    static constexpr int Capacity = 2048;
    char Text[Capacity] = {};
    int32_t Length = 0;
    // Set when the formatted command did not fit: such a command is never sent,
    // so a terminal never gets half a command.
    bool Refused = false;

    std::string Str() const { return std::string(Text, static_cast<size_t>(Length)); }
};

// Fill the buffer with a formatted command (8-bit bytes; QString arguments are
// converted to Windows-1251). A command longer than 2,047 characters is
// refused: the buffer is left empty with Refused set, and -1 returned.
int FormatCommandText(TCommandBuffer& buffer, const std::string& text);
// Also append the command to a command file: the buffer's last character
// becomes CR, and the file gets the command and CR LF. An empty path, or a
// file that cannot be opened, leaves the command as formatted.
int SaveCommandToFile(TCommandBuffer& buffer, const QString& path);

namespace exchange_detail {
template <class T>
const T& Wire(const T& v) { return v; }
inline std::string Wire(const QString& v) { return ToAnsi(v); }
} // namespace exchange_detail

template <class... A>
int FormatCommand(TCommandBuffer& buffer, const char* format, const A&... values)
{
    return FormatCommandText(buffer, Format(format, exchange_detail::Wire(values)...));
}

template <class... A>
int FormatAndSaveCommand(TCommandBuffer& buffer, const QString& path, const char* format, const A&... values)
{
    if (FormatCommand(buffer, format, values...) != 0)
        return -1;
    return SaveCommandToFile(buffer, path);
}

// Ends the text at its first CR or LF.
void CutLineEnds(char* text);
void CutLineEnds(std::string& text);

// The terminal's configuration lock mask ("EELOCK=%08X;"): bit 0 locks the
// choice of transport, bit 1 the server addresses.
extern uint32_t ParameterLockMask;
bool IsParameterLocked(int n);

// Digits, ASCII letters and "[", "]", "^", "_", "`" only, in the first count characters.
bool IsPasswordText(const char* text, int count);

// An answer to a command that carries secrets, fit for the log. Only the
// leading part that matches the command's own head (the command before its
// first secret) is shown as it came; after it every letter, digit and
// character of a secret shows as "*", so an echo cut anywhere shows no piece
// of a secret. Without a non-empty secret the answer is returned unchanged.
std::string MaskAnswerToSecretCommand(const std::string& answer, const std::string& command,
                                      const std::vector<std::string>& secrets);

// Reads without data the current answer read may still make.
extern int EmptyReadBudget;
// One read without data: the budget goes down by one, to 0 at the least.
void CountEmptyReadBudget();

// The answer time budget in ms: 50 per attempt plus a base by the connected serial.
int AnswerBudgetMs(int32_t connectedSerial, int attempt);

// Echo rules of setters: the prefix rule for setters in general, the exact
// rule for the server-address and PIN setters.
enum class TEchoRule { Prefix, Exact };
enum class TEchoVerdict { Accepted, Short, Wrong };
TEchoRule EchoRuleForKey(const std::string& key);
// Judge the answer (count bytes) to a command of length L, end character included.
TEchoVerdict CheckEcho(TEchoRule rule, const char* command, int length, const char* answer, int count);

struct TSetterResult {
    bool Accepted = false;
    int Attempt = -1;              // the attempt that was accepted
    TEchoVerdict Last = TEchoVerdict::Short;
    bool AnythingArrived = false;  // for a short failure: whether any byte came back
    std::string Answer;            // the accepted answer, line ends cut
    std::string LastAnswer;        // the last answer judged, as it came (accepted: cut)
    bool Sent = true;              // false: the command could not go out at all
};

constexpr int SetterAttempts = 10;
constexpr uint32_t SetterAnswerBytes = 1200;
// Room for a setter's whole echo: every command fits, so none is judged by a part.
constexpr uint32_t SetterEchoBytes = TCommandBuffer::Capacity;
