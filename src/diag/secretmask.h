// Lines that carry what the terminal or its modem said, or what the engineer
// typed for them, can hold a PIN or a password: they are masked before they
// reach any log.
#pragma once

#include <string>
#include <string_view>

// The text with every secret it holds shown as one "*": the values of
// PASSWORD=, PIN=, SIM2PIN=, MODEM2PIN=, WIFIKEY= and APNPWD=, the third
// quoted field of an APN record, the password field of an NTRIP record, the
// 8 characters after the level of a protection answer that follows
// "GSM_GET_SPASSWORD", the arguments of AT+CPIN=, the password of AT+CLCK=,
// both passwords of AT+CPWD=, the user and password of AT#SGACT= and the
// password of GSM_SET_APN. Keys and command names match in any case.
std::string MaskSecrets(std::string_view text);
// The answer to the protection query alone: its level digit, then "*" for
// the password.
std::string MaskProtectionAnswer(std::string_view answer);
