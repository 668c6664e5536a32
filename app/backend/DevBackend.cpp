#include "app/backend/DevBackend.h"

#include <sys/socket.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/services/Json.h"
#include "platform/services/Printable.h"

namespace backend {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kText = "text/plain";
constexpr std::string_view kGroups = "/CrossPromotion/GroupsController.php";
constexpr std::string_view kEnabled = "/CrossPromotion/EnableController.php";
constexpr std::string_view kCatalogue = "/CrossPromotion/MoreApps.json";
constexpr const char* kPackageParameter = "unique_identifier";
constexpr std::size_t kFillerChunkBytes = 64 * 1024;

// A connection the game keeps open must not hold up Stop() for long.
constexpr time_t kKeepAliveSeconds = 1;

struct FolderRoute {
    std::string_view prefix;     // request path up to the file name
    std::string_view folder;     // below the root
    std::string_view extension;  // the only one served there
};

constexpr FolderRoute kFolderRoutes[] = {
    {"/AdsMediation/", "AdsMediation", ".json"},
    {"/MarloAnalytics/", "MarloAnalytics", ".json"},
    {"/CrossPromotion/Icons/", "CrossPromotion/Icons", ".png"},
    {"/CrossPromotion/Interstitials/", "CrossPromotion/Interstitials", ".jpg"},
};

const char* ContentTypeFor(std::string_view path) {
    if (path.ends_with(".json")) return "application/json";
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".jpg")) return "image/jpeg";
    return kText;
}

void Answer(httplib::Response& response, int status, const std::string& body, const char* type = kText) {
    response.status = status;
    response.set_content(body, type);
}

void NotFound(httplib::Response& response) {
    Answer(response, 404, "not found\n");
}

}  // namespace

DevBackend::DevBackend(const std::filesystem::path& root, RequestLog log, const ConnectionLimits& limits)
    : files_(root), log_(std::move(log)) {
    server_.set_keep_alive_timeout(kKeepAliveSeconds);
    server_.set_keep_alive_max_count(limits.requestsPerConnection);
    server_.set_read_timeout(limits.byteGap);
    server_.SetRequestTimeLimit(limits.requestTime).SetConnectionsPerPeer(limits.connectionsPerPeer);
    server_.new_task_queue = [threads = limits.threads] { return new httplib::ThreadPool(threads); };
    if (log_)
        server_.SetRefusalLog([this](const std::string& peer) { log_("refused a connection from " + peer); });
    // The server writes an answer's headers and body apart; with Nagle's algorithm on, the body of
    // every answer but the first on a kept-alive connection waits for the client's delayed
    // acknowledgement, some 40 ms: a catalogue of pictures fetched one by one crawls.
    server_.set_tcp_nodelay(true);
    // httplib asks for SO_REUSEPORT, which lets a second backend share a port already served and
    // take half of its requests; SO_REUSEADDR alone still allows a quick restart on the same port.
    server_.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    });
}

DevBackend::~DevBackend() {
    Stop();
}

int DevBackend::Start(int port) {
    // A client that hangs up mid-answer must not kill the process when the server writes on.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = false;
    }
    if (port == 0) {
        port_ = server_.bind_to_any_port(kHost);
    } else {
        port_ = server_.bind_to_port(kHost, port) ? port : -1;
    }
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + std::string(kHost) + ":" + std::to_string(port));
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the server runs, so a Stop() right after Start() must not race it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            throw std::runtime_error("the server did not start listening");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port_;
}

void DevBackend::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopChanged_.notify_all();
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

void DevBackend::Handle(const httplib::Request& request, httplib::Response& response) {
    const auto fault = faults_.Find(request.path);
    if (fault) {
        ApplyFault(*fault, request, response);
    } else {
        Route(request, response);
    }
    if (!log_) return;
    // The path is the client's, decoded: %0a in it would otherwise end the line.
    std::string line = services::Printable(request.path) + " -> " + std::to_string(response.status);
    // A body may run over lines; the log keeps one line per request.
    if (fault) {
        const bool body = fault->kind == Fault::Kind::Body;
        line += " (fault " + (body ? std::string("body") : services::Printable(fault->faultText)) + ")";
    }
    log_(line);
}

void DevBackend::Route(const httplib::Request& request, httplib::Response& response) const {
    const std::string_view path = request.path;
    if (path == kGroups) return ServeGroup(request, response);
    if (path == kEnabled) return ServeEnabled(request, response);
    if (path == kCatalogue) return ServeFile("CrossPromotion/MoreApps.json", response);
    for (const FolderRoute& route : kFolderRoutes) {
        if (path.starts_with(route.prefix)) {
            return ServeFolderFile(route.folder, path.substr(route.prefix.size()), route.extension, response);
        }
    }
    NotFound(response);
}

