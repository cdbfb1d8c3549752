#pragma once
// The maker's information server (plain HTTP): the tool's version file and the
// firmware loader program. Its address is a setting of the program's settings
// file, section SERVERS, key InfoServer: a host, or host:port (port 80 without).
// No host is built in: until the setting names one, nothing is asked.
#include <QByteArray>
#include <QString>

class QNetworkRequest;

// "http://host[:port]", without a final "/"; empty while no host is set.
QString InformationServerBase();

// Longest answers taken from the information server. The transfer time-out
// only limits a pause, so an answer that never ends would fill memory: each
// answer has a cap well above what it holds, past which it is refused.
// The version file is two short lines, of which 511 bytes are used.
inline constexpr qint64 kVersionFileCap = 64 * 1024;
// The loader program is a few MiB; room for it to grow.
inline constexpr qint64 kLoaderCap = 64 * 1024 * 1024;
// A detached Ed25519 signature is 64 bytes.
inline constexpr qint64 kLoaderSignatureCap = 4 * 1024;

struct TInfoAnswer {
    int Status = 0;
    QByteArray Data;
    QString Error;          // the network's error text; empty when none
    bool TooLong = false;   // more than the cap announced or sent: refused, Data empty
    bool Complete = false;  // status 200, no error, every announced byte, within the cap
};

// One GET on the calling thread (its own event loop) with the 30 s time-out
// for a pause; the body is taken as it comes and the request is aborted as
// soon as more than cap bytes are announced or have come.
TInfoAnswer InfoServerGet(QNetworkRequest request, qint64 cap);

// The log line, Russian and English, of an answer refused for its length.
QString TooLongRussian(const QString& path, qint64 cap);
QString TooLongEnglish(const QString& path, qint64 cap);
