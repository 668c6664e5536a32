/*
 * Drives the backend as a child process and finds its address by polling the output for the first
 * full line. BaseUrl() builds on Port() and Port() on FirstLine(), so any of them may block until
 * that line arrives, the child ends or the deadline passes.
 */
#include "support/BackendProcess.h"

#include <chrono>
#include <regex>
#include <thread>

namespace testing_support {

using namespace std::chrono_literals;

BackendProcess::BackendProcess(const std::vector<std::string>& argv) : process_(argv) {}

BackendProcess::~BackendProcess() {
    process_.Signal(SIGTERM);
    process_.WaitFor(10s);
}

std::optional<std::string> BackendProcess::FirstLine() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        // Asked before the output is read, so that an end is only taken once all it printed is in.
        const bool ended = process_.WaitFor(0ms).has_value();
        const std::string out = process_.OutputSoFar();
        // A line counts only once its line break has arrived, so a half-written address is not
        // taken for a whole one.
        if (const std::size_t end = out.find('\n'); end != std::string::npos) return out.substr(0, end);
        if (ended || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

int BackendProcess::Port() {
    static const std::regex address(R"(^pounce-backend: listening on http://127\.0\.0\.1:(\d+)/$)");
    const std::optional<std::string> line = FirstLine();
    std::smatch match;
    // The whole line must match, so other output before the announcement gives -1.
    if (!line || !std::regex_match(*line, match, address)) return -1;
    return std::stoi(match[1]);
}

std::optional<std::string> BackendProcess::BaseUrl() {
    const int port = Port();
    if (port < 0) return std::nullopt;
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

ProcessResult BackendProcess::Stop(int signal) {
    process_.Signal(signal);
    // There is no time limit here, so a child that ignores `signal` holds up the caller.
    return *process_.WaitFor(std::chrono::milliseconds::max());
}

}  // namespace testing_support
