// The dev backend in-process over a scratch folder: its routes and content types, what it refuses
// (missing files, other paths, anything reaching outside its folder) and the faults it plays.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/backend/DevBackend.h"
#include "platform/services/Json.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

namespace {

using backend::DevBackend;
using backend::Fault;
using backend::FaultTable;
using testing_support::TempDir;

// Runs the server in the test's own process over a temporary folder filled anew for each test, and
// drives it with two clients: httplib for ordinary requests and a bare socket where the exact
// bytes of the target or the answer count. Faults are added to the running server's table and
// apply to the next request for their path. Log lines arrive through a callback and are read under
// the same mutex that guards their writing. The last group of tests needs no server: it feeds
// fault texts, arguments and files straight to the parser and the table.
const std::string kAds = R"({"AllEnabled":"true"})";
const std::string kAnalytics = R"({"AnalyticsEnabled":true})";
const std::string kCatalogue = R"({"Group3":["com.example.promo"]})";
// Binary on purpose: a NUL and high bytes must come through unchanged.
const std::string kIcon = std::string("\x89PNG\r\n\x1a\n\0icon", 13);
// The length is given because a plain C string would end at the NUL: 3 bytes before it, the NUL
// itself and the 7 letters make 11.
const std::string kPicture = std::string("\xff\xd8\xff\0picture", 11);
// Written only outside the served folder, so finding this text in an answer proves that a request
// got out.
const std::string kSecret = "the secret outside the folder";

// Makes the parent folders first, as an ofstream does not create them, and writes in binary mode
// so that the picture bytes reach the disk unchanged.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The status stays 0 when the server closed the connection without sending a status line.
struct RawAnswer {
    int status = 0;
    std::string text;  // status line, headers and body
};

// Sends the target exactly as given, where a client library might tidy "../" or escapes away.
RawAnswer RawGet(int port, const std::string& target) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Errors in the set-up throw, since a function that returns a value cannot use the fatal
    // ASSERT macros; the test framework reports the exception as a failure of the running test.
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        throw std::runtime_error("no connection");
    }
    // Asking for "Connection: close" is what ends the read loop below: the server closes after its
    // answer and recv then returns 0. On a kept-alive connection the loop would go on waiting
    // after the last byte.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), 0);
    RawAnswer answer;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof(buffer), 0)) > 0;)
        answer.text.append(buffer, got);
    close(fd);
    // "HTTP/1.1 " is 9 characters long, so the code is the 3 characters from index 9: "HTTP/1.1
    // 404 Not Found" gives 404.
    if (answer.text.starts_with("HTTP/1.1 ")) answer.status = std::stoi(answer.text.substr(9, 3));
    return answer;
}

class DevBackendTest : public testing::Test {
  protected:
    DevBackendTest()
        : root_(dir_.Path() / "root"), backend_(root_, [this](const std::string& line) {
              // The server calls this from its own threads while the test may be reading the log,
              // hence the lock.
              std::lock_guard lock(logMutex_);
              log_.push_back(line);
          }) {
        WriteFile(root_ / "AdsMediation/com.example.app.json", kAds);
        // The same document one folder deeper, so a 404 for it can only mean that the route
        // refuses a second level, not that the file is missing.
        WriteFile(root_ / "AdsMediation/sub/com.example.app.json", kAds);
        WriteFile(root_ / "MarloAnalytics/com.example.app.json", kAnalytics);
        // The number and the text \"true\" are of the wrong JSON type on purpose: a group must be
        // text and an enabled flag must be a boolean, and the route tests check how each mismatch
        // is answered.
        WriteFile(root_ / "CrossPromotion/groups.json",
                  R"({"com.example.app": "Group3", "com.example.number": 3})");
        WriteFile(root_ / "CrossPromotion/enabled.json",
                  R"({"com.example.app": true, "com.example.off": false, "com.example.text": "true"})");
        WriteFile(root_ / "CrossPromotion/MoreApps.json", kCatalogue);
        WriteFile(root_ / "CrossPromotion/Icons/com.example.promo.png", kIcon);
        WriteFile(root_ / "CrossPromotion/Interstitials/com.example.promo.jpg", kPicture);
        WriteFile(dir_.Path() / "secret.png", kSecret);
        WriteFile(dir_.Path() / "secret.json", kSecret);
        // A sibling whose name starts with the root's: outside, though its path has the root's as prefix.
        WriteFile(dir_.Path() / "root-other/secret.png", kSecret);
        // The folder is complete before the server starts, so no request can meet a half-filled
        // one. The port that comes back is the one every client here connects to.
        port_ = backend_.Start();
    }
    // Runs after each test, including those that already stopped the backend themselves, so Stop
    // has to accept a second call.
    ~DevBackendTest() override { backend_.Stop(); }

