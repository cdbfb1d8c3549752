#pragma once
// The maker's information server (plain HTTP): the tool's version file and the
// firmware loader program. Its address is a setting of the program's settings
// file, section SERVERS, key InfoServer: a host, or host:port (port 80 without).
// No host is built in: until the setting names one, nothing is asked.
#include <QString>

// "http://host[:port]", without a final "/"; empty while no host is set.
QString InformationServerBase();
