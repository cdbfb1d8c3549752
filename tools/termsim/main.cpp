// termsim: a simulated terminal on a pseudo-terminal. Prints "PTY <path>" as
// its first line, then takes control lines on standard input (see control.h)
// and answers each with "OK" or "ERROR <reason>". Ends on "quit", at the end of
// standard input, or when killed.
#include "termsim/control.h"
#include "termsim/escape.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: termsim [--profile FILE] [--serial N] [--version TEXT] [--hardware HEX]\n"
    "               [--protection L] [--password PW] [--lockmask HEX] [--hide-version]\n"
    "               [--zqc FILE] [--verbose]\n"
    "Options are applied in order, so those after --profile override it.\n"
    "--verbose logs every command and answer on standard error.\n";

} // namespace

int main(int argc, char** argv)
{
    TermSim::Profile profile;
    bool verbose = false;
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
        if (i + 1 >= argc || option.rfind("--", 0) != 0) {
            std::cerr << "termsim: " << (option.rfind("--", 0) == 0 ? "missing value for " : "unknown argument ")
                      << option << "\n" << kUsage;
            return 2;
        }
        const std::string value = argv[++i];
        std::string error;
        bool ok;
        if (option == "--profile")
            ok = TermSim::LoadProfileFile(value, profile, &error, &problems);
        else
            ok = TermSim::ApplyProfileSetting(profile, option.substr(2), value, ".", &error, &problems);
        if (!ok) {
            std::cerr << "termsim: " << error << "\n";
            return 2;
        }
    }
    for (const auto& problem : problems)
        std::cerr << "termsim: settings seed: " << problem << "\n";

    TermSim::Terminal terminal(std::move(profile));
    terminal.SetLogSink([verbose](const std::string& line) {
        if (verbose || line.rfind("warning: ", 0) == 0)
            std::cerr << "termsim: " << line << std::endl;
    });
    std::string error;
    if (!terminal.Start(&error)) {
        std::cerr << "termsim: " << error << "\n";
        return 1;
    }
    std::cout << "PTY " << terminal.SlavePath() << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto result = TermSim::ApplyControlLine(terminal, line);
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