    // A fresh client for each request, so no connection state carries over from one to the next.
    // The result tests false when no complete answer came, so callers check it before they read
    // the status.
    httplib::Result Get(const std::string& target) {
        httplib::Client client("127.0.0.1", port_);
        return client.Get(target.c_str());
    }
    // Returns a copy made under the lock; a reference would be read while server threads may still
    // append.
    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    TempDir dir_;
    std::filesystem::path root_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    // Declared after the path, the mutex and the log because members are built in that order and
    // destroyed in reverse: the callback given to the backend uses the mutex and the log, so both
    // must outlive it.
    DevBackend backend_;
    int port_ = 0;
};

TEST_F(DevBackendTest, EachRouteAnswersFromTheFolder) {
    struct Case {
        std::string target;
        int status;
        std::string body;
        std::string contentType;
    };
    // For the enable route only a JSON true gives 1. A false, the text \"true\", an app that is
    // not listed and a request without an identifier all give 0 with status 200, where the groups
    // route answers 404 for an app it does not know.
    const Case cases[] = {
        {"/AdsMediation/com.example.app.json", 200, kAds, "application/json"},
        {"/MarloAnalytics/com.example.app.json", 200, kAnalytics, "application/json"},
        {"/CrossPromotion/MoreApps.json", 200, kCatalogue, "application/json"},
        {"/CrossPromotion/Icons/com.example.promo.png", 200, kIcon, "image/png"},
        {"/CrossPromotion/Interstitials/com.example.promo.jpg", 200, kPicture, "image/jpeg"},
        {"/CrossPromotion/GroupsController.php?unique_identifier=com.example.app", 200, "Group3",
         "text/plain"},
        {"/CrossPromotion/EnableController.php?unique_identifier=com.example.app", 200, "1", "text/plain"},
        {"/CrossPromotion/EnableController.php?unique_identifier=com.example.off", 200, "0", "text/plain"},
        {"/CrossPromotion/EnableController.php?unique_identifier=com.example.text", 200, "0", "text/plain"},
        {"/CrossPromotion/EnableController.php?unique_identifier=com.example.unknown", 200, "0",
         "text/plain"},
        {"/CrossPromotion/EnableController.php", 200, "0", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto result = Get(c.target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body, c.body);
        EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType);
    }
}

TEST_F(DevBackendTest, EveryRequestIsLoggedWithItsPathAndStatus) {
    Get("/AdsMediation/com.example.app.json");
    Get("/CrossPromotion/GroupsController.php?unique_identifier=com.example.nobody");
    std::string error;
    // The table is changed while the server runs, between two requests, and the next one already
    // meets the fault.
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=status:502", error));
    Get("/CrossPromotion/MoreApps.json");
    // The whole list is compared, so order and number count as well. The query is left out of the
    // logged path, and a fault adds its own text in brackets after the status that was really
    // sent.
    EXPECT_EQ(Log(), (std::vector<std::string>{"/AdsMediation/com.example.app.json -> 200",
                                               "/CrossPromotion/GroupsController.php -> 404",
                                               "/CrossPromotion/MoreApps.json -> 502 (fault status:502)"}));
}

