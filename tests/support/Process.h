#pragma once
// Runs a program with an argument vector (no shell) and collects what it printed: to its end, or
// in the background for a test that signals it while it runs.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
    long peakRssKb = 0;  // the most resident memory it ever used, in KiB (getrusage's ru_maxrss)
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

// A program running in the background, its output going to files (or its stdout to a pipe the
// test reads). One still running at scope end is killed and reaped.
class SpawnedProcess {
  public:
    enum class Stdout { File, Pipe };

    explicit SpawnedProcess(const std::vector<std::string>& argv, Stdout stdoutTo = Stdout::File);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    void Signal(int signal) const;
    // The outcome once it has ended, or nothing if it still runs after `timeout`.
    std::optional<ProcessResult> WaitFor(std::chrono::milliseconds timeout);
    // What it has printed on stdout so far, while it runs or after (Stdout::Pipe: what was read).
    std::string OutputSoFar() const;
    // Stdout::Pipe: reads stdout until `piece` has come or `timeout` has passed; all read so far.
    std::string ReadStdoutUntil(const std::string& piece, std::chrono::milliseconds timeout);
    // Stdout::Pipe: closes the reading end, as a reader such as `head` does once it has its lines.
    void CloseStdout();

  private:
    TempDir dir_;
    Stdout stdoutTo_;
    int stdoutPipe_ = -1;
    std::string piped_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::optional<ProcessResult> result_;
};

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

}  // namespace testing_support
