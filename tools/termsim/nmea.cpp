/*
 * Frames text as NMEA 0183 sentences, with the checksum XORed over the body alone, so the "$" and
 * "*" stay outside it, and supplies two fixed ones.
 */
#include "termsim/nmea.h"

#include <cstdio>

namespace TermSim {

std::string NmeaSentence(std::string_view body)
{
    unsigned char sum = 0;
    for (unsigned char c : body)
        sum ^= c;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + std::string(body) + tail;
}

std::string NmeaNoise()
{
    return NmeaSentence("GPRMC,123519,A,5545.038,N,03737.000,E,000.0,000.0,010124,,,A")
           + NmeaSentence("GPGGA,123519,5545.038,N,03737.000,E,1,08,0.9,145.0,M,14.0,M,,");
}

} // namespace TermSim
