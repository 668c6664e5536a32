/*
 * Runs the curl-based client against a local server and checks how each transfer ends: success, an
 * HTTP error, or a connection error with status 0 and no body. Transfers progress in the
 * background, but a request becomes done and its callback runs only when the test thread calls
 * DeliverCompleted. The helpers therefore come in two kinds, one that delivers while it waits and
 * one that only watches. The fixture starts a fresh server for each test, and tests that need a
 * request to stay open use held answers, which wait for Release.
 */
#include "platform/services/Http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using services::CurlHttpClient;
using services::HttpClient;
using services::HttpLimits;
using services::HttpRequest;
using services::HttpResult;
using testing::HasSubstr;
using testing_support::LoopbackServer;
using Outcome = HttpResult::Outcome;
using namespace std::chrono_literals;

// Long enough for a slow machine, and still well below the 50 s and 60 s that the time limit cases
// would take if their bound did not work.
constexpr auto kPatience = 10s;

// Delivers on this thread until `condition` holds; false if it still does not after kPatience.
bool DeliverUntil(HttpClient& client, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Waits in slices of at most 100 ms, so that the condition and the deadline are looked at
        // again even when nothing completes.
        client.WaitForCompletion(100ms);
        client.DeliverCompleted();
    }
    return true;
}

// Waits without delivering anything.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps briefly between checks, since the conditions passed here depend on other threads
        // making progress.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The server is a fixture member, so it outlives every client created inside a test body.
class HttpTest : public testing::Test {
  protected:
    HttpTest() { server.Start(); }

    // Uses a new client per call, so no connection or limit carries over from one case to the
    // next. The result is copied out before the client is destroyed.
    HttpResult Fetch(const std::string& url, HttpLimits limits = {}) {
        CurlHttpClient client(limits);
        auto request = client.Get(url);
        if (!DeliverUntil(client, [&] { return request->IsDone(); })) {
            // A fatal assertion cannot be used in a function that returns a value, so this records
            // the failure and hands back an empty result.
            ADD_FAILURE() << "no outcome for " << url;
            return {};
        }
        EXPECT_EQ(client.InFlight(), 0u);
        return request->Result();
    }

    // Polls, because requests reach the server on other threads. Later arrivals do not disturb it,
    // as it asks for at least the given count.
    bool ServerSaw(std::size_t count) {
        return WaitUntil([&] { return server.Targets().size() >= count; });
    }

    LoopbackServer server;
};

using HttpOutcomeTest = HttpTest;