TEST_F(DevBackendTest, UnservedPathsAndMissingFilesAre404) {
    // Each target misses by one thing: an empty name before .json, the wrong extension for its
    // route, an ending after the right one, other letter case, or an identifier that is unknown,
    // absent or mapped to a number.
    const std::string targets[] = {
        "/",
        "/index.html",
        "/AdsMediation/",
        "/AdsMediation/.json",
        "/AdsMediation/com.example.missing.json",
        "/AdsMediation/com.example.app.png",       // the file exists, as .json only
        "/AdsMediation/sub/com.example.app.json",  // one level only
        "/MarloAnalytics/com.example.app.json.bak",
        "/CrossPromotion/groups.json",  // the controllers' data is not served itself
        "/CrossPromotion/Icons/com.example.promo.jpg",
        "/CrossPromotion/Interstitials/com.example.promo.png",
        "/CrossPromotion/GroupsController.php?unique_identifier=com.example.unknown",
        "/CrossPromotion/GroupsController.php?unique_identifier=com.example.number",  // no text
        "/CrossPromotion/GroupsController.php",
        "/crosspromotion/MoreApps.json",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const auto result = Get(target);
        // A dropped connection would not do: a refused path must still get a proper answer.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
    }
}

TEST_F(DevBackendTest, NothingOutsideTheFolderIsServed) {
    namespace fs = std::filesystem;
    // Both links have names the icon route accepts, so only a check of where they lead can refuse
    // them. The second leads to root-other, whose path begins with the characters of root;
    // comparing paths as plain strings would take it for a place inside.
    fs::create_symlink(dir_.Path() / "secret.png", root_ / "CrossPromotion/Icons/escape.png");
    fs::create_symlink(dir_.Path() / "root-other/secret.png", root_ / "CrossPromotion/Icons/sibling.png");
    std::string absolute;  // the secret's absolute path with every slash escaped
    // Joining a folder with an absolute path in std::filesystem drops the folder and keeps the
    // absolute path. Escaped slashes keep the name a single segment until it is decoded, so
    // /tmp/x/secret.json is sent as %2Ftmp%2Fx%2Fsecret.json and still ends in .json as the route
    // wants.
    for (const char c : (dir_.Path() / "secret.json").string())
        absolute += c == '/' ? "%2F" : std::string(1, c);
    // The number of steps up fits the depth: from Icons it takes three to leave the root (Icons,
    // CrossPromotion, root), from AdsMediation two. %2E is an escaped dot and %5C a backslash,
    // which some systems take as a separator.
    const std::string targets[] = {
        "/CrossPromotion/Icons/..%2F..%2F..%2Fsecret.png",
        "/CrossPromotion/Icons/%2E%2E%2F%2E%2E%2F%2E%2E%2Fsecret.png",
        "/CrossPromotion/Icons/../../../secret.png",
        "/CrossPromotion/Icons/..%5C..%5C..%5Csecret.png",
        "/AdsMediation/..%2F..%2Fsecret.json",
        "/AdsMediation/" + absolute,
        "/CrossPromotion/Icons/com.example.promo.png%00.png",  // the file before the NUL exists
        "/CrossPromotion/Icons/escape.png",
        "/CrossPromotion/Icons/sibling.png",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const RawAnswer answer = RawGet(port_, target);
        EXPECT_EQ(answer.status, 404) << answer.text;
        EXPECT_EQ(answer.text.find(kSecret), std::string::npos);
        // The icon's bytes hold this word after their NUL, so it would show up if the name were
        // cut at %00 and the existing picture served.
        EXPECT_EQ(answer.text.find("icon"), std::string::npos);
    }
    // A link that stays inside the folder is fine.
    fs::create_symlink(root_ / "CrossPromotion/Icons/com.example.promo.png",
                       root_ / "CrossPromotion/Icons/same.png");
    EXPECT_EQ(RawGet(port_, "/CrossPromotion/Icons/same.png").status, 200);
}

TEST_F(DevBackendTest, StatusAndBodyFaultsReplaceTheAnswerOfTheirPathOnly) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/GroupsController.php=body:Group9", error));
    ASSERT_TRUE(backend_.Faults().AddArgument("/AdsMediation/com.example.app.json=status:503", error));
    // No such file exists in the folder, so the 200 expected for it below shows that a body fault
    // does not need one, and its content type is still the one of the route.
    ASSERT_TRUE(backend_.Faults().AddArgument("/AdsMediation/com.example.none.json=body:{}", error));

    // The query takes no part in the match.
    const auto group = Get("/CrossPromotion/GroupsController.php?unique_identifier=com.example.app");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->status, 200);
    EXPECT_EQ(group->body, "Group9");
    const auto failing = Get("/AdsMediation/com.example.app.json");
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->status, 503);
    // A status fault replaces the body too; the document must not leak through with the error
    // code.
    EXPECT_NE(failing->body, kAds);
    const auto invented = Get("/AdsMediation/com.example.none.json");
    ASSERT_TRUE(invented);
    EXPECT_EQ(invented->status, 200);
    EXPECT_EQ(invented->body, "{}");
    EXPECT_EQ(invented->get_header_value("Content-Type"), "application/json");
    const auto other = Get("/MarloAnalytics/com.example.app.json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, kAnalytics);

    // Clearing one path brings its normal answer back without a restart.
    backend_.Faults().Clear("/AdsMediation/com.example.app.json");
    const auto cleared = Get("/AdsMediation/com.example.app.json");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->status, 200);
    EXPECT_EQ(cleared->body, kAds);
}

