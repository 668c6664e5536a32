/*
 * Tests log sinks and the scoped set of services that log calls go through. The standard sink is
 * checked by redirecting the process's own output descriptors to a file and reading it back, the
 * capturing sink by comparing its stored lines, also after writes from several threads. The last
 * tests install nested service sets, where the innermost is current until its scope ends, and
 * confirm that using a service absent from the set ends the program.
 */
#include "platform/services/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

using services::CaptureLogSink;
using services::LogLevel;
using namespace std::string_literals;

// Points stdout and stderr at one file, the way a terminal or a CI log merges them, so a test sees
// the order in which lines actually reached the file descriptors.
class MergedStdStreams {
  public:
    // Flushing first sends text already buffered to its old destination; otherwise it would turn
    // up in the merged file.
    MergedStdStreams() : file_(dir_.File("merged.log")) {
        std::fflush(stdout);
        std::fflush(stderr);
        // Duplicates keep the original destinations open while descriptors 1 and 2 point
        // elsewhere, so the destructor can put them back.
        savedOut_ = ::dup(STDOUT_FILENO);
        savedErr_ = ::dup(STDERR_FILENO);
        // Both streams end up sharing this one open file, and append mode puts each write at its
        // end, so neither overwrites the other.
        int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }

    ~MergedStdStreams() {
        // Flushes while the descriptors still point at the file, so leftover test output doesn't
        // spill into the real streams.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, STDOUT_FILENO);
        ::dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
    }

    // Reads what has reached the file without flushing anything first.
    std::string Written() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    // Declared before file_ because the constructor builds that path from it.
    testing_support::TempDir dir_;
    std::string file_;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

TEST(LogStdSinkTest, LinesReachTheirChannelsAtOnceAndInOrder) {
    services::StdLogSink sink;
    // Lives outside the block so that the comparison runs after the streams are restored and a
    // failure message reaches the real output.
    std::string merged;
    {
        MergedStdStreams streams;
        sink.Write(LogLevel::Info, "first info");
        sink.Write(LogLevel::Error, "an error");
        sink.Write(LogLevel::Info, "second info");
        // Read before the destructor flushes, so lines the sink had left in a stdio buffer would
        // be missing here.
        merged = streams.Written();
    }
    EXPECT_EQ(merged, "first info\nan error\nsecond info\n");
}

TEST(LogStdSinkTest, WritesEachLineExactlyAsGiven) {
    services::StdLogSink sink;
    // Used as a printf format this would be altered. It ends in a backslash and the letter n, not
    // a line break.
    const std::string odd = "100% %s %d \\n";
    // The s suffix keeps all three characters; a plain literal would end at the NUL.
    const std::string withNul = "a\0b"s;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sink.Write(LogLevel::Info, odd);
    sink.Write(LogLevel::Info, "");
    sink.Write(LogLevel::Error, withNul);
    // Both captures end before the first check, so a failure message can't land in the captured
    // text.
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    // The first newline ends the odd line, the second is the whole output of the empty one.
    EXPECT_EQ(out, odd + "\n\n");
    EXPECT_EQ(err, withNul + "\n");
}

TEST(LogCaptureSinkTest, KeepsLinesInOrderWithTheirLevels) {
    CaptureLogSink sink;
    sink.Write(LogLevel::Info, "one");
    // The surrounding spaces must be kept, so the sink may not trim.
    sink.Write(LogLevel::Error, " two  ");
    sink.Write(LogLevel::Info, "");
    using Line = CaptureLogSink::Line;
    EXPECT_EQ(sink.Lines(), (std::vector<Line>{
                                {LogLevel::Info, "one"}, {LogLevel::Error, " two  "}, {LogLevel::Info, ""}}));
    EXPECT_EQ(sink.Texts(LogLevel::Info), (std::vector<std::string>{"one", ""}));
    EXPECT_EQ(sink.Texts(LogLevel::Error), (std::vector<std::string>{" two  "}));
    sink.Clear();
    EXPECT_TRUE(sink.Lines().empty());
    sink.Write(LogLevel::Error, "after");
    EXPECT_EQ(sink.Texts(LogLevel::Error), (std::vector<std::string>{"after"}));
}

TEST(LogCaptureSinkTest, TakesLinesFromManyThreads) {
    CaptureLogSink sink;
    constexpr int threads = 4;
    constexpr int perThread = 2000;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // Takes t by copy, because the loop changes it while the threads run.
        writers.emplace_back([&sink, t] {
            for (int i = 0; i < perThread; ++i)
                sink.Write(LogLevel::Info, std::to_string(t * perThread + i));
        });
    }
    for (auto& writer : writers)
        writer.join();
    // Read after the joins, so all writes are finished. The numbers don't overlap: thread 1 writes
    // 2000 to 3999, and together the threads cover 0 to 7999.
    auto texts = sink.Texts(LogLevel::Info);
    ASSERT_EQ(texts.size(), std::size_t{threads * perThread});
    std::set<std::string> distinct(texts.begin(), texts.end());
    // The total alone would miss a lost line made up for by a repeated one; equal sizes rule that
    // out.
    EXPECT_EQ(distinct.size(), texts.size());
    EXPECT_EQ(distinct.count("0"), 1u);
    EXPECT_EQ(distinct.count(std::to_string(threads * perThread - 1)), 1u);
}

TEST(LogServicesTest, ChannelsGoToTheInstalledSinkAndScopesRestore) {
    CaptureLogSink outerSink;
    CaptureLogSink innerSink;
    services::Settings settings;
    services::ServiceSet outer{.log = &outerSink, .settings = &settings};
    services::ServiceSet inner{.log = &innerSink};
    // Declared after the sets and sinks it refers to, so it is destroyed before them.
    services::ScopedServices outerScope(outer);
    services::LogInfo("outer info");
    {
        services::ScopedServices innerScope(inner);
        // Compares addresses: the scope must expose the installed set itself, not a copy.
        EXPECT_EQ(&services::Current(), &inner);
        services::LogError("inner error");
    }
    EXPECT_EQ(&services::Current(), &outer);
    // The inner set named no settings, so this also shows that the outer one came back whole.
    EXPECT_EQ(&services::GetSettings(), &settings);
    services::LogError("outer error");
    using Line = CaptureLogSink::Line;
    EXPECT_EQ(outerSink.Lines(),
              (std::vector<Line>{{LogLevel::Info, "outer info"}, {LogLevel::Error, "outer error"}}));
    EXPECT_EQ(innerSink.Lines(), (std::vector<Line>{{LogLevel::Error, "inner error"}}));
}

TEST(LogServicesDeathTest, AnUnwiredServiceStopsTheProgramNamingIt) {
    struct Case {
        const char* name;
        std::function<void()> use;
        const char* message;
    } cases[] = {
        {"log", [] { services::LogInfo("x"); }, "log sink"},
        {"settings", [] { services::GetSettings(); }, "settings"},
        {"resources", [] { services::GetResources(); }, "resources"},
        {"app", [] { services::App(); }, "app info"},
        {"store", [] { services::Store(); }, "key-value store"},
        {"http", [] { services::Http(); }, "HTTP client"},
    };
    // An empty set is installed on purpose, so that each accessor finds a current set without its
    // service.
    services::ServiceSet empty;
    services::ScopedServices scope(empty);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call runs in a child process, so its death doesn't end the loop. The message is
        // matched as a pattern against the child's stderr.
        EXPECT_DEATH(c.use(), c.message);
    }
}

}  // namespace
