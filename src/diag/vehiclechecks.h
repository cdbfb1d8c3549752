// The answers of the tachograph, passenger-flow and fuel-dispenser checks,
// and the texts their pages and logs show of them.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>

// ---- Tachograph --------------------------------------------------------

// "TACHOINFO=%X,%X,%X,%X,<driver>": the current words A and B, then the last
// saved A and B. False unless all four words convert.
bool ParseTachoInfo(const char* answer, std::array<uint32_t, 4>& words);

// The texts of the 14 value rows for one pair of words (A, B). The state
// texts are the tachograph message's own, in English in either language.
std::array<QString, 14> TachoRowTexts(uint32_t a, uint32_t b);

// The driver name from ISO-8859-5 to Windows-1251, in place up to the
// terminating zero; the code-page byte, other control bytes and ";" become
// blanks.
void ConvertIso88595(char* text);

// What the driver identification shows of a tachograph answer: its fifth
// field on, converted in place (so the answer then holds the converted name)
// when the tachograph marks it ISO-8859-5; "---" when there is none. The shown
// text ends before the first ";", CR or LF.
QString DriverIdentification(std::string& answer);

// ---- Passenger flow ----------------------------------------------------

inline constexpr int kDoors = 16;
// Five groups of 16 values, door 1 first in each: total boarding, total
// alighting, boarding, alighting, door status.
using TPassengerFlow = std::array<uint32_t, 5 * kDoors>;

// "PPFLOW=" and the five groups, values joined by ",", groups by ":". False
// unless exactly 80 values convert.
bool ParsePassengerFlow(const char* answer, TPassengerFlow& values);

// "Откр., кат. 1, ошибка закр." and the like (English when not russian).
QString DoorStatusText(uint32_t status, bool russian);

// People moving or a door reporting an error: such a tick is always logged.
bool PassengerFlowEventful(const TPassengerFlow& values);

// ---- Fuel dispenser ----------------------------------------------------

// "ZAPRAV=<flag>,<packet>,<address>,<card>,<volume>,<duration>;" in decimal.
struct TDispenserLoad {
    int Flag = 0;
    int Packet = 0;
    int Address = 0;
    int Card = 0;
    int Volume = 0;
    int Duration = 0;
};
bool ParseDispenserLoad(const char* answer, TDispenserLoad& load);
// The memo and log line without its leading date and time and blank.
QString DispenserLoadText(const TDispenserLoad& load, bool russian);

// "$FUEL=<packet>,<address>,<volume>,<duration>,<vehicle card>,<driver card>;"
// from one of the fuel-dispenser controllers at 0xD0 to 0xD7.
inline constexpr int kFirstController = 0xD0;
inline constexpr int kControllers = 8;
struct TControllerLoad {
    int Packet = 0;
    unsigned Address = 0;
    int Volume = 0;
    int Duration = 0;
    unsigned long long VehicleCard = 0;
    unsigned long long DriverCard = 0;
};
bool ParseControllerLoad(const char* answer, TControllerLoad& load);
QString ControllerLoadText(const TControllerLoad& load, bool russian);
