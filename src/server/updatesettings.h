#pragma once
// Where the firmware update goes: the update server, the maker's public key the loader must be signed
// with, and a locally installed loader. Section [UPDATE] of the settings file;
// without a host nothing is contacted. The information server that serves the
// loader is the one the version check asks (SERVERS/InfoServer).
#include <QString>
#include <cstdint>

struct TUpdateSettings {
    QString Host;           // update server's host name, resolved first
    QString Address;        // IPv4 address used when the name does not resolve
    uint16_t Port = 0;      // 0: the port the starter gives (24873)
    QString LoaderKey;      // PEM file of the maker's Ed25519 public key
    QString LocalLoader;    // a loader installed by hand, used instead of a fetched one

    // Whether an update server is named at all; without one nothing is asked.
    bool ServerSet() const { return !Host.isEmpty() || !Address.isEmpty(); }
};

// The one line, instead of a connection error, when no update server is set.
inline constexpr char kUpdateServerNotSetRu[] = "Адрес сервера обновлений не задан, обновления прошивки не проверены";
inline constexpr char kUpdateServerNotSetEn[] = "The update server is not set; firmware updates are not checked";

TUpdateSettings ReadUpdateSettings();
