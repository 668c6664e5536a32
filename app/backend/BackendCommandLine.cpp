/*
 * Turns the program's arguments into a BackendOptions in one pass from left to right, and holds
 * the usage text. Each option but --help takes the argument after it as its value. The first
 * mistake ends the pass with nothing returned and the reason in `error`; file names and fault
 * texts are passed on unchecked.
 */
#include "app/backend/BackendCommandLine.h"

#include <charconv>

namespace backend {

const char* const kBackendUsage =
    "usage: pounce-backend [--root DIR] [--port N] [--fault PATH=FAULT]... [--faults FILE]... [--help]\n"
    "  --root DIR          the folder served (default: the repository's content/backend/)\n"
    "  --port N            the port on 127.0.0.1; 0 (the default) takes a free one\n"
    "  --fault PATH=FAULT  answer requests for PATH (no query) with a fault; repeatable\n"
    "  --faults FILE       faults from a JSON object {\"PATH\": \"FAULT\", ...}; repeatable\n"
    "FAULT: status:CODE | delay:MS | body:TEXT | close | hang | big:MIB | redirect:TO\n"
    "Prints \"pounce-backend: listening on http://127.0.0.1:PORT/\" once it accepts connections;\n"
    "logs \"PATH -> STATUS\" per request on stderr; SIGINT or SIGTERM stop it.\n";

namespace {

std::optional<int> ParsePort(const std::string& text) {
    int port = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text has to be the number: "80x" stops at the x, so `end` falls short and it is
    // refused, as are "+80" and a number too large for an int.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (port < 0 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<BackendOptions> ParseBackendCommandLine(const std::vector<std::string>& arguments,
                                                      const std::string& defaultRoot, std::string& error) {
    BackendOptions options;
    options.root = defaultRoot;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Parsing goes on after --help, so a wrong argument behind it still fails the whole
        // command line.
        if (option == "--help") {
            options.help = true;
            continue;
        }
        if (option != "--root" && option != "--port" && option != "--fault" && option != "--faults") {
            error = "unknown argument " + option;
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like: "--root --help" makes "--help"
        // the folder. A repeated --root or --port replaces the earlier one, while faults add up.
        const std::string& value = arguments[++i];
        if (option == "--root") {
            options.root = value;
        } else if (option == "--fault") {
            options.faults.push_back(value);
        } else if (option == "--faults") {
            options.faultFiles.push_back(value);
        } else if (const auto port = ParsePort(value)) {
            options.port = *port;
        } else {
            error = "--port needs a number from 0 to 65535: " + value;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace backend
