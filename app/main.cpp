/*
 * Parses the arguments and hands them with a log to RunGame, whose result is the exit code; a
 * failed parse exits with 2 and a request for help with 0, both after printing the usage.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/pounce/CommandLine.h"
#include "app/pounce/Game.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = pounce::ParseCommandLine(arguments, error);
    if (!options || options->help) {
        if (!options) std::fprintf(stderr, "pounce: %s\n", error.c_str());
        std::fputs(pounce::kUsage, options ? stdout : stderr);
        return options ? 0 : 2;
    }
    services::StdLogSink log;
    return pounce::RunGame(*options, log);
}
