#pragma once
// The configuration lock without the window: the eleven commands that tie a
// terminal to one data server and lock that choice, the record file of the
// lock and the unlock file, both in EECONF/<serial>/ beside the program.
#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

// The lock mask bit that guards the server settings.
constexpr int LockServerBits = 2;

// EEPORT as an integer; 2225 when empty or not a number.
int LockPort(const QString& portText);

// The eleven commands in the order they are sent, each ending in "$"; the
// last is the lock with its code.
std::vector<std::string> LockCommands(const std::string& server, int port, const std::string& code);

// "dd.MM.yyyy" and hours, minutes, seconds: file-safe whatever the locale.
QString LockStamp(const QDateTime& when);
QString LockFolder(int serial);
QString LockRecordPath(int serial, const QDateTime& when);
QString LockUnlockPath(int serial, const QDateTime& when);

// Makes EECONF and the terminal's folder (owner-only) and creates the record
// file owner-only when it is not there, so every line the lock appends stays
// private. False when the file cannot be opened for appending.
bool PrepareLockRecordFile(const QString& path);
// Writes "EEULOCK=2,<code>;" and CR LF as the whole file, owner-only.
bool WriteUnlockFile(const QString& path, const std::string& code);

// The text with the code shown as "*" (for log lines about the lock command).
std::string MaskLockCode(const std::string& text, const std::string& code);
