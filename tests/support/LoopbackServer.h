#pragma once
// An HTTP server on 127.0.0.1 and a free port, for every test that talks HTTP. Routes may be added
// or replaced at any time, also while it runs; a path without a route answers 404.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer();
    ~LoopbackServer();  // releases held answers, stops the server and joins its thread
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Answers GET `path` (exact, without the query) with `handler`, on one of the server's threads.
    void Route(const std::string& path, Handler handler);
    void Serve(const std::string& path, int status, std::string body,
               std::string contentType = "application/json");
    // Answers with a 302 to `location`.
    void Redirect(const std::string& path, std::string location);
    // Answers only once Release() is called (or the server goes away): a request still in flight.
    void ServeHeld(const std::string& path, int status, std::string body);
    void Release();
    // Promises a body, sends the start of it and closes the connection: an answer cut off.
    void ServeCutOff(const std::string& path);

    // Binds 127.0.0.1 on a free port and listens on a thread; returns once it accepts connections.
    void Start();
    void Stop();

    int Port() const { return port_; }
    std::string BaseUrl() const;
    std::string Url(const std::string& path) const { return BaseUrl() + path; }
    // The request targets (path and query) received so far, in the order they arrived.
    std::vector<std::string> Targets() const;

    // A URL on 127.0.0.1 where nothing listens, for refused connections.
    static std::string RefusingUrl(const std::string& path = "/");

  private:
    void Dispatch(const httplib::Request& request, httplib::Response& response);
    void WaitForRelease();

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
    std::map<std::string, Handler> routes_;
    std::vector<std::string> targets_;
};

}  // namespace testing_support
