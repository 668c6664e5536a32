// The store under kills: a separate process does what the game does with its progress (opens the
// file, reads every counter, then raises them one committed write at a time) and is SIGKILLed at a
// random instant, hundreds of times over, the same file carrying on through several kills so that
// kills also land in the recovery of a file the previous kill left behind and in checkpoints. No
// value whose SetInt had returned may be missing afterwards.
//
// The writer is this very test program started again with the store's path in kWriterVariable: it
// turns writer before main() runs and never reaches the tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "support/TempDir.h"

extern char** environ;

namespace services {
namespace {

constexpr const char* kWriterVariable = "POUNCE_KV_CRASH_WRITER";
constexpr int32_t kKeys = 5;

std::string CounterKey(int32_t index) {
    return "level" + std::to_string(index) + ".stars";
}

// What the writer tells the test, one fixed-size record per write(2): a pipe never splits those.
struct Report {
    enum class Kind : int32_t { Opening, Resumed, Committed };
    Kind kind;
    int32_t key;
    int32_t value;
};

void Send(const Report& report) {
    if (write(STDOUT_FILENO, &report, sizeof report) != sizeof report) _exit(3);
}

// A failed write would leave the value in memory only, so the writer must never report it committed.
class ExitOnErrorSink final : public LogSink {
  public:
    void Write(LogLevel, std::string_view line) override {
        std::fprintf(stderr, "writer: %.*s\n", static_cast<int>(line.size()), line.data());
        _exit(4);
    }
};

// Resumes from what the file holds, as the game does, so each kill also tests the one before it.
[[noreturn]] void WriteCountersUntilKilled(const char* path) {
    ExitOnErrorSink errors;
    Send({Report::Kind::Opening, 0, 0});
    auto store = SqliteKeyValueStore::Open(path, errors);
    int32_t counter = 0;
    for (int32_t key = 0; key < kKeys; ++key) {
        const int32_t value = store->GetInt(CounterKey(key));
        Send({Report::Kind::Resumed, key, value});
        counter = std::max(counter, value);
    }
    for (;;) {
        ++counter;
        store->SetInt(CounterKey(counter % kKeys), counter);
        Send({Report::Kind::Committed, counter % kKeys, counter});
    }
}

struct WriterMode {
    WriterMode() {
        const char* path = std::getenv(kWriterVariable);
        if (path == nullptr) return;
        try {
            WriteCountersUntilKilled(path);
        } catch (...) {
            _exit(5);
        }
    }
};
[[maybe_unused]] const WriterMode kWriterMode;

// Exactly the program that runs, even when a rebuild has replaced its file meanwhile.
constexpr const char* kThisProgram = "/proc/self/exe";

// One writer process on `path`, its reports on a pipe. Killed and reaped at scope end at the latest.
class Writer {
  public:
    explicit Writer(const std::string& path) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        in_ = fds[0];
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.emplace_back(*variable);
        environment.push_back(std::string(kWriterVariable) + "=" + path);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string argv0 = kThisProgram;
        char* argv[] = {argv0.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const int spawned = posix_spawn(&pid_, argv0.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(in_);
            throw std::runtime_error("cannot start the writer: " + std::string(std::strerror(spawned)));
        }
    }
    ~Writer() {
        if (pid_ > 0) Kill();
        close(in_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The next report; nothing once the writer is gone, or if it sent none for ten seconds.
    std::optional<Report> Next() {
        Report report{};
        auto* bytes = reinterpret_cast<char*>(&report);
        size_t got = 0;
        while (got < sizeof report) {
            pollfd wait{in_, POLLIN, 0};
            if (poll(&wait, 1, 10'000) <= 0) return std::nullopt;
            const ssize_t n = read(in_, bytes + got, sizeof report - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            got += static_cast<size_t>(n);
        }
        return report;
    }

    // SIGKILL, then the wait status.
    int Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
};

// What each key of the file may hold: its last committed value, and also the value of the write in
// flight at the kill when that write went to this key (it may or may not have reached the file).
class Expectations {
  public:
    Expectations() { allowed_.fill({0}); }

    void Committed(int32_t key, int32_t value) {
        allowed_[key] = {value};
        committed_[key] = true;
        ++commits;
    }
    void MayHaveLanded(int32_t key, int32_t value) { allowed_[key].push_back(value); }

    // A key read back after a kill.
    void Check(int32_t key, int32_t value) {
        if (committed_[key]) ++checked;
        const auto& allowed = allowed_[key];
        if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
            ++lost;
            ADD_FAILURE() << CounterKey(key) << " reads " << value << ", expected one of "
                          << testing::PrintToString(allowed);
        }
        allowed_[key] = {value};
    }

    long commits = 0;
    long checked = 0;
    long lost = 0;

  private:
    std::array<std::vector<int32_t>, kKeys> allowed_;
    std::array<bool, kKeys> committed_{};
};

struct KillPlan {
    int commitsBeforeDelay;  // 0: the delay runs from the moment the writer starts opening the store
    std::chrono::microseconds delay;
};

class KeyValueStoreCrashTest : public testing::Test {
  protected:
    // Follows one writer's reports: its reads on opening are the check of the kill before.
    struct Runner {
        Expectations& expectations;
        int32_t resumed = 0;
        int32_t counter = 0;
        int commits = 0;

        void Take(const Report& report) {
            if (report.kind == Report::Kind::Resumed) {
                expectations.Check(report.key, report.value);
                counter = std::max(counter, report.value);
                ++resumed;
            } else if (report.kind == Report::Kind::Committed) {
                expectations.Committed(report.key, report.value);
                counter = report.value;
                ++commits;
            }
        }
        // The writer writes only once it has read every key; its next write may be on the file.
        void Finish() {
            if (resumed == kKeys) expectations.MayHaveLanded((counter + 1) % kKeys, counter + 1);
        }
    };

    // One writer on the file, killed as planned; its reports feed the expectations.
    void KillOneWriter(const std::string& path, const KillPlan& plan) {
        Writer writer(path);
        Runner run{expectations_};
        auto report = writer.Next();
        ASSERT_TRUE(report && report->kind == Report::Kind::Opening) << "the writer did not start";
        while (run.commits < plan.commitsBeforeDelay) {
            report = writer.Next();
            ASSERT_TRUE(report) << "the writer stopped or went silent after " << run.commits << " commits";
            run.Take(*report);
        }
        std::this_thread::sleep_for(plan.delay);
        const int status = writer.Kill();
        while ((report = writer.Next()))
            run.Take(*report);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself (status " << status << ")";
        run.Finish();
        if (run.commits == 0) ++killsBeforeFirstCommit_;
    }

    // The game's own open of the file, after the last kill on it.
    void CheckWithAFreshStore(const std::string& path) {
        CaptureLogSink errors;
        auto store = SqliteKeyValueStore::Open(path, errors);
        EXPECT_NE(dynamic_cast<SqliteKeyValueStore*>(store.get()), nullptr) << "fell back to memory";
        for (const auto& line : errors.Lines())
            ADD_FAILURE() << line.text;
        for (int32_t key = 0; key < kKeys; ++key)
            expectations_.Check(key, store->GetInt(CounterKey(key)));
    }

    Expectations expectations_;
    int killsBeforeFirstCommit_ = 0;
};

TEST_F(KeyValueStoreCrashTest, NoCommittedValueIsLostWhereverTheWriterIsKilled) {
    constexpr int kFiles = 30;
    constexpr int kKillsPerFile = 10;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Half the kills come within the first few milliseconds (opening, recovery, the first writes);
    // the others after up to a few hundred commits, where the log fills and checkpoints run.
    std::bernoulli_distribution early(0.5);
    std::uniform_int_distribution<int> earlyDelayUs(0, 3000);
    std::uniform_int_distribution<int> commitsBeforeDelay(1, 600);
    std::uniform_int_distribution<int> lateDelayUs(0, 1000);

    int kills = 0;
    long commits = 0, checked = 0, lost = 0;
    for (int file = 0; file < kFiles && !HasFatalFailure(); ++file) {
        testing_support::TempDir dir;
        const std::string path = dir.File("progress.db");
        expectations_ = Expectations();
        for (int i = 0; i < kKillsPerFile && !HasFatalFailure(); ++i, ++kills) {
            SCOPED_TRACE("file " + std::to_string(file) + ", kill " + std::to_string(i));
            const KillPlan plan = early(random) ? KillPlan{0, std::chrono::microseconds(earlyDelayUs(random))}
                                                : KillPlan{commitsBeforeDelay(random),
                                                           std::chrono::microseconds(lateDelayUs(random))};
            KillOneWriter(path, plan);
        }
        CheckWithAFreshStore(path);
        commits += expectations_.commits;
        checked += expectations_.checked;
        lost += expectations_.lost;
    }

    RecordProperty("kills", kills);
    RecordProperty("commits", std::to_string(commits));
    RecordProperty("committed_values_checked", std::to_string(checked));
    RecordProperty("lost", std::to_string(lost));
    std::cout << "kills: " << kills << " (" << killsBeforeFirstCommit_
              << " before the writer's first commit), commits: " << commits
              << ", committed values checked: " << checked << ", lost: " << lost << std::endl;
    EXPECT_EQ(kills, kFiles * kKillsPerFile);
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace services
