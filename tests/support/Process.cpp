#include "support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/Files.h"

extern char** environ;

namespace testing_support {

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    SpawnedProcess process(argv);
    return *process.WaitFor(std::chrono::milliseconds::max());
}

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, dir_.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, dir_.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
}

SpawnedProcess::~SpawnedProcess() {
    if (reaped_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

void SpawnedProcess::Signal(int signal) const {
    if (!reaped_) kill(pid_, signal);
}

std::optional<ProcessResult> SpawnedProcess::WaitFor(std::chrono::milliseconds timeout) {
    if (reaped_) return result_;
    int status = 0;
    rusage usage{};
    if (timeout == std::chrono::milliseconds::max()) {
        wait4(pid_, &status, 0, &usage);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    reaped_ = true;
    result_ = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_.File("out")),
               ReadFile(dir_.File("err")), usage.ru_maxrss};
    return result_;
}

std::string SpawnedProcess::OutputSoFar() const {
    return ReadFile(dir_.File("out"));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace testing_support
