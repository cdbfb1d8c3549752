// termsim: a simulated terminal on a pseudo-terminal. Prints "PTY <path>" as
// its first line, then takes control lines on standard input (see control.h)
// and answers each with "OK" or "ERROR <reason>". Ends on "quit", at the end of
// standard input, or when killed.
#include "termsim/control.h"
#include "termsim/escape.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: termsim [--profile FILE] [--serial N] [--version TEXT] [--hardware HEX]\n"
    "               [--protection L] [--password PW] [--lockmask HEX] [--hide-version]\n"
    "               [--zqc FILE] [--delay MS] [--verbose]\n"
    "Options are applied in order, so those after --profile override it.\n"
    "--delay MS pauses MS milliseconds before every answer (as the control line delay).\n"
    "--verbose logs every command and answer on standard error.\n"
    "\n"
    "Prints \"PTY <path>\" first, then takes control lines on standard input and\n"
    "answers each with \"OK\" or \"ERROR <reason>\":\n"
    "  delay <ms>                       pause before every answer (0: none)\n"
    "  silence on|off                   take every command, answer none\n"
    "  vanish [<n>]                     close the terminal at the n-th next command (unplug)\n"
    "  pieces <n> [<gap ms>]            answer in n writes, gap apart (1: whole)\n"
    "  garbage off|replace|before [<count>]\n"
    "                                   random bytes in place of, or before, every answer\n"
    "  nmea on|off                      receiver sentences before every answer\n"
    "  override <command> <answer> [<times>]\n"
    "                                   answer a command so (\"\\s\" blank, \"\\r\", \"\\xHH\";\n"
    "                                   answer \"-\" is none), for ever or <times> times\n"
    "  clear [<command>]                drop one override, or every fault and override\n"
    "  quit                             end (so does the end of standard input)\n";

} // namespace

// Exit codes: 0 after "--help" or a normal end, 2 for a bad command line or profile, 1 when the
// terminal cannot start. Standard output carries only the help text, the "PTY" line and the
// control replies; diagnostics go to standard error, so a program driving the simulator can read
// its replies undisturbed.
int main(int argc, char** argv)
{
    TermSim::Profile profile;
    bool verbose = false;
    int delayMs = 0;
    std::vector<std::string> problems;

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--verbose") {
            verbose = true;
            continue;
        }
        if (option == "--hide-version") {
            profile.hideVersion = true;
            continue;
        }
        // From here on an option needs a value, so the flags without one have to be handled above.
        // An argument without "--" is reported as unknown, a last option with nothing after it as
        // missing its value.
        if (i + 1 >= argc || option.rfind("--", 0) != 0) {
            std::cerr << "termsim: " << (option.rfind("--", 0) == 0 ? "missing value for " : "unknown argument ")
                      << option << "\n" << kUsage;
            return 2;
        }
        const std::string value = argv[++i];
        std::string error;
        bool ok;
        if (option == "--delay") {
            int ms = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
            // The whole value must be consumed: "250" passes, while "250ms" stops early, "-5" is
            // negative and a number too big for int sets ec.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || ms < 0) {
                std::cerr << "termsim: --delay takes a number of milliseconds: " << value << "\n";
                return 2;
            }
            delayMs = ms;
            continue;
        }
        // Both branches write into the same profile, which is why a later option overrides an
        // earlier one. Other names go on without their dashes, "--serial" as "serial", and an
        // unknown one is left to ApplyProfileSetting to judge.
        if (option == "--profile")
            ok = TermSim::LoadProfileFile(value, profile, &error, &problems);
        else
            ok = TermSim::ApplyProfileSetting(profile, option.substr(2), value, ".", &error, &problems);
        if (!ok) {
            std::cerr << "termsim: " << error << "\n";
            return 2;
        }
    }
    // Problems with the settings seed are only reported; unlike a failed option they do not stop
    // the start.
    for (const auto& problem : problems)
        std::cerr << "termsim: settings seed: " << problem << "\n";

    // The profile is moved away here, so every change to it must be made before this line.
    TermSim::Terminal terminal(std::move(profile));
    terminal.SetDelay(delayMs);
    // Lines starting with "warning: " are printed even without "--verbose". The flag is captured
    // by value, so the sink does not depend on the local variable.
    terminal.SetLogSink([verbose](const std::string& line) {
        if (verbose || line.rfind("warning: ", 0) == 0)
            std::cerr << "termsim: " << line << std::endl;
    });
    std::string error;
    if (!terminal.Start(&error)) {
        std::cerr << "termsim: " << error << "\n";
        return 1;
    }
    // Printed only once Start has succeeded. std::endl flushes, so a reader on a pipe gets the
    // path at once instead of waiting for a full buffer; the replies below do the same.
    std::cout << "PTY " << terminal.SlavePath() << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto result = TermSim::ApplyControlLine(terminal, line);
        // "quit" leaves the loop before a reply is written, so it gets neither "OK" nor "ERROR".
        // End of input reaches the same Stop call.
        if (result.quit)
            break;
        if (result.ok)
            std::cout << "OK" << std::endl;
        else
            std::cout << "ERROR " << result.error << std::endl;
    }
    terminal.Stop();
    return 0;
}
