// Cuts the byte stream the tool writes into commands. The terminal takes "$"
// and CR alike as the end of a command; a few commands have no end character
// at all and are known by their fixed text; anything else (commands that end
// in ";", free console text) is one command when the tool stops writing.
#pragma once

#include <string>
#include <string_view>

namespace TermSim {

// Texts the tool sends without any end character.
inline constexpr std::string_view kFixedCommands[] = {
    "GSUPERPASSWORD", // protection state query of the read handshake
    "FL_GET_NUM",     // record page count
    "GSMWAIT",        // modem reprogramming: has the record been taken
    "DATASEND",       // data-sending console
};

// Quiet time after which the bytes received so far count as one command.
inline constexpr int kIdleGapMs = 10;

// Bytes of one modem programming frame ("GSMRAW="), which has no end character.
inline constexpr size_t kModemFrameBytes = 595;

bool IsEndCharacter(char c);
bool IsFixedCommand(std::string_view text);

// Takes one complete command off the front of pending, or returns false when
// the bytes so far do not make one yet. idle says the tool has stopped writing,
// so whatever is pending is a whole command. A NUL right after a command (the
// maker's driver adds one to writes of a multiple of 64 bytes) is dropped, as
// are NULs where a command would begin. Bytes inside a command are never cut
// at an inner "$" or CR: binary blocks and modem texts carry them.
bool TakeCommand(std::string& pending, bool idle, std::string& command);

// The command less its end character ("$" or CR), when it has one.
std::string_view CommandBody(std::string_view command);

} // namespace TermSim
