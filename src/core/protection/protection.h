#pragma once
// The terminal's protection password without the window: random codes, the
// commands of each firmware band and the judging of their answers, the
// masking of answers before they are logged, the log of protection attempts
// "passlog.txt" and the per-terminal password files of "PASS".
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Upper-case letters without I and O, lower-case letters without l, digits 2-9.
extern const char PasswordAlphabet[];
constexpr int PasswordAlphabetSize = 57;
constexpr int ProtectionPasswordLength = 8;

// A value of the system's secure random source. Should the source fail, ok
// (when given) is false and the value must not be used.
uint32_t MixedRandom(bool* ok = nullptr);
// Eight characters of PasswordAlphabet, each equally likely; empty when the
// secure random source fails (a weak code is never made instead).
std::string RandomPasswordCode();

// Command sets by firmware number: below 720 the old "GSM_SET_SPASSWORD"
// command, up to 1019 the two-field "SUPERPASSWORD", from 1020 on the
// four-field form that also carries the installer.
enum class TProtectionBand { Legacy, TwoField, FourField };
TProtectionBand ProtectionBandFor(int firmwareNumber);

// The third text of the four-field command; the terminal takes it empty.
inline constexpr const char* ProtectionThirdText = "";

std::string ProtectionSetCommand(TProtectionBand band, int level, const std::string& password,
                                 const std::string& installer);
// Old firmware is cleared with a clearing password (a setting), newer firmware
// with the terminal's own password.
std::string ProtectionClearCommand(TProtectionBand band, const std::string& password,
                                   const std::string& clearPassword);

// Why the values cannot go into a protection command: the name of the field
// at fault, or empty when all is well. The password must be 8 characters of
// IsPasswordText (a ":" would shift the fields); the installer and the
// clearing password must not end or split the command.
std::string ProtectionInputFault(TProtectionBand band, const std::string& password, const std::string& installer,
                                 const std::string& clearPassword, bool clearing);

// Old firmware answers exactly "SET_OK" to a taken command.
constexpr uint32_t LegacyAnswerBytes = 6;
enum class TLegacyVerdict { Short, SetOk, Other };
TLegacyVerdict JudgeLegacyAnswer(const char* answer, int count);

// Answers to "SUPERPASSWORD=" commands.
enum class TProtectionVerdict { NoAnswer, Echo, Refused, Wrong };
struct TProtectionJudgement {
    TProtectionVerdict Verdict = TProtectionVerdict::NoAnswer;
    char KeptLevel = 0; // for Refused: the level the terminal keeps
};
TProtectionJudgement JudgeProtectionAnswer(const std::string& command, const std::string& answer);
// How much of an answer is read: the command's length less one, at most 199.
uint32_t ProtectionReadMaximum(int commandLength);

// --- "passlog.txt" -----------------------------------------------------------
QString PassLogPath();
// The date and time of a line: the system's short date and the time of day.
std::string PassLogStamp(const QDateTime& when = QDateTime::currentDateTime());
// Appends one line and CR LF; a file that cannot be opened skips the line.
bool AppendPassLog(const std::string& line);

// --- password files: PASS/<serial>/<serial>pass.txt ---------------------------
// Empty when the serial text cannot name a folder (only letters and digits can).
QString PasswordFilePath(const QString& serialText);
// Writes the password in the protected per-user form, owner-only; false when
// the file cannot be written (nothing is then left behind).
bool SavePasswordFile(const QString& serialText, const std::string& password, QString* path = nullptr);
// The saved password: a protected file that opens for this user into 8
// characters, or the first 8 bytes of a file written in clear. Missing,
// short, or protected for someone else: nothing.
std::optional<std::string> LoadPasswordFile(const QString& serialText, QString* path = nullptr);
