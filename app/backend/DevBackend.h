#pragma once
// The maker's three servers (ads configuration, analytics configuration, cross promotion) served
// from one folder on 127.0.0.1, for development runs and tests of the game. Layout of the folder:
//
//   AdsMediation/<package>.json       GET /AdsMediation/<package>.json
//   MarloAnalytics/<package>.json     GET /MarloAnalytics/<package>.json
//   CrossPromotion/groups.json        {"<package>": "GroupN"}: GET /CrossPromotion/GroupsController.php
//                                     ?unique_identifier=<package> answers the group, 404 if unlisted
//   CrossPromotion/enabled.json       {"<package>": true|false}: GET .../EnableController.php
//                                     ?unique_identifier=<package> answers "1" or "0" ("0" if unlisted)
//   CrossPromotion/MoreApps.json      GET /CrossPromotion/MoreApps.json
//   CrossPromotion/Icons/<pkg>.png    GET /CrossPromotion/Icons/<pkg>.png
//   CrossPromotion/Interstitials/<pkg>.jpg
//
// Everything else is 404. Files are read at each request, so edits show at once. The fault table
// overrides answers by path (see FaultTable.h).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "app/backend/BackendFiles.h"
#include "app/backend/FaultTable.h"
#include "app/backend/GuardedServer.h"

namespace backend {

// What keeps a few slow or greedy clients (a slowloris sending a header byte now and then) from
// stalling everyone else: a connection waits at most a second for its next request, serves a
// bounded number of them, and each must arrive in full within its time.
struct ConnectionLimits {
    std::chrono::milliseconds requestTime{5000};  // from a request's first byte to its last
    std::chrono::milliseconds byteGap{2000};      // between two bytes of a request
    std::size_t requestsPerConnection = 20;
    std::size_t connectionsPerPeer = 8;  // live at once from one address; the game needs a few
    std::size_t threads = 32;            // so that four peers at their share still leave room
};

class DevBackend {
  public:
    // One line per request, "<path> -> <status>", followed by " (fault <text>)" when a fault
    // answered (" (fault body)" for a body fault), control characters in the path or the fault
    // written as \xNN, and "refused a connection from <address>" for each connection past its
    // peer's share; called from the server's threads.
    using RequestLog = std::function<void(const std::string& line)>;

    explicit DevBackend(const std::filesystem::path& root, RequestLog log = {},
                        const ConnectionLimits& limits = {});
    ~DevBackend();  // stops
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    FaultTable& Faults() { return faults_; }

    // Binds 127.0.0.1 (`port` 0: a free one) and serves on a thread; returns the port once
    // connections are accepted. Throws std::runtime_error when the port cannot be bound.
    int Start(int port = 0);
    // Wakes delayed and hanging requests, then stops the server and joins its threads.
    void Stop();
    int Port() const { return port_; }

  private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    void Route(const httplib::Request& request, httplib::Response& response) const;
    void ApplyFault(const Fault& fault, const httplib::Request& request, httplib::Response& response);
    void ServeFiller(std::size_t bytes, const httplib::Request& request, httplib::Response& response);
    void ServeTrickle(std::chrono::milliseconds interval, const httplib::Request& request,
                      httplib::Response& response);
    void ServeFile(std::string_view relative, httplib::Response& response) const;
    void ServeFolderFile(std::string_view folder, std::string_view name, std::string_view extension,
                         httplib::Response& response) const;
    void ServeGroup(const httplib::Request& request, httplib::Response& response) const;
    void ServeEnabled(const httplib::Request& request, httplib::Response& response) const;
    bool Stopping();
    // Waits until Stop() or the deadline; true when stopping.
    bool WaitForStop(std::chrono::steady_clock::time_point deadline);
    bool WaitForStop();

    BackendFiles files_;
    FaultTable faults_;
    RequestLog log_;
    GuardedServer server_;
    std::thread thread_;
    int port_ = -1;

    std::mutex stopMutex_;
    std::condition_variable stopChanged_;
    bool stopping_ = false;
};

}  // namespace backend
