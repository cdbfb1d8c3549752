#pragma once
// The program-wide buffer of log lines on their way to "dialog.txt".
// Lines gather in a 4,096-byte buffer (at most 4,095 characters); a line added
// while the buffer already held more than 2,048 characters sends the buffer to
// the file. Lines never get lost: one that does not fit sends the buffer first,
// and one longer than the whole buffer goes to the file whole.
#include <QDateTime>
#include <QString>
#include <string>

// The date and time as the desktop shows them: the user's short date, a
// blank, and the time with seconds in the user's long time form (without the
// time zone that Qt's long form adds).
QString DateTimeText(const QDateTime& when);
// DateTimeText of now. A log line per exchange asks for it many times a
// second, so the text is made once per second of local time.
QString NowDateTimeText();

constexpr size_t LogBufferSize = 4096;
constexpr size_t LogFlushThreshold = 2048;

// The log file, beside the program.
QString LogFilePath();

// Append one ready line (8-bit bytes, CR LF included) with the flush rule.
void AppendLogLine(const std::string& bytes);
// Append the buffer to "dialog.txt" and empty it; an empty buffer leaves the
// file untouched. A file that cannot be opened loses the lines but logging goes on.
void FlushLogBuffer();
// Empty the buffer without writing it.
void ClearLogBuffer();
size_t LogBufferUsed();
std::string LogBufferText();

// Flush the buffer also when the program ends on an error (uncaught exception,
// fatal signal).
void InstallLogFlushOnCrash();