void DevBackend::ApplyFault(const Fault& fault, const httplib::Request& request,
                            httplib::Response& response) {
    switch (fault.kind) {
        case Fault::Kind::Status:
            return Answer(response, fault.status, "fault: status " + std::to_string(fault.status) + "\n");
        case Fault::Kind::Body:
            return Answer(response, 200, fault.body, ContentTypeFor(request.path));
        case Fault::Kind::Delay:
            // Stopping cuts the wait short; the answer is then the normal one, only early.
            WaitForStop(std::chrono::steady_clock::now() + std::chrono::milliseconds(fault.delayMs));
            return Route(request, response);
        case Fault::Kind::Hang:
            WaitForStop();
            return Answer(response, 503, "the server is stopping\n");
        case Fault::Kind::Big:
            return ServeFiller(static_cast<std::size_t>(fault.megabytes) << 20, request, response);
        case Fault::Kind::Redirect:
            return response.set_redirect(fault.location, 302);
        case Fault::Kind::Trickle:
            return ServeTrickle(std::chrono::milliseconds(fault.intervalMs), request, response);
        case Fault::Kind::Close:
            // The headers promise more than is ever sent; a provider that fails makes the server
            // drop the connection, so the client sees an answer cut off mid-body.
            response.status = 200;
            response.set_content_provider(1000, ContentTypeFor(request.path),
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset > 0) return false;
                                              sink.write("cut off", 7);
                                              return true;
                                          });
            return;
    }
}

void DevBackend::ServeFiller(std::size_t bytes, const httplib::Request& request,
                             httplib::Response& response) {
    // Made chunk by chunk as the client takes it, so the backend holds one chunk whatever the size;
    // chunked, so the client learns the size only by reading on.
    static const std::string chunk(kFillerChunkBytes, 'x');
    response.status = 200;
    response.set_chunked_content_provider(
        ContentTypeFor(request.path), [this, bytes](std::size_t offset, httplib::DataSink& sink) {
            // A stop drops the connection rather than end a body that would look complete.
            if (Stopping()) return false;
            if (offset >= bytes) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), std::min(chunk.size(), bytes - offset));
        });
}

void DevBackend::ServeTrickle(std::chrono::milliseconds interval, const httplib::Request& request,
                              httplib::Response& response) {
    Route(request, response);
    auto body = std::make_shared<const std::string>(std::move(response.body));
    response.body.clear();
    const std::string type = response.get_header_value("Content-Type");
    // The provider sets the type again; one header is enough.
    response.headers.erase("Content-Type");
    response.set_content_provider(
        body->size(), type, [this, body, interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // A stop drops the connection, like a server going away mid-answer.
            if (WaitForStop(std::chrono::steady_clock::now() + interval)) return false;
            return sink.write(body->data() + offset, 1);
        });
}

void DevBackend::ServeFile(std::string_view relative, httplib::Response& response) const {
    const auto content = files_.Read(relative);
    if (!content) return NotFound(response);
    Answer(response, 200, *content, ContentTypeFor(relative));
}

void DevBackend::ServeFolderFile(std::string_view folder, std::string_view name, std::string_view extension,
                                 httplib::Response& response) const {
    // One file name straight below the folder: no sub-folders, and only the kind served there.
    if (name.size() <= extension.size() || !name.ends_with(extension) ||
        name.find('/') != std::string_view::npos) {
        return NotFound(response);
    }
    ServeFile(std::string(folder) + "/" + std::string(name), response);
}

void DevBackend::ServeGroup(const httplib::Request& request, httplib::Response& response) const {
    const auto text = files_.Read("CrossPromotion/groups.json");
    if (!text) return NotFound(response);
    const auto groups = services::JsonValue::Parse(*text);
    if (!groups || !groups->IsObject()) return Answer(response, 500, "groups.json is no JSON object\n");
    const auto group = groups->Find(request.get_param_value(kPackageParameter));
    const auto name = group ? group->AsString() : std::nullopt;
    if (!name) return NotFound(response);
    Answer(response, 200, *name);
}

void DevBackend::ServeEnabled(const httplib::Request& request, httplib::Response& response) const {
    const auto text = files_.Read("CrossPromotion/enabled.json");
    if (!text) return Answer(response, 200, "0");
    const auto enabled = services::JsonValue::Parse(*text);
    if (!enabled || !enabled->IsObject()) return Answer(response, 500, "enabled.json is no JSON object\n");
    const auto value = enabled->Find(request.get_param_value(kPackageParameter));
    const bool on = value && value->AsBool().value_or(false);
    Answer(response, 200, on ? "1" : "0");
}

bool DevBackend::Stopping() {
    std::lock_guard lock(stopMutex_);
    return stopping_;
}

bool DevBackend::WaitForStop(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(stopMutex_);
    return stopChanged_.wait_until(lock, deadline, [this] { return stopping_; });
}

bool DevBackend::WaitForStop() {
    std::unique_lock lock(stopMutex_);
    stopChanged_.wait(lock, [this] { return stopping_; });
    return true;
}

}  // namespace backend
