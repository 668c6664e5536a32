#pragma once
// pounce-backend [--root DIR] [--port N] [--fault PATH=FAULT]... [--faults FILE]... [--help]
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct BackendOptions {
    std::string root;  // default: the repository's content/backend/
    int port = 0;      // 0: a free port
    bool help = false;
    std::vector<std::string> faults;      // "PATH=FAULT", in order
    std::vector<std::string> faultFiles;  // JSON files {"PATH": "FAULT"}, read before the faults above
};

std::optional<BackendOptions> ParseBackendCommandLine(const std::vector<std::string>& arguments,
                                                      const std::string& defaultRoot, std::string& error);
extern const char* const kBackendUsage;

}  // namespace backend
