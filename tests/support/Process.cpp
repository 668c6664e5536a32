/*
 * Starts a program with posix_spawn and gathers its exit code, output and peak memory. The child's
 * stderr goes to a file in a temporary folder, and its stdout to another file there or to a pipe.
 * WaitFor() reaps the child once and keeps the result, which later calls return and which tells
 * Signal() and the destructor that the pid is no longer theirs to use. In pipe mode the text grows
 * only through ReadStdoutUntil(), so a result holds just what was read by then.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/Files.h"

extern char** environ;

namespace testing_support {

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    SpawnedProcess process(argv);
    // The longest duration selects the wait without a deadline, so the optional always holds a
    // result.
    return *process.WaitFor(std::chrono::milliseconds::max());
}

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv, Stdout stdoutTo) : stdoutTo_(stdoutTo) {
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps both original ends out of the child; only the copy that dup2 makes as
    // its stdout survives the exec.
    if (stdoutTo == Stdout::Pipe && pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutTo == Stdout::Pipe) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, dir_.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, dir_.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // posix_spawn does not search PATH, so the first argument must be a path to the program. The
    // argument pointers borrow from argv, which outlives this call.
    const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutTo == Stdout::Pipe) {
        // The parent must drop its writing end, or reading would never see the end of the output
        // after the child exits.
        close(pipeEnds[1]);
        stdoutPipe_ = pipeEnds[0];
    }
    if (spawned != 0) {
        // The destructor does not run when a constructor throws, so the pipe is closed by hand.
        CloseStdout();
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

SpawnedProcess::~SpawnedProcess() {
    CloseStdout();
    // After reaping, the system may give the pid to another process, which must not be killed.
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
        // With WNOHANG, wait4 returns 0 while the child still runs. The deadline is tested after
        // that, so a timeout of zero still notices a child that has already ended.
        while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    reaped_ = true;
    // A program that exits with 3 gives 3; one ended by a signal gives -1.
    result_ = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, OutputSoFar(), ReadFile(dir_.File("err")),
               usage.ru_maxrss};
    return result_;
}

std::string SpawnedProcess::OutputSoFar() const {
    return stdoutTo_ == Stdout::Pipe ? piped_ : ReadFile(dir_.File("out"));
}

std::string SpawnedProcess::ReadStdoutUntil(const std::string& piece, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The whole collected text is searched each time, so a piece split over two reads is found,
    // and one read by an earlier call returns at once.
    while (stdoutPipe_ >= 0 && piped_.find(piece) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{stdoutPipe_, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t got = read(stdoutPipe_, buffer, sizeof buffer);
        // Zero means that the writing side is closed: no more output can come.
        if (got <= 0) break;
        piped_.append(buffer, static_cast<std::size_t>(got));
    }
    return piped_;
}

void SpawnedProcess::CloseStdout() {
    if (stdoutPipe_ >= 0) close(stdoutPipe_);
    stdoutPipe_ = -1;
}

std::vector<std::string> Lines(const std::string& text) {
    // "a\n\nb\n" gives "a", "" and "b": an empty line counts, but the final line break adds none.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace testing_support
