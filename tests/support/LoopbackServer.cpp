/*
 * Runs an HTTP server on its own thread and answers from a table of handlers that tests fill in.
 * Every GET goes through Dispatch(), which records the target and looks up the path; the Serve and
 * Redirect methods only store different handlers through Route(). One mutex guards the routes, the
 * recorded targets and the release flag, since the test and the server's threads share them.
 * Start() has to come before BaseUrl() is used, because the port is known only once it is bound.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

constexpr const char* kHost = "127.0.0.1";

}  // namespace

LoopbackServer::LoopbackServer() {
    // One catch-all pattern leaves the routing to Dispatch(), so routes can change while the
    // server runs without touching its own handler table.
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    });
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

void LoopbackServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

void LoopbackServer::Serve(const std::string& path, int status, std::string body, std::string contentType) {
    Route(path, [status, body = std::move(body), contentType = std::move(contentType)](
                    const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType.c_str());
    });
}

void LoopbackServer::Redirect(const std::string& path, std::string location) {
    Route(path, [location = std::move(location)](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(location);
    });
}

void LoopbackServer::ServeHeld(const std::string& path, int status, std::string body) {
    Route(path, [this, status, body = std::move(body)](const httplib::Request&, httplib::Response& response) {
        // Blocks the server thread that handles this request, while other threads can go on
        // answering.
        WaitForRelease();
        response.status = status;
        response.set_content(body, "application/json");
    });
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // The flag is never set back, so one release frees every held answer, and later requests
        // to held paths are answered at once.
        released_ = true;
    }
    releasedChanged_.notify_all();
}

void LoopbackServer::ServeCutOff(const std::string& path) {
    Route(path, [](const httplib::Request&, httplib::Response& response) {
        // The header promises 1000 bytes. The first call, at offset 0, sends 11 of them; the next
        // comes with offset 11 and fails, so the client sees a body that ends too early.
        response.set_content_provider(
            1000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;  // a failed provider makes the server drop the connection
                sink.write("only the st", 11);
                return true;
            });
    });
}

void LoopbackServer::Start() {
    // A client that gives up mid-answer must not kill the test program when the server writes on.
    signal(SIGPIPE, SIG_IGN);
    port_ = server_.bind_to_any_port(kHost);
    if (port_ <= 0) throw std::runtime_error("the loopback server cannot bind a port");
    // The port is already bound here, so BaseUrl() is valid before the thread begins to accept.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the server runs, so Stop() right after Start() must not race it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the loopback server did not start listening");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LoopbackServer::Stop() {
    // Held handlers must be let go first: a server thread still waiting for the release would keep
    // the server from finishing, and the join below would hang.
    Release();
    // Makes a second Stop(), or one without a Start(), harmless; the destructor calls it again
    // after an explicit Stop().
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::BaseUrl() const {
    return std::string("http://") + kHost + ":" + std::to_string(port_);
}

std::vector<std::string> LoopbackServer::Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

std::string LoopbackServer::RefusingUrl(const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("cannot create a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    inet_pton(AF_INET, kHost, &address.sin_addr);
    socklen_t length = sizeof(address);
    // Port 0 lets the kernel choose a free port, and getsockname reads back which one it chose, in
    // network byte order.
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    if (!bound) throw std::runtime_error("cannot find a free port");
    // Bound but never listened on, then closed: connecting to it is refused.
    return std::string("http://") + kHost + ":" + std::to_string(ntohs(address.sin_port)) + path;
}

void LoopbackServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        targets_.push_back(request.target);
        auto found = routes_.find(request.path);
        // The handler is copied so that it can run after the lock is gone. A held handler locks
        // the same mutex in WaitForRelease(), which would deadlock if it were still held here, and
        // a route replaced meanwhile does not disturb a running answer.
        if (found != routes_.end()) handler = found->second;
    }
    if (!handler) {
        response.status = 404;
        return;
    }
    handler(request, response);
}

void LoopbackServer::WaitForRelease() {
    std::unique_lock lock(mutex_);
    // The predicate is checked before sleeping, so a release that came before the request is not
    // missed.
    releasedChanged_.wait(lock, [this] { return released_; });
}

}  // namespace testing_support
