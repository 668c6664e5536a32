// Hundreds of transfers at once on one client, as the frame loop sees them: every request ends
// with its own outcome, and frames go on stepping while all the answers are held back.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Http.h"

namespace {

using services::CurlHttpClient;
using services::HttpRequest;
using services::HttpResult;
using Outcome = HttpResult::Outcome;
using namespace std::chrono_literals;

constexpr int kRequests = 300;
constexpr double kFrameStep = 1.0 / 60.0;
constexpr auto kPatience = 10s;

// What the server answers for item `index`: a mix, so that a mix-up between requests shows.
Outcome ExpectedOutcome(int index) {
    if (index % 5 == 2) return Outcome::ConnectionError;  // cut off mid-body
    if (index % 3 == 1) return Outcome::HttpError;
    return Outcome::Success;
}

std::string BodyOf(int index) {
    return "item " + std::to_string(index);
}

// Answers GET /item/N once Release() is called, or the server stops. One thread per connection:
// the client keeps each connection alive after its answer, and with a pool of a few threads every
// other connection would wait in line behind those idle ones, seconds each.
class HeldServer {
  public:
    HeldServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(kRequests + 16); };
        server_.Get(R"(/item/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(std::stoi(request.matches[1]), response);
        });
        server_.set_socket_options([this](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            listening_ = socket;
        });
        std::signal(SIGPIPE, SIG_IGN);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // httplib listens with a backlog of five: a burst of hundreds of connections would overflow
        // it, and the refused handshakes come back only after the kernel's retries, seconds later.
        // Listening again on the socket widens the backlog.
        if (port_ <= 0 || listen(listening_, kRequests) != 0) throw std::runtime_error("no free port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~HeldServer() {
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url(int index) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/item/" + std::to_string(index);
    }
    int Arrived() {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

  private:
    void Answer(int index, httplib::Response& response) {
        {
            std::unique_lock lock(mutex_);
            ++arrived_;
            changed_.wait(lock, [this] { return released_; });
        }
        if (ExpectedOutcome(index) == Outcome::ConnectionError) {
            response.set_content_provider(100, "text/plain",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset > 0)
                                                  return false;  // a failed provider drops the connection
                                              sink.write("item", 4);
                                              return true;
                                          });
            return;
        }
        response.status = ExpectedOutcome(index) == Outcome::HttpError ? 503 : 200;
        response.set_content(BodyOf(index), "text/plain");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    socket_t listening_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool released_ = false;
};

TEST(HttpStressTest, HundredsOfRequestsAtOnceAllEndWithTheirOwnOutcomeWhileTheFramesStep) {
    HeldServer server;
    CurlHttpClient client;
    engine::Engine engine;
    engine.AddCompletionPump([&client] { client.DeliverCompleted(); });

    std::vector<std::shared_ptr<HttpRequest>> requests;
    int delivered = 0;
    for (int i = 0; i < kRequests; ++i) {
        requests.push_back(client.Get(server.Url(i)));
        requests.back()->OnDone([&delivered](const HttpResult&) { ++delivered; });
    }
    const auto StepUntil = [&engine](const std::function<bool()>& condition) {
        int frames = 0;
        for (const auto deadline = std::chrono::steady_clock::now() + kPatience;
             !condition() && std::chrono::steady_clock::now() < deadline; ++frames) {
            engine.Step(kFrameStep);
            std::this_thread::sleep_for(1ms);
        }
        return frames;
    };

    // Every request reaches the server while none is answered: all of them in flight at once.
    const int framesUntilAllArrived = StepUntil([&server] { return server.Arrived() == kRequests; });
    ASSERT_EQ(server.Arrived(), kRequests);
    EXPECT_GT(framesUntilAllArrived, 0);
    // Frames step on while the answers are held: none of them waits for the network.
    for (int frame = 0; frame < 30; ++frame)
        engine.Step(kFrameStep);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(client.InFlight(), static_cast<std::size_t>(kRequests));

    server.Release();
    const int framesUntilAllDelivered = StepUntil([&delivered] { return delivered == kRequests; });
    ASSERT_EQ(delivered, kRequests);
    EXPECT_GT(framesUntilAllDelivered, 0);
    EXPECT_EQ(client.InFlight(), 0u);
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(requests[i]->Url());
        const HttpResult& result = requests[i]->Result();
        ASSERT_EQ(result.outcome, ExpectedOutcome(i)) << result.error;
        if (result.outcome == Outcome::ConnectionError) {
            EXPECT_EQ(result.status, 0);
            continue;
        }
        EXPECT_EQ(result.status, result.outcome == Outcome::HttpError ? 503 : 200);
        EXPECT_EQ(result.body, BodyOf(i));
    }
}

}  // namespace
