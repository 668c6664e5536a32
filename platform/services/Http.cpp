#include "platform/services/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

namespace services {

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string TrimLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// What the worker knows of one request: the main thread keeps the HttpRequest itself, so that
// requests and their callbacks are only ever touched (and destroyed) on the main thread.
struct Job {
    std::uint64_t id = 0;
    std::string url;
};

struct Finished {
    std::uint64_t id = 0;
    HttpResult result;
};

// One running transfer, owned by the worker thread.
struct Transfer {
    std::uint64_t id = 0;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    std::string body;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The body's room for `needed` bytes: the limit halved as often as it still holds them. Left to
// itself a string doubles from wherever it started, and its last step near the limit would hold
// the old and the new copy at once, close to twice the limit, for a body then refused.
std::size_t BodyCapacityFor(std::size_t needed, std::size_t maxBodyBytes) {
    constexpr std::size_t kSmallest = 16 * 1024;
    std::size_t capacity = maxBodyBytes;
    while (capacity / 2 >= needed && capacity / 2 >= kSmallest)
        capacity /= 2;
    return capacity;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return 0;  // aborts the transfer before a hostile server can fill the memory
    }
    const std::size_t needed = transfer->body.size() + bytes;
    if (needed > transfer->body.capacity())
        transfer->body.reserve(BodyCapacityFor(needed, transfer->maxBodyBytes));
    transfer->body.append(data, bytes);
    return bytes;
}

// Every response of a redirect chain passes through here; the last status line is the one that counts.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) transfer->statusLine = TrimLineEnd(std::move(line));
    return bytes;
}

// The status line as the server sent it; without a reason phrase, one built from the code.
std::string StatusText(const std::string& statusLine, long status) {
    const std::size_t versionEnd = statusLine.find(' ');
    const std::size_t codeEnd =
        versionEnd == std::string::npos ? std::string::npos : statusLine.find(' ', versionEnd + 1);
    if (codeEnd != std::string::npos) return statusLine;
    const std::string version =
        versionEnd == std::string::npos ? "HTTP/1.1" : statusLine.substr(0, versionEnd);
    return version + " " + std::to_string(status);
}

std::string CurlErrorText(CURLcode code, const Transfer& transfer) {
    std::string text = curl_easy_strerror(code);
    const std::string detail = TrimLineEnd(transfer.errorBuffer);
    if (!detail.empty()) text += ": " + detail;
    return text;
}

HttpResult ResultOf(CURL* easy, CURLcode code, Transfer& transfer) {
    HttpResult result;
    if (transfer.bodyTooLarge) {
        result.error = "Body exceeds the size limit of " + std::to_string(transfer.maxBodyBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = CurlErrorText(code, transfer);
        return result;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.body = std::move(transfer.body);
    if (result.status >= 400) {
        result.outcome = HttpResult::Outcome::HttpError;
        result.error = StatusText(transfer.statusLine, result.status);
    } else {
        result.outcome = HttpResult::Outcome::Success;
    }
    return result;
}

}  // namespace

struct CurlHttpClient::Impl {
    explicit Impl(HttpLimits limits);
    ~Impl();

    void Run();
    bool StartQueued();
    void Start(Job job);
    void CollectFinished();
    void Publish(Finished finished);
    void CleanUpTransfers();

    HttpLimits limits;
    CURLM* multi = nullptr;

    // Shared between the main thread and the worker.
    std::mutex mutex;
    std::condition_variable completedChanged;
    bool stopping = false;
    std::vector<Job> queued;
    std::vector<Finished> completed;
    // Written under the mutex, read without it: most frames nothing has ended, and their
    // delivery then takes no lock.
    std::atomic<bool> anyCompleted = false;

    // Main thread only.
    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpRequest>> waiting;
    std::vector<Finished> spareDelivered;  // the last delivery's buffer, kept for its capacity

    // Worker only.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::vector<Job> starting;

    std::thread worker;
};

CurlHttpClient::Impl::Impl(HttpLimits limits) : limits(limits) {
    InitCurlOnce();
    multi = curl_multi_init();
    if (multi == nullptr) throw std::runtime_error("curl_multi_init failed");
    worker = std::thread([this] { Run(); });
}

CurlHttpClient::Impl::~Impl() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    curl_multi_cleanup(multi);
}

void CurlHttpClient::Impl::Run() {
    while (StartQueued()) {
        int running = 0;
        curl_multi_perform(multi, &running);
        CollectFinished();
        // Sleeps until a socket is ready, curl's own timer is due or Get() wakes us.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    CleanUpTransfers();
}

// Adds what Get() queued; false once the client is going away.
bool CurlHttpClient::Impl::StartQueued() {
    {
        std::lock_guard lock(mutex);
        if (stopping) return false;
        starting.swap(queued);
    }
    for (Job& job : starting)
        Start(std::move(job));
    starting.clear();
    return true;
}

void CurlHttpClient::Impl::Start(Job job) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        HttpResult failed;
        failed.error = "curl_easy_init failed";
        Publish({job.id, std::move(failed)});
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = job.id;
    transfer->maxBodyBytes = limits.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        HttpResult failed;
        failed.error = "curl_multi_add_handle failed";
        Publish({job.id, std::move(failed)});
        return;
    }
    transfers.emplace(easy, std::move(transfer));
}

void CurlHttpClient::Impl::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = transfers.find(easy);
        Finished finished{found->second->id, ResultOf(easy, code, *found->second)};
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        transfers.erase(found);
        Publish(std::move(finished));
    }
}

void CurlHttpClient::Impl::Publish(Finished finished) {
    {
        std::lock_guard lock(mutex);
        completed.push_back(std::move(finished));
        anyCompleted.store(true, std::memory_order_release);
    }
    completedChanged.notify_all();
}

void CurlHttpClient::Impl::CleanUpTransfers() {
    for (auto& [easy, transfer] : transfers) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    transfers.clear();
}

CurlHttpClient::CurlHttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

CurlHttpClient::~CurlHttpClient() = default;

std::shared_ptr<HttpRequest> CurlHttpClient::Get(std::string url) {
    auto request = std::make_shared<HttpRequest>(url);
    const std::uint64_t id = impl_->nextId++;
    impl_->waiting.emplace(id, request);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queued.push_back({id, std::move(url)});
    }
    curl_multi_wakeup(impl_->multi);
    return request;
}

void CurlHttpClient::DeliverCompleted() {
    if (!impl_->anyCompleted.load(std::memory_order_acquire)) return;
    // Taken out of the client while it is read, so a callback that delivers again finds it empty.
    std::vector<Finished> finished = std::move(impl_->spareDelivered);
    {
        std::lock_guard lock(impl_->mutex);
        finished.swap(impl_->completed);
        impl_->anyCompleted.store(false, std::memory_order_relaxed);
    }
    for (Finished& done : finished) {
        auto found = impl_->waiting.find(done.id);
        std::shared_ptr<HttpRequest> request = std::move(found->second);
        impl_->waiting.erase(found);
        // A callback may start new requests, so no lock and no iterator is held across it.
        request->Complete(std::move(done.result));
    }
    finished.clear();
    impl_->spareDelivered = std::move(finished);
}

std::size_t CurlHttpClient::InFlight() const {
    return impl_->waiting.size();
}

bool CurlHttpClient::WaitForCompletion(std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    return impl_->completedChanged.wait_for(lock, timeout, [this] { return !impl_->completed.empty(); });
}

}  // namespace services