TEST_F(DevBackendTest, DelayFaultAnswersNormallyAfterTheDelay) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=delay:300", error));
    const auto start = std::chrono::steady_clock::now();
    const auto result = Get("/CrossPromotion/MoreApps.json");
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, kCatalogue);
    // Only the lower bound is checked. An upper one would depend on how busy the machine is.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
}

TEST_F(DevBackendTest, CloseFaultCutsTheAnswerOff) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/Icons/com.example.promo.png=close", error));
    EXPECT_FALSE(Get("/CrossPromotion/Icons/com.example.promo.png"));
    // The first request shows that the client library sees a failure; this one looks at the bytes
    // themselves, which may hold a part of the answer but not the whole icon.
    const RawAnswer raw = RawGet(port_, "/CrossPromotion/Icons/com.example.promo.png");
    EXPECT_EQ(raw.text.find(kIcon), std::string::npos);
    // The server goes on answering other requests.
    const auto next = Get("/CrossPromotion/MoreApps.json");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, kCatalogue);
}

TEST_F(DevBackendTest, HangingAndDelayedRequestsDoNotHoldUpStop) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=hang", error));
    // 600000 ms is ten minutes, far beyond the client's own timeout of two, so a stop that waited
    // for the delay to run out would be plain to see.
    ASSERT_TRUE(backend_.Faults().AddArgument("/AdsMediation/com.example.app.json=delay:600000", error));
    auto request = [this](const char* target) {
        return std::async(std::launch::async, [this, target] {
            httplib::Client client("127.0.0.1", port_);
            // Long enough that the client does not give up by itself: what ends the request should
            // be the stop.
            client.set_read_timeout(std::chrono::seconds(120));
            return client.Get(target);
        });
    };
    auto hanging = request("/CrossPromotion/MoreApps.json");
    auto delayed = request("/AdsMediation/com.example.app.json");
    // Still waiting after 300 ms, so the request is really being held when the stop comes; that
    // time also lets both requests reach the server.
    EXPECT_EQ(hanging.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);

    backend_.Stop();
    // Woken by the stop: an error answer or none, never the catalogue.
    const auto hung = hanging.get();
    if (hung) {
        EXPECT_EQ(hung->status, 503);
    }
    // Any outcome is accepted here. The wait itself matters, as the thread uses the fixture's port
    // and must be done before the fixture goes.
    delayed.get();
}

TEST_F(DevBackendTest, BigFaultStreamsItsSizeInChunksAndStopsWhenTheClientHangsUp) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/AdsMediation/com.example.app.json=big:3", error));
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=big:16384", error));
    const auto result = Get("/AdsMediation/com.example.app.json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // A chunked answer carries no length in advance, so a client cannot refuse it by its header
    // and has to count what it receives.
    EXPECT_EQ(result->get_header_value("Transfer-Encoding"), "chunked");
    EXPECT_FALSE(result->has_header("Content-Length"));
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    // The number in the fault counts units of 2^20 bytes: 3 << 20 is 3145728 times the letter x.
    EXPECT_EQ(result->body, std::string(3u << 20, 'x'));

    // Sixteen gibibytes would take the test's time if the server went on after the client left.
    std::size_t received = 0;
    httplib::Client client("127.0.0.1", port_);
    const auto abandoned =
        client.Get("/CrossPromotion/MoreApps.json", [&received](const char*, std::size_t length) {
            received += length;
            // Returning false makes httplib cancel the transfer. The callback goes on until at
            // least 1048576 bytes are in, so the client leaves in the middle of the stream.
            return received < (1u << 20);
        });
    EXPECT_FALSE(abandoned);
    EXPECT_GE(received, 1u << 20);
    // A worker still busy with the abandoned stream must not keep the server from answering
    // others.
    const auto next = Get("/MarloAnalytics/com.example.app.json");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, kAnalytics);
    // The abandoned download is logged with the 200 it began with, though the client never saw its
    // end.
    EXPECT_EQ(Log(), (std::vector<std::string>{"/AdsMediation/com.example.app.json -> 200 (fault big:3)",
                                               "/CrossPromotion/MoreApps.json -> 200 (fault big:16384)",
                                               "/MarloAnalytics/com.example.app.json -> 200"}));
}

