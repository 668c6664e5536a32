// The pounce executable with a saved-progress file it cannot use: one error line naming the file,
// the file left as it was, and otherwise the very run a usable file gives, against the dev backend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "AppRunFixture.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::WriteFile;

std::string Garbage(size_t size) {
    std::mt19937 random(11);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Read-only for whoever runs the test: the mode bits for a user, the immutable attribute for root,
// whom the mode bits do not stop. The attribute is cleared again at scope end, or the file could
// not be removed.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& path) : path_(path) {
        if (geteuid() != 0) {
            made_ = chmod(path.c_str(), 0400) == 0;
            return;
        }
        immutable_ = made_ = ChangeImmutable(true);
    }
    ~ReadOnlyFile() {
        if (immutable_) ChangeImmutable(false);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Made() const { return made_; }

  private:
    bool ChangeImmutable(bool on) const {
        const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool changed = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        changed = changed && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return changed;
    }

    std::string path_;
    bool made_ = false;
    bool immutable_ = false;
};

class StoreRunTest : public apptest::AppRunFixture {
  protected:
    StoreRunTest() { StartBackend(); }

    ProcessResult RunWithStore(const std::string& storePath) {
        testing_support::HeadlessRun run = Headless(2);
        run.storePath = storePath;
        return Run(run);
    }

    // The run with a store the game creates itself.
    ProcessResult UsualRun() {
        const std::string path = File("usable/progress.db");
        ProcessResult usual = RunWithStore(path);
        EXPECT_EQ(usual.exitCode, 0) << usual.err;
        EXPECT_EQ(usual.err, "");
        EXPECT_NE(usual.out.find("MarloAdsManager: Ads are enabled From Server Side\n"), std::string::npos)
            << usual.out;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "the game made no store file";
        return usual;
    }

    void ExpectReportedAndLeftAlone(const std::string& path, const std::string& reason,
                                    const ProcessResult& usual) {
        const bool isFile = std::filesystem::is_regular_file(path);
        const std::string before = isFile ? ReadFile(path) : "";
        const ProcessResult result = RunWithStore(path);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string line = "KeyValueStore: cannot use '" + path + "': ";
        const std::string tail = "; progress is kept in memory for this run\n";
        ASSERT_TRUE(result.err.starts_with(line)) << result.err;
        const std::size_t lineEnd = result.err.find('\n') + 1;
        const std::string storeLine = result.err.substr(0, lineEnd);
        EXPECT_NE(storeLine.find(reason), std::string::npos) << storeLine;
        EXPECT_TRUE(storeLine.ends_with(tail)) << storeLine;
        EXPECT_EQ(result.err.substr(lineEnd), usual.err);
        EXPECT_EQ(result.out, usual.out);
        if (isFile) {
            EXPECT_TRUE(ReadFile(path) == before) << "the store file was modified";
        }
    }
};

TEST_F(StoreRunTest, AnUnusableStorePathIsReportedAndTheRunGoesOnAsUsual) {
    const ProcessResult usual = UsualRun();
    struct Case {
        const char* name;
        std::function<std::string(const std::filesystem::path& folder)> make;  // returns the store path
        const char* reason;
    };
    const Case cases[] = {
        {"a file of garbage",
         [](const std::filesystem::path& folder) {
             WriteFile(folder / "garbage.db", Garbage(8192));
             return (folder / "garbage.db").string();
         },
         "file is not a database"},
        // No one can create a file there, root included.
        {"a parent that is a regular file",
         [](const std::filesystem::path& folder) {
             WriteFile(folder / "plain", "not a folder");
             return (folder / "plain" / "progress.db").string();
         },
         "Not a directory"},
    };
    for (const Case& unusable : cases) {
        SCOPED_TRACE(unusable.name);
        ExpectReportedAndLeftAlone(unusable.make(Folder()), unusable.reason, usual);
    }
}

TEST_F(StoreRunTest, AReadOnlyStoreFileIsReportedAndTheRunGoesOnAsUsual) {
    const ProcessResult usual = UsualRun();
    const std::string path = File("usable/progress.db");
    ReadOnlyFile readOnly(path);
    if (!readOnly.Made()) GTEST_SKIP() << "this file system cannot make the file read-only for root";
    ExpectReportedAndLeftAlone(path, "the file is read-only", usual);
}

}  // namespace
