// Which links are opened, how the recording opener reports them, and how the system opener hands
// a link to xdg-open: as one argument, never through a shell, and without leaving a zombie.
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Services.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using services::CaptureLogSink;
using services::LogLevel;
using Lines = std::vector<CaptureLogSink::Line>;
using namespace std::string_literals;
namespace fs = std::filesystem;

// The line expected in the log for a refused link. The link is put in as given, so the caller must
// pass it already escaped where the log shows an escape.
std::string Refusal(const std::string& url) {
    return "UrlOpener: refused to open '" + url + "': only http, https and market links are opened";
}

TEST(IsOpenableUrlTest, AcceptsOnlyWellFormedWebAndStoreLinks) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The scheme matches in any letter case, but it must be the very start of the text, be
    // followed by "://" and have something after that. A blank or control character refuses the
    // link, while other punctuation and UTF-8 letters pass. The last text needs its s suffix: a
    // plain literal would end at the NUL and leave a link that may be opened.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"market://details?id=com.pounce.game", true},
        {"HTTP://EXAMPLE.COM", true},
        {"hTTpS://example.com", true},
        {"MARKET://details?id=x", true},
        {"http://x", true},
        // Shell syntax is harmless: the link travels as one argument and no shell reads it.
        {"https://example.invalid/a;b$(touch${IFS}x)&c=`id`|d>e", true},
        {"https://example.com/caf\xc3\xa9", true},

        {"", false},
        {"http://", false},
        {"https://", false},
        {"market://", false},
        {"HTTPS://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"intent://details#Intent;end", false},
        {"--help", false},
        {"-https://example.com", false},
        {"https:example.com", false},
        {"https:/example.com", false},
        {"httpx://example.com", false},
        {"xhttp://example.com", false},
        {" https://example.com", false},
        {"https://x y", false},
        {"https://example.invalid/a;b$(touch x)", false},
        {"https://example.com/\n", false},
        {"https://example.com/\r\nSet-Cookie:a=b", false},
        {"https://example.com/\ttab", false},
        {"https://example.com/\x1b[2J", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\0hidden"s, false},
    };
    for (const Case& c : cases) {
        // The quotes make a leading blank or an empty link visible in a failure message.
        SCOPED_TRACE("'" + c.url + "'");
        EXPECT_EQ(services::IsOpenableUrl(c.url), c.openable);
    }
}

class UrlOpenerTest : public testing::Test {
  protected:
    UrlOpenerTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

    // The order of these members matters: serviceSet holds the address of logSink, and
    // scopedServices is built from serviceSet. They are destroyed in reverse, so neither is gone
    // while something built from it remains.
    CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
};

TEST_F(UrlOpenerTest, RecordingOpenerRecordsAndLogsWhatItOpensAndRefusesTheRest) {
    services::RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://play.example/pounce"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(opener.Open("market://details?id=com.pounce"));
    EXPECT_FALSE(opener.Open("http://"));
    EXPECT_FALSE(opener.Open("https://a\nUrlOpener: opened https://b"));
    EXPECT_TRUE(opener.Open("https://play.example/\xc2\x9b[2J"));

    // The opener keeps accepted links byte for byte, the control character included; only the log
    // lines below show it escaped.
    EXPECT_EQ(opener.Opened(),
              (std::vector<std::string>{"https://play.example/pounce", "market://details?id=com.pounce",
                                        "https://play.example/\xc2\x9b[2J"}));
    EXPECT_EQ(logSink.Lines(), (Lines{
                                   {LogLevel::Info, "UrlOpener: opened https://play.example/pounce"},
                                   {LogLevel::Error, Refusal("file:///etc/passwd")},
                                   {LogLevel::Info, "UrlOpener: opened market://details?id=com.pounce"},
                                   {LogLevel::Error, Refusal("http://")},
                                   // A line break in a refused link cannot forge a second line.
                                   {LogLevel::Error, Refusal("https://a\\x0aUrlOpener: opened https://b")},
                                   // A link that is opened may still hold a C1 control for the terminal.
                                   {LogLevel::Info, "UrlOpener: opened https://play.example/\\xc2\\x9b[2J"},
                               }));
}

