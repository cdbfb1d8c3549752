// Secrets in log lines of the modem checks and consoles show as "*".
#include "diag/secretmask.h"

#include <gtest/gtest.h>

TEST(SecretMask, EverySecretShowsAsAStar)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A value ends at its ";" or line end, while a quoted one runs to the closing quote, so "p,w"
    // becomes a single star. Position decides which fields are hidden: in APNFULL the third, in
    // AT#SGACT both strings, in AT+CPWD both codes after the facility. AT+CLCK hides its third
    // parameter and leaves the number after it, and with two parameters nothing changes. An empty
    // "PIN=" gets no star. Text around the secret, letter case included, must come through
    // unchanged.
    const Case cases[] = {
        {"PASSWORD=Tq8Wx2Lm;", "PASSWORD=*;"},
        {"GSMCOMMAND=PIN=4921;SIM2PIN=1234;$", "GSMCOMMAND=PIN=*;SIM2PIN=*;$"},
        {"MODEM2PIN=0000\r\nWIFIKEY=abcde", "MODEM2PIN=*\r\nWIFIKEY=*"},
        {"APNFULL=\"fleet.apn\",\"fleet\",\"Zq7pass\";", "APNFULL=\"fleet.apn\",\"fleet\",\"*\";"},
        {"MODEM2APN=\"a\",\"\",\"p,w\";", "MODEM2APN=\"a\",\"\",\"*\";"},
        {"NTRIP=2,caster.example,2101,rover,s3cret;", "NTRIP=2,caster.example,2101,rover,*;"},
        {"AT+CPIN=\"4921\"\r\r\nOK", "AT+CPIN=\"*\"\r\r\nOK"},
        {"AT+CPIN=\"12345678\",\"4921\"", "AT+CPIN=\"*\",\"*\""},
        {"AT#SGACT=1,1,\"fleet\",\"Zq7pass\"\r\r\n+CME ERROR: 555", "AT#SGACT=1,1,\"*\",\"*\"\r\r\n+CME ERROR: 555"},
        {"GSM_GET_SPASSWORD$ 2abcdefgh", "GSM_GET_SPASSWORD$ 2*"},
        {"ENTERSPASSWORD=abcdefgh;", "ENTERSPASSWORD=*;"},
        {"PIN=1234,1;$", "PIN=*;$"},
        {"GSM_SET_APN,\"a\",\"u\",\"pass\"$", "GSM_SET_APN,\"a\",\"u\",\"*\"$"},
        // command names in any case, as the modem takes them
        {"at+cpin=\"4921\"\r\r\n+CME ERROR: 16", "at+cpin=\"*\"\r\r\n+CME ERROR: 16"},
        {"At+CpIn=4921", "At+CpIn=*"},
        {"at#sgact=1,1,\"fleet\",\"Zq7pass\"", "at#sgact=1,1,\"*\",\"*\""},
        {"GSMCOMMAND=1000,at+cpin=\"4921\"\r\n;", "GSMCOMMAND=1000,at+cpin=\"*\"\r\n;"},
        {"password=Tq8Wx2Lm;", "password=*;"},
        // PIN change and SIM lock carry PINs too
        {"AT+CLCK=\"SC\",1,\"4921\"", "AT+CLCK=\"SC\",1,\"*\""},
        {"at+clck=\"SC\",0,\"4921\",7\r\r\nOK", "at+clck=\"SC\",0,\"*\",7\r\r\nOK"},
        {"AT+CPWD=\"SC\",\"4921\",\"1234\"", "AT+CPWD=\"SC\",\"*\",\"*\""},
        {"at+cpwd=\"P2\",4921,1234", "at+cpwd=\"P2\",*,*"},
        // what carries no secret stays as it was
        {"AT+CLCK=\"SC\",2", "AT+CLCK=\"SC\",2"},
        {"+CLCK: 1", "+CLCK: 1"},
        {"#SGACT: 10.64.12.7\r\nOK", "#SGACT: 10.64.12.7\r\nOK"},
        {"+CPIN: SIM PIN", "+CPIN: SIM PIN"},
        {"AT+CREG?", "AT+CREG?"},
        {"PIN=", "PIN="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskSecrets(c.in), c.out) << c.in;
    // The leading digit of this answer stays readable and the rest becomes one star, which does
    // not give away the length.
    EXPECT_EQ(MaskProtectionAnswer("2abcdefgh"), "2*");
}
