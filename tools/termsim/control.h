// The simulator program's control channel: one line per switch, read from
// standard input.
//
//   silence on|off                 answer nothing
//   delay <ms>                     pause before every answer
//   pieces <n> [<gap ms>]          answer in n writes (1: whole)
//   garbage off|replace|before [<count>]
//   nmea on|off                    receiver sentences before every answer
//   vanish [<n>]                   close the terminal at the n-th next command
//   override <command> <answer> [<times>]
//                                  command and answer escaped as in escape.h
//                                  ("\s" blank, "\r", "\xHH"); answer "-" is none
//   clear [<command>]              drop one override, or every fault and override
//   quit
#pragma once

#include <string>
#include <string_view>

namespace TermSim {

class Terminal;

struct ControlResult {
    bool ok = true;
    bool quit = false;
    std::string error;
};

ControlResult ApplyControlLine(Terminal& terminal, std::string_view line);

} // namespace TermSim
