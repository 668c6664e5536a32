// The dev backend against clients that hold connections open: a few that send a request a byte at
// a time (a slowloris) or many from one address must not keep others from being answered, and the
// slow ones are closed once their request has had its time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/backend/DevBackend.h"
#include "app/backend/PeerConnections.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kAds = R"({"AllEnabled":"true"})";
const std::string kAdsTarget = "/AdsMediation/com.example.app.json";

// A connection to the backend from `source`, another loopback address than the one the game uses.
int Connect(int port, const char* source) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
        close(fd);
        throw std::runtime_error("no connection from " + std::string(source));
    }
    return fd;
}

// Clients that each send the start of a request at once and the rest one byte every `gap`, never
// finishing it, until the server closes the connection; they note when it did and what it answered.
class Trickle {
  public:
    struct Client {
        int fd = -1;
        std::string request;  // what it sends, byte by byte
        std::size_t sent = 0;
        Clock::time_point opened{};
        Clock::time_point ended{};
        bool closed = false;
        std::string answer{};
    };

    ~Trickle() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const Client& client : clients_)
            close(client.fd);
    }

    void Add(int fd, const std::string& upfront, std::string trickled) {
        clients_.push_back({.fd = fd, .request = std::move(trickled), .opened = Clock::now()});
        send(fd, upfront.data(), upfront.size(), MSG_NOSIGNAL);
    }
    void Start(std::chrono::milliseconds gap) {
        thread_ = std::thread([this, gap] {
            while (!stop_ && !AllClosed()) {
                for (Client& client : clients_)
                    Step(client);
                std::this_thread::sleep_for(gap);
            }
        });
    }
    // True once the server closed every connection, within `bound`.
    bool WaitUntilAllClosed(std::chrono::seconds bound) {
        const auto until = Clock::now() + bound;
        while (!AllClosed() && Clock::now() < until)
            std::this_thread::sleep_for(20ms);
        stop_ = true;
        thread_.join();
        return AllClosed();
    }
    const std::vector<Client>& clients() const { return clients_; }

  private:
    bool AllClosed() {
        std::lock_guard lock(mutex_);
        return std::all_of(clients_.begin(), clients_.end(), [](const Client& c) { return c.closed; });
    }
    void Step(Client& client) {
        std::lock_guard lock(mutex_);
        if (client.closed) return;
        pollfd readable{client.fd, POLLIN, 0};
        if (poll(&readable, 1, 0) > 0) {
            char buffer[4096];
            const ssize_t got = recv(client.fd, buffer, sizeof(buffer), 0);
            if (got <= 0) return End(client);
            client.answer.append(buffer, static_cast<std::size_t>(got));
            return;
        }
        const char byte = client.request[client.sent % client.request.size()];
        if (send(client.fd, &byte, 1, MSG_NOSIGNAL) != 1) return End(client);
        ++client.sent;
    }
    static void End(Client& client) {
        client.closed = true;
        client.ended = Clock::now();
    }

    std::mutex mutex_;
    std::vector<Client> clients_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class DevBackendSlowClientTest : public testing::Test {
  protected:
    static constexpr std::size_t kPerPeer = 3;
    // Long beside the time the server takes to accept all of them on a loaded machine: a slot freed
    // before the last slow client connected would let it in.
    static constexpr auto kRequestTime = 3000ms;

    DevBackendSlowClientTest()
        : backend_(
              dir_.Path(),
              [this](const std::string& line) {
                  std::lock_guard lock(logMutex_);
                  log_.push_back(line);
              },
              backend::ConnectionLimits{.requestTime = kRequestTime,
                                        .byteGap = 2000ms,
                                        .requestsPerConnection = 20,
                                        .connectionsPerPeer = kPerPeer,
                                        .threads = 4}) {
        testing_support::WriteFile(dir_.Path() / "AdsMediation/com.example.app.json", kAds);
        port_ = backend_.Start();
    }
    ~DevBackendSlowClientTest() override { backend_.Stop(); }

    std::size_t Refusals() {
        std::lock_guard lock(logMutex_);
        return static_cast<std::size_t>(
            std::count(log_.begin(), log_.end(), "refused a connection from 127.0.0.2"));
    }

    testing_support::TempDir dir_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    backend::DevBackend backend_;
    int port_ = 0;
};

TEST_F(DevBackendSlowClientTest, SlowClientsAreClosedAfterTheirTimeAndOthersAreAnsweredMeanwhile) {
    // More slow connections from one address than the server has threads: headers that never
    // end, and a body (which the server reads before it routes a POST) that comes a byte at a time.
    const std::pair<std::string, std::string> requests[] = {
        // The first byte at once: a connection that waits for its first byte is closed sooner, at
        // the keep-alive bound, however slow the machine makes the trickle.
        {"G", "ET " + kAdsTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(4096, 'a')},
        {"POST " + kAdsTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n",
         std::string(100000, 'b')},
    };
    constexpr std::size_t kSlow = 8;
    Trickle trickle;
    for (std::size_t i = 0; i < kSlow; ++i)
        trickle.Add(Connect(port_, "127.0.0.2"), requests[i % 2].first, requests[i % 2].second);
    trickle.Start(100ms);
    std::this_thread::sleep_for(300ms);

    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30s);
    const auto answer = client.Get(kAdsTarget.c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, kAds);

    ASSERT_TRUE(trickle.WaitUntilAllClosed(30s));
    // A worker counts a connection when it takes it up, so on a loaded machine a slot an admitted
    // client gave up can let a later one in; never more than the rest are refused.
    EXPECT_GE(Refusals(), 1u);
    EXPECT_LE(Refusals(), kSlow - kPerPeer);
    std::vector<Clock::duration> lived;
    for (const Trickle::Client& slow : trickle.clients()) {
        EXPECT_EQ(slow.answer.find(" 200 "), std::string::npos) << slow.answer;
        lived.push_back(slow.ended - slow.opened);
    }
    // Those let in were cut off at their request's time, not before.
    std::sort(lived.rbegin(), lived.rend());
    for (std::size_t i = 0; i < kPerPeer; ++i)
        EXPECT_GE(lived[i], kRequestTime) << i;
}

TEST_F(DevBackendSlowClientTest, RequestsSentTogetherOnOneConnectionAreEachAnswered) {
    const int fd = Connect(port_, "127.0.0.3");
    const std::string one = "GET " + kAdsTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string last =
        "GET " + kAdsTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string both = one + last;
    ASSERT_EQ(send(fd, both.data(), both.size(), MSG_NOSIGNAL), static_cast<ssize_t>(both.size()));
    std::string answers;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof(buffer), 0)) > 0;)
        answers.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    const auto first = answers.find("HTTP/1.1 200 OK");
    ASSERT_NE(first, std::string::npos) << answers;
    EXPECT_NE(answers.find("HTTP/1.1 200 OK", first + 1), std::string::npos) << answers;
}

TEST(PeerConnectionsTest, EachPeerHoldsItsShareAndAnEndedConnectionFreesItsPlace) {
    backend::PeerConnections peers(2);
    auto first = peers.Take("10.0.0.1");
    auto second = peers.Take("10.0.0.1");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(peers.Take("10.0.0.1"));
    EXPECT_TRUE(peers.Take("10.0.0.2")) << "another peer has a share of its own";
    first.reset();
    auto again = peers.Take("10.0.0.1");
    EXPECT_TRUE(again);
    EXPECT_FALSE(peers.Take("10.0.0.1"));
}

}  // namespace
