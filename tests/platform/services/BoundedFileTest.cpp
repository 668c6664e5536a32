/*
 * Checks that a bounded read returns either a file's exact bytes or nullopt with a reason in the
 * error string. The bound is inclusive and holds both for files that state their size and for
 * those that do not. Temporary directories keep the cases apart.
 */
#include "platform/services/BoundedFile.h"

#include <gtest/gtest.h>

#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

namespace {

using services::BoundedFile;
using testing_support::TempDir;

TEST(BoundedFileTest, ReadsARegularFileUpToTheBoundWhole) {
    TempDir dir;
    // The explicit length keeps the NUL and what follows it, which a plain literal would lose. The
    // total is 70005 bytes, so a bound of 70005 passes and 70004 is refused.
    const std::string bytes = std::string("a\0b\r\n", 5) + std::string(70000, 'x');
    testing_support::WriteFile(dir.File("exact"), bytes);
    testing_support::WriteFile(dir.File("empty"), "");
    std::string error;
    EXPECT_EQ(BoundedFile::Read(dir.File("exact"), bytes.size(), error), bytes) << error;
    EXPECT_EQ(BoundedFile::Read(dir.File("empty"), 0, error), "") << error;
    EXPECT_EQ(BoundedFile::Read(dir.File("exact"), bytes.size() - 1, error), std::nullopt);
    EXPECT_EQ(error, "is larger than " + std::to_string(bytes.size() - 1) + " bytes");
}

// A file that reports no size (as /proc does) is still read to its end, and only to the bound.
TEST(BoundedFileTest, AFileWithoutASizeIsReadOnlyUpToTheBound) {
    std::string error;
    const auto status = BoundedFile::Read("/proc/self/status", 1 << 20, error);
    ASSERT_TRUE(status) << error;
    EXPECT_NE(status->find("Pid:"), std::string::npos);
    EXPECT_EQ(BoundedFile::Read("/proc/self/status", 16, error), std::nullopt);
    EXPECT_EQ(error, "is larger than 16 bytes");
}

TEST(BoundedFileTest, WhatIsNoRegularFileOfABoundedSizeIsRefusedWithItsReason) {
    for (const auto& hostile : testing_support::HostileFiles(1024)) {
        SCOPED_TRACE(hostile.name);
        TempDir dir;
        std::string error;
        EXPECT_EQ(BoundedFile::Read(hostile.make(dir), 1024, error), std::nullopt);
        // Only the start is compared, so the message may go on with details.
        EXPECT_TRUE(error.starts_with(hostile.reason)) << error;
    }
}

}  // namespace
