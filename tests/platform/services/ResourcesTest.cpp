/*
 * Checks how FolderResources turns a name into the bytes of a file under its root, using real
 * files in a temporary folder. The fixture makes a content root with one subfolder and puts a file
 * beside it, so that a path leading outside would have something to find. Tests write their files,
 * then ask for names without an extension; nullopt means no resource, which differs from the empty
 * string of an empty file.
 */
#include "platform/services/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/services/Json.h"
#include "support/TempDir.h"

namespace {

using services::FolderResources;
using namespace std::string_literals;

class ResourcesFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = dir_.Path() / "content";
        std::filesystem::create_directories(root_ / "Prefabs");
        // Lies one level above the root, so a nullopt for "../Secret" cannot come from the file
        // merely being absent.
        Write(dir_.Path() / "Secret.json", "outside");
    }

    void Write(const std::filesystem::path& file, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the temporary stream closes with the
        // statement, so the file is complete before it is loaded.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    testing_support::TempDir dir_;
    std::filesystem::path root_;
};

TEST_F(ResourcesFolderTest, PrefersJsonThenText) {
    Write(root_ / "Both.json", "{\"from\":\"json\"}");
    Write(root_ / "Both.txt", "from text");
    Write(root_ / "TextOnly.txt", "only text");
    Write(root_ / "Prefabs" / "Cat.json", "[1]");
    FolderResources resources(root_);
    EXPECT_EQ(resources.LoadText("Both"), "{\"from\":\"json\"}");
    EXPECT_EQ(resources.LoadText("TextOnly"), "only text");
    EXPECT_EQ(resources.LoadText("Prefabs/Cat"), "[1]");
    EXPECT_EQ(resources.LoadText("Missing"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Both.json"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Prefabs"), std::nullopt);
}

TEST_F(ResourcesFolderTest, ReturnsTheBytesUnchanged) {
    const std::string bytes = "line\r\nnul\0byte \xff\xfe end\n"s;
    Write(root_ / "Raw.txt", bytes);
    Write(root_ / "Empty.json", "");
    FolderResources resources(root_);
    EXPECT_EQ(resources.LoadText("Raw"), bytes);
    EXPECT_EQ(resources.LoadText("Empty"), "");
}

TEST_F(ResourcesFolderTest, AFolderNamedLikeTheJsonFileIsNoResource) {
    // The folder takes the preferred .json name; the lookup has to pass over it and go on to
    // Odd.txt.
    std::filesystem::create_directories(root_ / "Odd.json");
    Write(root_ / "Odd.txt", "text");
    EXPECT_EQ(FolderResources(root_).LoadText("Odd"), "text");
}

// Neither is read forever: a FIFO nobody writes to, or a file far larger than any document.
TEST_F(ResourcesFolderTest, AFifoOrAnOversizedFileIsNoResource) {
    ASSERT_EQ(mkfifo((root_ / "Fifo.json").c_str(), 0600), 0);
    Write(root_ / "Huge.json", "");
    // One byte over the limit, made by growing an empty file instead of writing that much data.
    std::filesystem::resize_file(root_ / "Huge.json", services::JsonLimits{}.maxBytes + 1);
    FolderResources resources(root_);
    EXPECT_EQ(resources.LoadText("Fifo"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Huge"), std::nullopt);
}

TEST_F(ResourcesFolderTest, PathsOutsideTheFolderNameNothing) {
    // "Prefabs/../Prefabs/Inner" would lead back to this file, so its refusal shows that ".." is
    // not taken even when it stays inside. The last case would name it too if the text were cut at
    // its NUL.
    Write(root_ / "Prefabs" / "Inner.json", "inner");
    const std::string absolute = (dir_.Path() / "Secret").string();
    const std::string cases[] = {
        "",
        "../Secret",
        "Prefabs/../../Secret",
        "Prefabs/../Prefabs/Inner",
        absolute,
        "/" + absolute,
        "..",
        "Prefabs/Inner\0x"s,
    };
    FolderResources resources(root_);
    ASSERT_EQ(resources.LoadText("Prefabs/Inner"), "inner");
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(resources.LoadText(path), std::nullopt);
    }
}

}  // namespace
