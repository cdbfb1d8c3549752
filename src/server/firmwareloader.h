#pragma once
// The maker's firmware loader: fetched from the information server beside its
// detached signature, kept only when both came whole with status 200 within
// their caps and the signature verifies against the maker's public key, and
// started as a process with an argument list from a checked private copy.
#include "server/updatesettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

// A log line in both languages.
using TUpdateLog = std::function<void(const QString& russian, const QString& english)>;

constexpr char kLoaderUrlPath[] = "/products/ZD_GSM/Firmware/MVUSBFWLoader.exe";

// Whether signature is an Ed25519 signature of data by the key in the PEM file
// keyPath; why says what failed.
bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature, const QString& keyPath,
                             QString* why);

// Fetches the loader when none is in place. Fetches run one at a time, so a
// second finds the first's file. Returns whether a loader is in place.
bool FetchLoader(const TUpdateSettings& settings, const TUpdateLog& log);

// A loader ready to start. For a fetched loader, Program is a private copy in
// an owner-only folder (removed with this object) whose very bytes passed the
// signature check; for a local one, the local loader's path.
struct TCheckedLoader {
    QString Program;
    std::unique_ptr<QTemporaryDir> Folder;
};
// Checks the loader right before it starts. A fetched loader that fails is
// deleted with its signature, so the next run fetches it again. A local loader
// is the engineer's own installation and is taken as is.
std::optional<TCheckedLoader> CheckLoader(const TUpdateSettings& settings, const TUpdateLog& log);
// The firmware file's full path and the switch, as separate arguments.
QStringList LoaderArguments(const QString& firmwareName);