TEST_F(DevBackendTest, RedirectFaultAnswers302ToItsTargetOnThisServer) {
    std::string error;
    const std::string icon = "/CrossPromotion/Icons/com.example.promo.png";
    // The query in the target has to come back unchanged in the Location header; it belongs to the
    // redirect and is no part of the path the fault is looked up by.
    ASSERT_TRUE(
        backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=redirect:" + icon + "?v=2", error));
    ASSERT_TRUE(backend_.Faults().AddArgument("/loop=redirect:/loop", error));
    const auto moved = Get("/CrossPromotion/MoreApps.json");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);
    EXPECT_EQ(moved->get_header_value("Location"), icon + "?v=2");

    // The plain client does not follow redirects, which is how the 302 itself could be seen above.
    // This one makes the second request too, and the icon's path has no fault, so the real picture
    // arrives.
    httplib::Client following("127.0.0.1", port_);
    following.set_follow_location(true);
    const auto followed = following.Get("/CrossPromotion/MoreApps.json");
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, kIcon);

    // A path pointed at itself never settles: every answer sends the client back.
    const auto loop = Get("/loop");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->status, 302);
    EXPECT_EQ(loop->get_header_value("Location"), "/loop");
    EXPECT_EQ(Log().back(), "/loop -> 302 (fault redirect:/loop)");
}

TEST_F(DevBackendTest, TrickleFaultSendsTheNormalAnswerOneByteAtATime) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=trickle:20", error));
    // The catalogue takes one byte every 20 ms. The second path has no file behind it, and its
    // short interval keeps the wait for the error text small.
    ASSERT_TRUE(backend_.Faults().AddArgument("/AdsMediation/missing.json=trickle:1", error));
    const auto start = std::chrono::steady_clock::now();
    const auto slow = Get("/CrossPromotion/MoreApps.json");
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->status, 200);
    EXPECT_EQ(slow->body, kCatalogue);
    EXPECT_EQ(slow->get_header_value("Content-Type"), "application/json");
    // The answer is made by the normal route first and then sent slowly; the type must not be set
    // a second time on the way.
    EXPECT_EQ(slow->get_header_value_count("Content-Type"), 1u);
    // The catalogue is 32 bytes, so at least 32 * 20 = 640 ms pass: there is a pause before the
    // first byte as well as between the others.
    EXPECT_GE(waited, std::chrono::milliseconds(20) * kCatalogue.size());
    // The normal answer, whatever it is, is what trickles.
    const auto missing = Get("/AdsMediation/missing.json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "not found\n");
    EXPECT_EQ(Log(), (std::vector<std::string>{"/CrossPromotion/MoreApps.json -> 200 (fault trickle:20)",
                                               "/AdsMediation/missing.json -> 404 (fault trickle:1)"}));
}

