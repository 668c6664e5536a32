#pragma once
// HTTP GET in the background, with every outcome handed over on the main thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/HttpLimits.h"

namespace services {

struct HttpResult {
    enum class Outcome {
        Success,          // an answer with a status below 400: the body is there
        HttpError,        // an answer with a status of 400 or more
        ConnectionError,  // no answer at all: refused, name not found, cut off, too large...
    };
    Outcome outcome = Outcome::ConnectionError;
    long status = 0;    // the HTTP status, 0 without an answer
    std::string error;  // the platform's error text, empty on success
    std::string body;   // the body's bytes; as text, it is taken as it came

    bool IsHttpError() const { return outcome == Outcome::HttpError; }
    bool IsConnectionError() const { return outcome == Outcome::ConnectionError; }
};

// One request. Created on the main thread; becomes done only on the main thread, when the
// client delivers its outcome, so a frame sees a request either pending or done, never between.
class HttpRequest {
  public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_; }
    const HttpResult& Result() const { return result_; }
    // Runs on the main thread when the outcome is delivered (at once if it already was).
    void OnDone(std::function<void(const HttpResult&)> callback);

    // For clients: hands the outcome over and runs the callbacks. Main thread only.
    void Complete(HttpResult result);

  private:
    std::string url_;
    bool done_ = false;
    HttpResult result_;
    std::vector<std::function<void(const HttpResult&)>> callbacks_;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Starts a GET of `url` and returns at once.
    virtual std::shared_ptr<HttpRequest> Get(std::string url) = 0;
    // Main thread: completes every request whose transfer has ended since the last call.
    virtual void DeliverCompleted() = 0;
    // Requests started and not yet delivered.
    virtual std::size_t InFlight() const = 0;
    // Blocks until some transfer ends or `timeout` passes; true when an outcome is ready to deliver.
    virtual bool WaitForCompletion(std::chrono::milliseconds timeout) = 0;
};

// libcurl's multi interface on one background thread. Only http and https, redirects included;
// every transfer within the limits' size, redirects, time and lowest speed.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;  // cancels what is still running and joins the thread
    std::shared_ptr<HttpRequest> Get(std::string url) override;
    void DeliverCompleted() override;
    std::size_t InFlight() const override;
    bool WaitForCompletion(std::chrono::milliseconds timeout) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
