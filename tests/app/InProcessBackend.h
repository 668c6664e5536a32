#pragma once
// The dev backend in this test program on a free port, with the lines of its request log kept;
// stopped at scope end.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/backend/DevBackend.h"

namespace apptest {

// The folder the dev backend ships with, as pounce-backend serves it by default.
std::filesystem::path ShippedBackendFolder();

class InProcessBackend {
  public:
    explicit InProcessBackend(const std::filesystem::path& root = ShippedBackendFolder());

    backend::FaultTable& Faults() { return backend_.Faults(); }
    // Wakes the requests it still holds, which then answer and are logged.
    void Stop() { backend_.Stop(); }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/".
    std::string BaseUrl() const;
    // "<path> -> <status>..." for each request answered so far.
    std::vector<std::string> Log() const;

  private:
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    backend::DevBackend backend_;  // after the log, which it writes to until it has stopped
    int port_ = 0;
};

}  // namespace apptest