// Puts a fake xdg-open first, and only, on PATH. Each run writes calls/<pid>: its argument count,
// its arguments one a line, then where its standard streams point.
class SystemUrlOpenerTest : public UrlOpenerTest {
  protected:
    SystemUrlOpenerTest() {
        // Kept as an optional because an unset PATH has to be unset again later, which is not the
        // same as an empty one.
        if (const char* path = std::getenv("PATH")) savedPath_ = path;
        fs::create_directory(bin_.Path() / "calls");
        // The final 1 replaces a PATH that is already set. With 0 the old one would stay, and a
        // test could start the real xdg-open of the machine.
        setenv("PATH", bin_.Path().c_str(), 1);
    }
    // PATH belongs to the whole process, so without this the tests that run afterwards would look
    // for programs in the temporary folder.
    ~SystemUrlOpenerTest() override {
        if (savedPath_) {
            setenv("PATH", savedPath_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

    // Called by the tests that need it, not by the constructor, so that a test can also run with
    // no xdg-open at all.
    void InstallFakeOpener() {
        const std::string dir = bin_.Path().string();
        const fs::path script = bin_.Path() / "xdg-open";
        // The script sets its own PATH because the inherited one would not lead it to readlink and
        // mv. It notes its streams before the braces redirect its output, and uses $$ because that
        // stays the script's own process id inside $(...). The report is written under a partial
        // name and then moved into calls/, so a reader there does not meet a half-written one.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "PATH=/usr/bin:/bin\n"
                                 "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "{\n"
                                 "  echo \"$#\"\n"
                                 "  for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done\n"
                                 "  echo \"$streams\"\n"
                                 "} > '"
                              << dir << "/partial-'$$\n"
                              << "mv '" << dir << "/partial-'$$ '" << dir << "/calls/'$$\n";
        // Without the execute permission the file could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
    }

    // One run of the fake opener: the process id from the report's file name, and the report's
    // lines. A run with one argument gives five lines: the count, the argument and three stream
    // targets.
    struct Call {
        int pid = 0;
        std::vector<std::string> lines;
    };

    // The runs so far, once at least `count` have finished writing (or a generous deadline passed).
    std::vector<Call> WaitForCalls(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Calls().size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After a timeout this may hold fewer runs than asked for, so callers check the size
        // before they index into it.
        return Calls();
    }

    std::vector<Call> Calls() const {
        std::vector<Call> calls;
        // The iterator promises no order, so several runs would not necessarily come back in the
        // order they were started.
        for (const auto& entry : fs::directory_iterator(bin_.Path() / "calls")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            calls.push_back(
                {std::stoi(entry.path().filename().string()), testing_support::Lines(text.str())});
        }
        return calls;
    }

    // True once the process is gone from the process table, which a zombie is not.
    static bool WaitUntilReaped(int pid) {
        const fs::path entry = "/proc/" + std::to_string(pid);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A process that has ended keeps its entry here until its parent collects it. The deadline
        // turns a zombie into a false result instead of an endless wait.
        while (fs::exists(entry) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !fs::exists(entry);
    }

    testing_support::TempDir bin_;

  private:
    std::optional<std::string> savedPath_;
};

TEST_F(SystemUrlOpenerTest, HandsTheLinkOverAsOneUnchangedArgumentWithSilencedStreams) {
    InstallFakeOpener();
    // A shell that read the link would run touch and create this file. The link gives touch by its
    // full path, since PATH holds no such program, and writes ${IFS} for the blank, because a link
    // with a real blank is refused.
    const std::string marker = (bin_.Path() / "shell-ran").string();
    const std::string url = "https://example.invalid/a?b=1&c=`id`;d$(/usr/bin/touch${IFS}" + marker + ")|e";
    // Makes sure that the link is acceptable, so that a failure further down is about the handing
    // over.
    ASSERT_TRUE(services::IsOpenableUrl(url));

    services::SystemUrlOpener opener;
    EXPECT_TRUE(opener.Open(url));

    const std::vector<Call> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].lines, (std::vector<std::string>{"1", url, "/dev/null", "/dev/null", "/dev/null"}));
    EXPECT_TRUE(WaitUntilReaped(calls[0].pid)) << "xdg-open was left as a zombie";
    // Looked for after the run has been reaped, so that a command in the link would have had its
    // chance to run.
    EXPECT_FALSE(fs::exists(marker)) << "the link went through a shell";
    // Unlike the recording opener, this one logs nothing when it succeeds.
    EXPECT_EQ(logSink.Lines(), Lines{});
}

TEST_F(SystemUrlOpenerTest, RefusedLinksNeverStartTheOpener) {
    InstallFakeOpener();
    services::SystemUrlOpener opener;
    const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://x y",
                                   "https://x\n"};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(opener.Open(url));
    }
    // One accepted link after them: by the time its run is written and reaped, a run of any
    // refused link would have been written too.
    EXPECT_TRUE(opener.Open("market://details?id=com.pounce"));
    const std::vector<Call> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(WaitUntilReaped(calls[0].pid));
    ASSERT_GE(calls[0].lines.size(), 2u);
    EXPECT_EQ(calls[0].lines[1], "market://details?id=com.pounce");
    // Counted again after the reaping, to catch a run whose report came in after the first count.
    EXPECT_EQ(Calls().size(), 1u);

    Lines expected;
    // One error for each refused link, in the order they were tried. The line break appears as its
    // escape, and the accepted link at the end adds no line.
    for (const std::string& url : refused)
        expected.push_back({LogLevel::Error, Refusal(url == "https://x\n" ? "https://x\\x0a" : url)});
    EXPECT_EQ(logSink.Lines(), expected);
}

TEST_F(SystemUrlOpenerTest, ReportsWhenTheOpenerCannotStart) {
    services::SystemUrlOpener opener;  // PATH holds no xdg-open
    EXPECT_FALSE(opener.Open("https://example.com"));
    // Open returns false both for a refused link and for a program that does not start; the log
    // line tells the two apart and carries the system's reason.
    EXPECT_EQ(logSink.Lines(),
              (Lines{{LogLevel::Error, "UrlOpener: cannot start xdg-open: "s + std::strerror(ENOENT)}}));
}

}  // namespace