TEST_F(HttpOutcomeTest, StatusesFromFourHundredAreHttpErrorsNamedByTheirStatusLine) {
    struct Case {
        int status;
        const char* error;
    };
    const Case cases[] = {
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {400, "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The same path is served anew in each round, so the latest answer has to be the one in
        // force.
        server.Serve("/status", c.status, "{\"why\":\"no\"}");
        const HttpResult result = Fetch(server.Url("/status"));
        EXPECT_EQ(result.outcome, Outcome::HttpError);
        EXPECT_TRUE(result.IsHttpError());
        EXPECT_EQ(result.status, c.status);
        // The error is the status line, not the body: the JSON sent along does not appear in it.
        EXPECT_EQ(result.error, c.error);
    }
}

TEST_F(HttpOutcomeTest, BodiesArriveByteForByte) {
    struct Case {
        const char* name;
        std::string body;
        const char* contentType;
    };
    // The length of 14 is needed because the literal holds NULs: without it the string would end
    // after the first four bytes. The CR LF pair and the final NUL would show any text conversion
    // or trimming.
    std::string binary("\x89PNG\0\0\0\x0d\r\n\x1a\n\xff\0", 14);
    const Case cases[] = {
        {"json", "{\"ads\":[1,2,3]}", "application/json"},
        {"binary with NULs", binary, "application/octet-stream"},
        {"empty", "", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/body", 200, c.body, c.contentType);
        const HttpResult result = Fetch(server.Url("/body"));
        EXPECT_EQ(result.outcome, Outcome::Success);
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.body, c.body);
    }
}

TEST_F(HttpOutcomeTest, NoUsableAnswerIsAConnectionError) {
    server.ServeCutOff("/cut");
    struct Case {
        const char* name;
        std::string url;
        const char* errorPart;
    };
    const Case cases[] = {
        {"refused", LoopbackServer::RefusingUrl(), "Couldn't connect to server: "},
        {"cut off", server.Url("/cut"), "Transferred a partial file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result = Fetch(c.url);
        EXPECT_TRUE(result.IsConnectionError());
        // A transfer that breaks off reports no status, so a caller cannot take part of an answer
        // for a whole one.
        EXPECT_EQ(result.status, 0);
        // The transfer library adds details such as the address, so only the stable part of its
        // message is compared.
        EXPECT_THAT(result.error, HasSubstr(c.errorPart));
    }
}

TEST_F(HttpOutcomeTest, BodyLargerThanTheLimitIsAConnectionError) {
    struct Case {
        std::size_t limit;
        std::size_t size;
        bool fits;
    };
    // The large cases arrive in several pieces, so the limit holds across them.
    const Case cases[] = {
        {16, 16, true},
        {16, 17, false},
        {64 << 10, 64 << 10, true},
        {64 << 10, 1 << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes against " << c.limit);
        server.Serve("/big", 200, std::string(c.size, 'x'), "text/plain");
        HttpLimits limits;
        // The limit is inclusive: 16 bytes against 16 fit and 17 do not. The last case sends
        // 1048576 bytes against 65536, sixteen times the limit.
        limits.maxBodyBytes = c.limit;
        const HttpResult result = Fetch(server.Url("/big"), limits);
        if (c.fits) {
            EXPECT_EQ(result.outcome, Outcome::Success);
            EXPECT_EQ(result.body.size(), c.size);
        } else {
            EXPECT_TRUE(result.IsConnectionError());
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.error, "Body exceeds the size limit of " + std::to_string(c.limit) + " bytes");
            // The part received before the limit was passed is dropped, not handed over cut short.
            EXPECT_EQ(result.body, "");
        }
    }
}

using HttpRedirectTest = HttpTest;

TEST_F(HttpRedirectTest, RedirectsAreFollowedUpToTheLimit) {
    server.Redirect("/one", "/two");
    server.Redirect("/two", "/three");
    server.Serve("/three", 200, "arrived", "text/plain");
    server.Redirect("/gone", "/missing");

    HttpLimits strict;
    // One redirect is enough for /two, which leads straight to /three, but /one needs two and so
    // fails under this limit.
    strict.maxRedirects = 1;
    struct Case {
        const char* path;
        HttpLimits limits;
        Outcome outcome;
        long status;
        const char* error;
        const char* body;
    };
    const Case cases[] = {
        {"/two", {}, Outcome::Success, 200, "", "arrived"},
        {"/one", {}, Outcome::Success, 200, "", "arrived"},
        // The status that counts is the last one in the chain, not the redirect's.
        {"/gone", {}, Outcome::HttpError, 404, "HTTP/1.1 404 Not Found", ""},
        {"/one", strict, Outcome::ConnectionError, 0, "Number of redirects hit maximum amount", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " with at most " << c.limits.maxRedirects);
        const HttpResult result = Fetch(server.Url(c.path), c.limits);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.status, c.status);
        EXPECT_THAT(result.error, HasSubstr(c.error));
        EXPECT_EQ(result.body, c.body);
    }
}

TEST_F(HttpRedirectTest, SchemesOtherThanHttpAreRefusedDirectlyAndOnRedirect) {
    testing_support::TempDir dir;
    const std::string secret = dir.File("secret.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // fetch.
    std::ofstream(secret) << "private";
    server.Redirect("/to-file", "file://" + secret);

    // The file exists and can be read, so an empty body means that the scheme was refused, not
    // that the file was missing. The second URL starts as plain HTTP and only then leads to the
    // file, which needs a check of its own on redirects.
    for (const std::string& url : {"file://" + secret, server.Url("/to-file")}) {
        SCOPED_TRACE(url);
        const HttpResult result = Fetch(url);
        EXPECT_TRUE(result.IsConnectionError());
        EXPECT_NE(result.error, "");
        EXPECT_EQ(result.body, "");
    }
}

using HttpTimeLimitTest = HttpTest;

// Answers `path` with a body of `size` bytes sent one byte every `interval`, until the client
// hangs up.
void ServeTrickle(LoopbackServer& server, const std::string& path, std::size_t size,
                  std::chrono::milliseconds interval) {
    server.Route(path, [size, interval](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(size, "text/plain",
                                      [interval](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          // The pause comes before the byte, so even the first one
                                          // is late. It blocks only the server thread handling
                                          // this connection.
                                          std::this_thread::sleep_for(interval);
                                          // Passes on whether the write worked: once the client
                                          // has hung up it returns false, which ends the provider.
                                          return sink.write("x", 1);
                                      });
    });
}

// Sets only the time and speed bounds; the connect timeout, body size and redirect limits keep
// their defaults.
HttpLimits TimeLimits(std::chrono::milliseconds timeout, long lowSpeedBytesPerSecond, long lowSpeedSeconds) {
    HttpLimits limits;
    limits.timeout = timeout;
    limits.lowSpeedBytesPerSecond = lowSpeedBytesPerSecond;
    limits.lowSpeedSeconds = lowSpeedSeconds;
    return limits;
}

// A server that trickles or says nothing would otherwise hold a transfer for as long as it likes:
// each bound ends it as a failure without an answer, and one within the bounds is untouched.
TEST_F(HttpTimeLimitTest, TransfersEndAtTheirTimeAndSpeedBounds) {
    ServeTrickle(server, "/trickle", 1000, 50ms);  // 20 bytes a second: 50 s for the whole body
    ServeTrickle(server, "/steady", 20, 5ms);      // 200 bytes a second: 0.1 s for the whole body
    // Nothing releases this answer during the test, so only the client's own bound can end the
    // transfer.
    server.ServeHeld("/silent", 200, "never in time");
    struct Case {
        const char* name;
        const char* path;
        HttpLimits limits;
        Outcome outcome;
        const char* errorPart;
    };
    // Each failing row leaves the other bound loose, so that just one can fire. The trickle's 20
    // bytes a second is above the floor of 1 but runs into the 500 ms total; against a floor of
    // 100 it fails after a second, long before 60 s. The steady body, at up to 200 bytes a second,
    // stays above 50 and is finished well within 5 s.
    const Case cases[] = {
        {"total time", "/trickle", TimeLimits(500ms, 1, 60), Outcome::ConnectionError,
         "Timeout was reached: Operation timed out after"},
        {"lowest speed", "/trickle", TimeLimits(60s, 100, 1), Outcome::ConnectionError,
         "Timeout was reached: Operation too slow. Less than 100 bytes/sec transferred the last 1 seconds"},
        {"no answer at all", "/silent", TimeLimits(60s, 1, 1), Outcome::ConnectionError,
         "Operation too slow"},
        {"within the bounds", "/steady", TimeLimits(5s, 50, 1), Outcome::Success, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const HttpResult result = Fetch(server.Url(c.path), c.limits);
        // Shows that the bound ended the transfer early, rather than the helper giving up on it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_THAT(result.error, HasSubstr(c.errorPart));
        if (c.outcome == Outcome::Success) {
            EXPECT_EQ(result.body, std::string(20, 'x'));
        } else {
            EXPECT_EQ(result.status, 0);
            // Bytes that did arrive before the bound struck are not passed on.
            EXPECT_EQ(result.body, "");
        }
    }
}

using HttpDeliveryTest = HttpTest;

TEST_F(HttpDeliveryTest, AnOutcomeIsHandedOverOnlyByDeliverCompleted) {
    server.Serve("/data", 200, "ready", "text/plain");
    CurlHttpClient client;
    auto request = client.Get(server.Url("/data"));
    int calls = 0;
    std::thread::id callbackThread;
    // Registering after Get cannot miss the outcome, however fast the server is, because nothing
    // is delivered until this thread asks for it.
    request->OnDone([&](const HttpResult& result) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_EQ(result.body, "ready");
    });
    EXPECT_EQ(client.InFlight(), 1u);

    // Repeats the wait without delivering, so the outcome is known to be ready while the checks
    // below run.
    ASSERT_TRUE(WaitUntil([&] { return client.WaitForCompletion(100ms); }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0);
    // A finished transfer counts as in flight until it has been delivered.
    EXPECT_EQ(client.InFlight(), 1u);

    client.DeliverCompleted();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(calls, 1);
    // The callback ran inside DeliverCompleted on the calling thread, so callbacks may touch that
    // thread's data without a lock.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(client.InFlight(), 0u);
    // With a zero timeout this only asks whether an outcome is waiting, and the single one has
    // been taken.
    EXPECT_FALSE(client.WaitForCompletion(0ms));
}

TEST_F(HttpDeliveryTest, RequestsRunAtOnceAndAreDeliveredInTheOrderTheyEnd) {
    server.ServeHeld("/slow", 200, "slow");
    server.Serve("/fast", 200, "fast", "text/plain");
    CurlHttpClient client;
    std::vector<std::string> order;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // The fast request is started last, so it can finish first only if the two held ones do not
    // block it.
    for (const char* path : {"/slow", "/slow", "/fast"}) {
        requests.push_back(client.Get(server.Url(path)));
        requests.back()->OnDone([&](const HttpResult& result) { order.push_back(result.body); });
    }
    EXPECT_EQ(client.InFlight(), 3u);

    ASSERT_TRUE(DeliverUntil(client, [&] { return requests[2]->IsDone(); }));
    // Both slow requests reached the server while neither had an answer: they ran side by side.
    EXPECT_TRUE(ServerSaw(3));
    EXPECT_FALSE(requests[0]->IsDone());
    EXPECT_EQ(client.InFlight(), 2u);

    // Must come after the checks above, which rely on both slow answers still being held.
    server.Release();
    ASSERT_TRUE(DeliverUntil(client, [&] { return client.InFlight() == 0; }));
    // The two slow bodies are equal, so this fixes only that the fast one came first, not which
    // slow one followed.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow", "slow"}));
}

TEST_F(HttpDeliveryTest, ACallbackMayStartTheNextRequest) {
    server.Serve("/first", 200, "first", "text/plain");
    server.Serve("/second", 200, "second", "text/plain");
    CurlHttpClient client;
    std::shared_ptr<HttpRequest> second;
    // The returned pointer is not kept here, so the client itself has to keep the request alive
    // until its callback has run.
    client.Get(server.Url("/first"))->OnDone([&](const HttpResult&) {
        // This runs while DeliverCompleted is still at work, so the client must accept a new
        // request in the middle of a delivery.
        second = client.Get(server.Url("/second"));
    });

    // The pointer stays null until the first callback has run, so it is tested before it is used.
    ASSERT_TRUE(DeliverUntil(client, [&] { return second && second->IsDone(); }));
    EXPECT_EQ(second->Result().body, "second");
    EXPECT_EQ(client.InFlight(), 0u);
}

using HttpShutdownTest = HttpTest;

TEST_F(HttpShutdownTest, DestroyingTheClientDropsWhatIsStillRunning) {
    server.ServeHeld("/held", 200, "late");
    // Held by pointer so that the test decides when the client is destroyed, with the requests and
    // the server still alive.
    auto client = std::make_unique<CurlHttpClient>();
    bool called = false;
    auto running = client->Get(server.Url("/held"));
    running->OnDone([&](const HttpResult&) { called = true; });
    // Makes sure that the first transfer has really reached the server; otherwise both requests
    // might merely be queued.
    ASSERT_TRUE(ServerSaw(1));
    // Queued just before the end, so it may never have been started.
    auto queued = client->Get(server.Url("/held"));

    // The answers are still held at this point, so a destructor that waited for them to arrive
    // would stall here.
    client.reset();
    // The requests are shared, so they can still be asked after the client is gone; they simply
    // never become done.
    EXPECT_FALSE(running->IsDone());
    EXPECT_FALSE(queued->IsDone());
    EXPECT_FALSE(called);
}

TEST_F(HttpShutdownTest, DestroyingTheClientWithUndeliveredOutcomesIsQuiet) {
    server.Serve("/data", 200, "ready", "text/plain");
    auto client = std::make_unique<CurlHttpClient>();
    auto request = client->Get(server.Url("/data"));
    // Brings the outcome to the point where it is ready but not handed over, the state the
    // destructor has to discard.
    ASSERT_TRUE(WaitUntil([&] { return client->WaitForCompletion(100ms); }));
    client.reset();
    // Destruction does not deliver as a last step: an outcome nobody collected is lost and the
    // request stays unfinished.
    EXPECT_FALSE(request->IsDone());
}

}  // namespace
