#pragma once
// The tool's own update check: the version file on the information server names
// the current release and the address of its download page.
#include "server/infoserver.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct TVersionFile {
    QByteArray Title;     // line 1, 8-bit
    QByteArray Address;   // line 2, 8-bit
};

// Lines end with CR; of the answer only the first 511 bytes count. Nothing when
// the title does not name the tool or the address is no http(s) address that a
// browser may be given.
std::optional<TVersionFile> ParseVersionFile(const QByteArray& answer);

// An absolute http:// or https:// address with a host, and nothing a command
// line or a shell could read otherwise.
bool IsWebAddress(const QString& address);

// The version file's path on the information server.
inline constexpr char VersionFilePath[] = "/products/ZD_GSM/Paramix/version.key.txt";

// GET of the version file from base ("http://host[:port]"), refused past
// kVersionFileCap; Complete only when the whole file came with status 200
// (not after 30 s without progress). Runs on any thread with its own event loop.
TInfoAnswer FetchVersionFile(const QString& base);
