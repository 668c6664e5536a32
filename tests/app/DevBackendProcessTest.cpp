// The pounce-backend program: its address line, its command line, its fault options, the folder it
// serves by default and its stop on SIGINT and SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BackendProcess.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::BackendProcess;
using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs the backend as a child process and judges it from outside: by its first output line, its
// HTTP answers, its exit code and its two output streams. Tests that send requests read the first
// line before they ask for the port. The fixture puts one small document under a root folder
// inside a temporary directory, so a fault file can lie beside the served folder and not in it.
class DevBackendProcessTest : public testing::Test {
  protected:
    DevBackendProcessTest() { WriteFile(dir_.Path() / "root/AdsMediation/com.example.app.json", "{}"); }
    std::string Root() const { return (dir_.Path() / "root").string(); }
    TempDir dir_;
};

TEST_F(DevBackendProcessTest, PrintsOneAddressLineServesAndStopsCleanlyOnEachQuitSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        BackendProcess backend({POUNCE_BACKEND_BINARY, "--root", Root()});
        const auto line = backend.FirstLine();
        ASSERT_TRUE(line);
        const int port = backend.Port();
        ASSERT_GT(port, 0) << *line;
        {
            // The client goes out of scope before the signal is sent, so its connection does not
            // outlast the server's stop.
            httplib::Client client("127.0.0.1", port);
            const auto result = client.Get("/AdsMediation/com.example.app.json");
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->body, "{}");
        }
        const ProcessResult stopped = backend.Stop(signal);
        EXPECT_EQ(stopped.exitCode, 0);
        // Both streams are compared whole: the address line is all that goes to standard output
        // and the request log goes to standard error, so a caller can read the address without
        // sorting out log lines.
        EXPECT_EQ(stopped.out, *line + "\n");
        EXPECT_EQ(stopped.err, "/AdsMediation/com.example.app.json -> 200\n");
    }
}

TEST_F(DevBackendProcessTest, FaultsComeFromFilesAndArgumentsTheArgumentsWinning) {
    // /a stands only in the file and /b in both places, so the 418 shows that the file was read
    // and the body of /b shows which source wins.
    WriteFile(dir_.Path() / "faults.json", R"({"/a": "status:418", "/b": "body:from the file"})");
    BackendProcess backend({POUNCE_BACKEND_BINARY, "--root", Root(), "--faults",
                            (dir_.Path() / "faults.json").string(), "--fault", "/b=body:from the argument"});
    const auto line = backend.FirstLine();
    ASSERT_TRUE(line);
    httplib::Client client("127.0.0.1", backend.Port());
    const auto a = client.Get("/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 418);
    const auto b = client.Get("/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->body, "from the argument");
}

TEST_F(DevBackendProcessTest, ServesTheRepositorysBackendFolderByDefault) {
    BackendProcess backend({POUNCE_BACKEND_BINARY});
    const auto line = backend.FirstLine();
    ASSERT_TRUE(line);
    httplib::Client client("127.0.0.1", backend.Port());
    const auto result =
        client.Get("/CrossPromotion/GroupsController.php?unique_identifier=com.marlogames.pounce");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "Group2");
}

TEST_F(DevBackendProcessTest, AnOccupiedPortFailsTheStart) {
    BackendProcess first({POUNCE_BACKEND_BINARY, "--root", Root()});
    const auto line = first.FirstLine();
    ASSERT_TRUE(line);
    BackendProcess second({POUNCE_BACKEND_BINARY, "--root", Root(), "--port", std::to_string(first.Port())});
    EXPECT_FALSE(second.FirstLine());
    // A stop by SIGTERM exits with 0 once the server runs, so the 1 here comes from the failed
    // start; a bad command line would give 2.
    const ProcessResult stopped = second.Stop(SIGTERM);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_NE(stopped.err.find("cannot listen"), std::string::npos) << stopped.err;
}

TEST_F(DevBackendProcessTest, BadCommandLinesExitWith2) {
    const std::string missing = (dir_.Path() / "missing").string();
    // 65536 is one above the highest TCP port, 80a must be refused although it begins with digits,
    // explode is no fault kind, and the path in a=close lacks its leading slash.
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
        // The scratch folder is named in every case but the one about --root, so the default
        // folder plays no part in the result.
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
