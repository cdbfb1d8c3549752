#pragma once
// Key filters of the edit fields: which named field takes which filter, and
// the filters themselves. A filter judges one typed character; text set by
// the program and pasted text are not filtered.
//
// The US-layout rule of the password and APN fields: a program cannot switch
// the user's keyboard layout on Linux, so a character outside ASCII typed into
// those fields is dropped and "Illegal layout %X" is logged with the input
// locale's identifier; the layout itself stays as the user set it.
#include <QLocale>
#include <cstdint>
#include <vector>

enum class TKeyFilter {
    Number,   // digits, "*"
    Ip,       // digits, "."
    Phone,    // digits, "+", "#", "*"
    Password, // Latin letters and digits, US layout
    Apn,      // any character, US layout
    Free,     // any character (the USSD code)
    Coordinate,     // digits (point 1's coordinates and radius)
    CoordinateCopy, // digits and Ctrl+C (points 2 and 3)
    Name,     // codes 48 to 122, blank, "-", ".", US layout
    Address,  // codes 48 to 122, ",", "-", ".", US layout
    WifiKey,  // any character but ";", which would end the record
    Ssid,     // Latin letters, digits, "_", "-", "+", ".", blank
};

struct TKeyFilterRow {
    const char* Field;   // the control's stored name
    TKeyFilter Filter;
    const char* Handler; // the key-press handler the field runs
};

// Every filtered field, in one place.
const std::vector<TKeyFilterRow>& KeyFilterTable();

enum class TKeyVerdict { Pass, Drop, IllegalLayout };
// Ctrl+C (3), Backspace (8) and Ctrl+V (22) pass every filter but Coordinate,
// which takes no Ctrl+C.
TKeyVerdict JudgeKey(TKeyFilter filter, char16_t key);
bool NeedsUsLayout(TKeyFilter filter);

// A Windows-style layout identifier for a locale (language id in both
// halves, 0x04190419 for Russian); 0x10001000 for a language not known here.
uint32_t LayoutIdForLocale(const QLocale& locale);
// The identifier of the input locale now active for the application.
uint32_t InputLocaleId();
