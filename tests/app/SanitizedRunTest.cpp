// The sanitized build's pounce through the whole SDK start-up and ten minutes of scripted ads,
// pauses and cross promotion against the dev backend, with the pictures loading: AddressSanitizer,
// LeakSanitizer and UndefinedBehaviorSanitizer must have nothing to say. Only a test program built
// with the sanitizers runs it, since only then is POUNCE_BINARY the sanitized one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define POUNCE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POUNCE_TEST_ASAN 1
#endif
#endif

extern char** environ;

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// pounce-backend on a free port, its request log in a file; stopped with SIGTERM at scope end.
class Backend {
  public:
    explicit Backend(const std::filesystem::path& logFile) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = POUNCE_BACKEND_BINARY;
        char* argv[] = {program.data(), nullptr};
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (spawned != 0) {
            close(out_);
            throw std::runtime_error("cannot start " + program);
        }
    }
    ~Backend() {
        if (pid_ > 0) Stop();
        close(out_);
    }
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The base URL from the backend's first line, or nothing when none came within ten seconds.
    std::optional<std::string> BaseUrl() {
        std::string line;
        char c = 0;
        while (line.find('\n') == std::string::npos) {
            pollfd wait{out_, POLLIN, 0};
            if (poll(&wait, 1, 10'000) <= 0 || read(out_, &c, 1) != 1) return std::nullopt;
            line += c;
        }
        static const std::regex address(R"(^pounce-backend: listening on (http://127\.0\.0\.1:\d+)/\n$)");
        std::smatch match;
        if (!std::regex_match(line, match, address)) return std::nullopt;
        return match[1].str();
    }

    // SIGTERM, then the exit status (-1 when it did not exit normally).
    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// Sets one variable for the programs started in its scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

void ExpectNoSanitizerReport(const std::string& who, const std::string& err) {
    for (const char* report : {"ERROR: AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
        EXPECT_EQ(err.find(report), std::string::npos) << who << " reported " << report << ":\n" << err;
    }
}

TEST(SanitizedRunTest, TenBusyMinutesOfTheWholeSdkReportNothing) {
#ifndef POUNCE_TEST_ASAN
    GTEST_SKIP() << "this test program is not built with AddressSanitizer; the asan preset runs it";
#endif
    TempDir dir;
    Backend backend(dir.Path() / "requests.log");
    const auto base = backend.BaseUrl();
    ASSERT_TRUE(base) << "the dev backend did not start: " << ReadFile(dir.Path() / "requests.log");

    const std::string script =
        (std::filesystem::path(POUNCE_CONTENT_DIR).parent_path() / "tests/app/data/busy_run.script").string();
    // Later options win, so this keeps whatever else the caller asked of the sanitizers.
    const char* callerOptions = std::getenv("ASAN_OPTIONS");
    const ScopedVariable asanOptions("ASAN_OPTIONS",
                                     std::string(callerOptions ? callerOptions : "") + ":detect_leaks=1");
    const ProcessResult run = RunProcess({POUNCE_BINARY, "--headless", "--seconds", "600", "--script", script,
                                          "--set", "store.path=" + dir.File("progress.db"), "--set",
                                          "ads.base_url=" + *base + "/AdsMediation/", "--set",
                                          "analytics.base_url=" + *base + "/MarloAnalytics/", "--set",
                                          "crosspromo.base_url=" + *base + "/CrossPromotion/"});
    EXPECT_EQ(backend.Stop(), 0);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectNoSanitizerReport("pounce", run.err);
    ExpectNoSanitizerReport("pounce-backend", ReadFile(dir.Path() / "requests.log"));
    // Every action of the script reached its target.
    EXPECT_EQ(run.err.find("script line"), std::string::npos) << run.err;
    // The run went where it was meant to: pictures in, ads shown to their end, promotions pressed.
    for (const char* sign :
         {"CrossPromoClientController: onCrossPromoIconLoaded",
          "CrossPromoInterstitial: CrossPromotionServerController__onInterstitialLoaded()",
          "MarloSdkDemo: rewarded incentivized_result_complete", "EVENT: showAdmobInterstitial",
          "EVENT: ShowUnityInterstitial", "EVENT: cp_icon_clk_", "EVENT: cp_inter_clk_",
          "EVENT: OnApplicationPause", "EVENT: OnApplicationResume", "EVENT: OnApplicationQuit"}) {
        EXPECT_NE(run.out.find(sign), std::string::npos) << sign;
    }
}

}  // namespace
