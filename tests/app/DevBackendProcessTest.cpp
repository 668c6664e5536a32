// The pounce-backend program: its address line, its command line, its fault options, the folder it
// serves by default and its stop on SIGINT and SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The backend running as a child, its stdout on a pipe read as it comes; killed if still running
// at scope end.
class BackendProcess {
  public:
    BackendProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errFile) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> argv = {POUNCE_BACKEND_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (spawned != 0) {
            close(out_);
            throw std::runtime_error("cannot start the backend");
        }
    }
    ~BackendProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // The first line of stdout, or nothing when none came within ten seconds.
    std::optional<std::string> FirstLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (buffered_.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd wait{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            if (!ReadSome()) return std::nullopt;
        }
        return buffered_.substr(0, buffered_.find('\n'));
    }
    // Sends the signal, waits for the end and gives the exit status (-1 when killed by a signal).
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (ReadSome()) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Out() const { return buffered_; }

  private:
    bool ReadSome() {
        char chunk[512];
        const ssize_t got = read(out_, chunk, sizeof(chunk));
        if (got <= 0) return false;
        buffered_.append(chunk, got);
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffered_;
};

int PortOf(const std::string& line) {
    static const std::regex address(R"(^pounce-backend: listening on http://127\.0\.0\.1:(\d+)/$)");
    std::smatch match;
    if (!std::regex_match(line, match, address)) return -1;
    return std::stoi(match[1]);
}

class DevBackendProcessTest : public testing::Test {
  protected:
    DevBackendProcessTest() { WriteFile(dir_.Path() / "root/AdsMediation/com.example.app.json", "{}"); }
    std::string Root() const { return (dir_.Path() / "root").string(); }
    std::filesystem::path ErrFile() const { return dir_.Path() / "err"; }
    TempDir dir_;
};

TEST_F(DevBackendProcessTest, PrintsOneAddressLineServesAndStopsCleanlyOnEachQuitSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        BackendProcess backend({"--root", Root()}, ErrFile());
        const auto line = backend.FirstLine();
        ASSERT_TRUE(line);
        const int port = PortOf(*line);
        ASSERT_GT(port, 0) << *line;
        {
            httplib::Client client("127.0.0.1", port);
            const auto result = client.Get("/AdsMediation/com.example.app.json");
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->body, "{}");
        }
        EXPECT_EQ(backend.Stop(signal), 0);
        EXPECT_EQ(backend.Out(), *line + "\n");
        EXPECT_EQ(ReadAll(ErrFile()), "/AdsMediation/com.example.app.json -> 200\n");
    }
}

TEST_F(DevBackendProcessTest, FaultsComeFromFilesAndArgumentsTheArgumentsWinning) {
    WriteFile(dir_.Path() / "faults.json", R"({"/a": "status:418", "/b": "body:from the file"})");
    BackendProcess backend({"--root", Root(), "--faults", (dir_.Path() / "faults.json").string(), "--fault",
                            "/b=body:from the argument"},
                           ErrFile());
    const auto line = backend.FirstLine();
    ASSERT_TRUE(line);
    httplib::Client client("127.0.0.1", PortOf(*line));
    const auto a = client.Get("/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 418);
    const auto b = client.Get("/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->body, "from the argument");
}

TEST_F(DevBackendProcessTest, ServesTheRepositorysBackendFolderByDefault) {
    BackendProcess backend({}, ErrFile());
    const auto line = backend.FirstLine();
    ASSERT_TRUE(line);
    httplib::Client client("127.0.0.1", PortOf(*line));
    const auto result =
        client.Get("/CrossPromotion/GroupsController.php?unique_identifier=com.marlogames.pounce");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "Group2");
}

TEST_F(DevBackendProcessTest, AnOccupiedPortFailsTheStart) {
    BackendProcess first({"--root", Root()}, ErrFile());
    const auto line = first.FirstLine();
    ASSERT_TRUE(line);
    const auto secondErr = dir_.Path() / "second-err";
    BackendProcess second({"--root", Root(), "--port", std::to_string(PortOf(*line))}, secondErr);
    EXPECT_FALSE(second.FirstLine());
    EXPECT_EQ(second.Stop(SIGTERM), 1);
    EXPECT_NE(ReadAll(secondErr).find("cannot listen"), std::string::npos) << ReadAll(secondErr);
}

TEST_F(DevBackendProcessTest, BadCommandLinesExitWith2) {
    const std::string missing = (dir_.Path() / "missing").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--port"},
        {"--port", "65536"},
        {"--port", "80a"},
        {"--fault", "/a=explode"},
        {"--fault", "a=close"},
        {"--faults", missing},
        {"--root", missing},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        std::vector<std::string> argv = {POUNCE_BACKEND_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        if (arguments[0] != "--root") argv.insert(argv.end(), {"--root", Root()});
        const auto result = RunProcess(argv);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_TRUE(result.err.starts_with("pounce-backend: ")) << result.err;
    }
    const auto help = RunProcess({POUNCE_BACKEND_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: pounce-backend")) << help.out;
}

}  // namespace
