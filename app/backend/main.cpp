// The dev backend: the maker's servers from a folder on 127.0.0.1 (see DevBackend.h).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/backend/BackendCommandLine.h"
#include "app/backend/DevBackend.h"

namespace {

void LogRequest(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Files are loaded before the single faults, each group in the order given. The first that fails
// ends the loading with its message in error, and those before it stay in the table.
bool LoadFaults(const backend::BackendOptions& options, backend::FaultTable& faults, std::string& error) {
    for (const std::string& file : options.faultFiles) {
        if (!faults.LoadFile(file, error)) return false;
    }
    for (const std::string& fault : options.faults) {
        if (!faults.AddArgument(fault, error)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = backend::ParseBackendCommandLine(arguments, POUNCE_BACKEND_DIR, error);
    // Help and a failed parse both print the usage, but help goes to stdout with exit code 0 and a
    // failure to stderr with 2.
    if (!options || options->help) {
        if (!options) std::fprintf(stderr, "pounce-backend: %s\n", error.c_str());
        std::fputs(backend::kBackendUsage, options ? stdout : stderr);
        return options ? 0 : 2;
    }
    // Taking an error code keeps is_directory from throwing; a path that cannot be examined is
    // then reported as no folder.
    std::error_code ignored;
    if (!std::filesystem::is_directory(options->root, ignored)) {
        std::fprintf(stderr, "pounce-backend: no such folder %s\n", options->root.c_str());
        return 2;
    }
    backend::DevBackend server(options->root, LogRequest);
    // Done before Start, so the first request already meets the faults.
    if (!LoadFaults(*options, server.Faults(), error)) {
        std::fprintf(stderr, "pounce-backend: %s\n", error.c_str());
        return 2;
    }

    // Blocked before the server's threads exist, so that they inherit the mask and the signals
    // wait for sigwait() here, where stopping is safe.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);

    int port = 0;
    try {
        // The port printed below is the one Start returns, not the one asked for.
        port = server.Start(options->port);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "pounce-backend: %s\n", failure.what());
        return 1;
    }
    std::printf("pounce-backend: listening on http://127.0.0.1:%d/\n", port);
    // Output to a pipe is held back in a buffer, and the process is about to sleep in sigwait, so
    // a script waiting for this line would not see it.
    std::fflush(stdout);

    int received = 0;
    // The main thread sleeps here until SIGINT or SIGTERM comes; either one leads to the same stop
    // and exit code 0.
    sigwait(&quitSignals, &received);
    server.Stop();
    return 0;
}