TEST_F(DevBackendTest, TrickleFaultStopsForAClientThatGaveUpAndForStop) {
    std::string error;
    ASSERT_TRUE(backend_.Faults().AddArgument("/CrossPromotion/MoreApps.json=trickle:60000", error));
    httplib::Client impatient("127.0.0.1", port_);
    // The client gives up after 200 ms, long before the first byte is due at 60000 ms, so no
    // answer can come.
    impatient.set_read_timeout(std::chrono::milliseconds(200));
    EXPECT_FALSE(impatient.Get("/CrossPromotion/MoreApps.json"));
    // Another request waiting a minute for its first byte must not hold the stop up.
    auto waiting = std::async(std::launch::async, [this] { return Get("/CrossPromotion/MoreApps.json"); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    const auto start = std::chrono::steady_clock::now();
    backend_.Stop();
    // The bound lies below the one-minute interval, so a stop that slept until the next byte would
    // fail, yet it leaves a loaded machine plenty of time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    const auto cut = waiting.get();
    // The waiting client may get nothing or a cut-off answer, but the full catalogue would mean
    // that the stop let the trickle finish.
    EXPECT_TRUE(!cut || cut->body != kCatalogue);
}

// A client's path is decoded before it is logged: its backspaces, escape codes and the like come out
// as \xNN. (A path with a line break matches no route and is answered without a log line.)
TEST_F(DevBackendTest, RequestLogShowsControlCharactersOfPathsAndFaultsEscaped) {
    std::string error;
    // A fault file or argument may hold them too.
    ASSERT_TRUE(backend_.Faults().AddArgument("/moved=redirect:/a\x1b[2J", error));
    // The raw request keeps the percent escapes as written, so it is the server that decodes them:
    // %08 is a backspace and %7f the delete character.
    EXPECT_EQ(RawGet(port_, "/x%08%08%08%7f%0bok").status, 404);
    // c2 9b is the UTF-8 form of a control character above ASCII, and ff cannot occur in UTF-8 at
    // all. Both are written out byte by byte, while the printable [2J stays as it is.
    EXPECT_EQ(RawGet(port_, "/%1b%5b2J%c2%9b%ff").status, 404);
    EXPECT_EQ(RawGet(port_, "/moved").status, 302);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "/x\\x08\\x08\\x08\\x7f\\x0bok -> 404",
                         "/\\x1b[2J\\xc2\\x9b\\xff -> 404",
                         "/moved -> 302 (fault redirect:/a\\x1b[2J)",
                     }));
}

