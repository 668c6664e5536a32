#pragma once
// pounce-backend running as a child: the address its first line announces, and its stop by a
// signal with all it printed.
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "support/Process.h"

namespace testing_support {

class BackendProcess {
  public:
    // `argv` starts with the program (the test programs know it as POUNCE_BACKEND_BINARY).
    explicit BackendProcess(const std::vector<std::string>& argv);
    // SIGTERM, as a developer stops it; killed if it still runs ten seconds later.
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // The first line it printed, without its line break; nothing when none came within ten
    // seconds or it ended without one.
    std::optional<std::string> FirstLine();
    // The port of a first line "pounce-backend: listening on http://127.0.0.1:<port>/", or -1.
    int Port();
    // "http://127.0.0.1:<port>/" from that line, or nothing.
    std::optional<std::string> BaseUrl();
    // Sends `signal` and waits for the end.
    ProcessResult Stop(int signal = SIGTERM);

  private:
    SpawnedProcess process_;
};

}  // namespace testing_support
