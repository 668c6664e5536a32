/*
 * Runs a dev backend inside the test process and keeps its request lines in a vector, where one
 * mutex guards both the backend's logging callback and the copies handed to readers.
 */
#include "InProcessBackend.h"

namespace apptest {

std::filesystem::path ShippedBackendFolder() {
    return std::filesystem::path(POUNCE_CONTENT_DIR) / "backend";
}

InProcessBackend::InProcessBackend(const std::filesystem::path& root)
    : backend_(root, [this](const std::string& line) {
          std::lock_guard lock(logMutex_);
          log_.push_back(line);
      }) {
    port_ = backend_.Start();
}

std::string InProcessBackend::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> InProcessBackend::Log() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

}  // namespace apptest