TEST(DevBackendFaultTableTest, FaultTextsAreParsedOrRefused) {
    struct Case {
        std::string faultText;
        Fault::Kind kind;
        int status;
        int delayMs;
        std::string body;
    };
    // A value that does not belong to the kind keeps its default of 0 or empty. Only the first
    // colon separates kind and value, so body:a:b=c gives the body a:b=c, and an empty body is
    // allowed.
    const Case valid[] = {
        {"status:404", Fault::Kind::Status, 404, 0, ""}, {"status:599", Fault::Kind::Status, 599, 0, ""},
        {"delay:0", Fault::Kind::Delay, 0, 0, ""},       {"delay:2500", Fault::Kind::Delay, 0, 2500, ""},
        {"body:", Fault::Kind::Body, 0, 0, ""},          {"body:a:b=c", Fault::Kind::Body, 0, 0, "a:b=c"},
        {"close", Fault::Kind::Close, 0, 0, ""},         {"hang", Fault::Kind::Hang, 0, 0, ""},
    };
    for (const Case& c : valid) {
        SCOPED_TRACE(c.faultText);
        std::string error;
        const auto fault = Fault::Parse(c.faultText, error);
        ASSERT_TRUE(fault) << error;
        EXPECT_EQ(fault->kind, c.kind);
        EXPECT_EQ(fault->status, c.status);
        EXPECT_EQ(fault->delayMs, c.delayMs);
        EXPECT_EQ(fault->body, c.body);
    }
    std::string error;
    // 16384 is the largest size taken; 16385 is among the refused texts further down. The trickle
    // interval is tested at both of its ends in the same way, with 0 and 60001 refused.
    const auto big = Fault::Parse("big:16384", error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->kind, Fault::Kind::Big);
    EXPECT_EQ(big->megabytes, 16384);
    for (const int interval : {1, 60000}) {
        const auto trickle = Fault::Parse("trickle:" + std::to_string(interval), error);
        ASSERT_TRUE(trickle) << error;
        EXPECT_EQ(trickle->kind, Fault::Kind::Trickle);
        EXPECT_EQ(trickle->intervalMs, interval);
    }
    const auto redirect = Fault::Parse("redirect:/a/b.json?c=d:e", error);
    ASSERT_TRUE(redirect) << error;
    EXPECT_EQ(redirect->kind, Fault::Kind::Redirect);
    EXPECT_EQ(redirect->location, "/a/b.json?c=d:e");

    // Numbers must be whole and in range with nothing after them, kinds are matched by exact case,
    // and close and hang take no value. A redirect has to begin with a slash, so it cannot send a
    // client to another host.
    const std::string refused[] = {"status:100",
                                   "status:600",
                                   "status:",
                                   "status:50x",
                                   "status",
                                   "delay:-1",
                                   "delay:1.5",
                                   "close:now",
                                   "hang:1",
                                   "Close",
                                   "big:0",
                                   "big:16385",
                                   "big:",
                                   "big:1.5",
                                   "big",
                                   "redirect:",
                                   "redirect",
                                   "redirect:x",
                                   "redirect:http://example.com/",
                                   "trickle:0",
                                   "trickle:60001",
                                   "trickle:",
                                   "trickle:1.5",
                                   "trickle",
                                   ""};
    for (const std::string& faultText : refused) {
        SCOPED_TRACE(faultText);
        // A new string for each text, so the message checked below cannot be left over from an
        // earlier refusal.
        std::string error;
        EXPECT_FALSE(Fault::Parse(faultText, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DevBackendFaultTableTest, ArgumentsNeedAPathWithoutQuery) {
    struct Case {
        std::string argument;
        bool valid;
    };
    // The first equals sign ends the path: /p=body:x=y becomes the path /p and the fault body:x=y.
    // A path with a question mark is refused, since requests are matched without their query and
    // it could not be met.
    const Case cases[] = {
        {"/CrossPromotion/MoreApps.json=close", true},
        {"/p=body:x=y", true},
        {"CrossPromotion/MoreApps.json=close", false},
        {"/p?unique_identifier=x=close", false},
        {"/p", false},
        {"/p=", false},
        {"=close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Each case has its own table, so one accepted argument has no effect on the next.
        FaultTable table;
        std::string error;
        EXPECT_EQ(table.AddArgument(c.argument, error), c.valid) << error;
    }
    FaultTable table;
    std::string error;
    ASSERT_TRUE(table.AddArgument("/p=body:x=y", error));
    EXPECT_EQ(table.Find("/p")->body, "x=y");
}

TEST(DevBackendFaultTableTest, FaultFilesLoadWholeOrNotAtAll) {
    TempDir dir;
    // Writes the text and returns the path, so the list below can create each file in the place
    // where it is named.
    const auto write = [&](const std::string& name, const std::string& text) {
        WriteFile(dir.Path() / name, text);
        return dir.Path() / name;
    };
    FaultTable table;
    std::string error;
    ASSERT_TRUE(table.LoadFile(write("good.json", R"({"/a": "status:500", "/b": "hang"})"), error)) << error;
    EXPECT_EQ(table.Find("/a")->status, 500);
    EXPECT_EQ(table.Find("/b")->kind, Fault::Kind::Hang);

    // In the first two files /c is valid and comes before the bad entry. A loader that stored
    // entries as it read them would leave /c behind, so everything has to be checked before the
    // table changes.
    const std::filesystem::path bad[] = {
        write("one-bad.json", R"({"/c": "close", "/d": "explode"})"),
        write("not-text.json", R"({"/c": "close", "/d": 5})"),
        write("no-path.json", R"({"c": "close"})"),
        write("array.json", R"(["/c", "close"])"),
        write("broken.json", R"({"/c": )"),
        dir.Path() / "missing.json",
    };
    for (const auto& file : bad) {
        SCOPED_TRACE(file.filename().string());
        error.clear();
        EXPECT_FALSE(table.LoadFile(file, error));
        EXPECT_FALSE(error.empty());
        // The table is the same one for all files, so an entry kept from any of them would still
        // be found here.
        EXPECT_FALSE(table.Find("/c"));
    }
    // The list is made for the JSON reader's own default size limit, so its files fit the bound
    // that the loader is held to.
    for (const auto& hostile : testing_support::HostileFiles(services::JsonLimits{}.maxBytes)) {
        SCOPED_TRACE(hostile.name);
        const std::string file = hostile.make(dir);
        EXPECT_FALSE(table.LoadFile(file, error));
        // The message has to name the file and then the particular reason, so that each file is
        // known to fail for its own cause and not for a general parse error.
        EXPECT_TRUE(error.starts_with("cannot read the fault file " + file + ": " + hostile.reason)) << error;
    }
}

}  // namespace
