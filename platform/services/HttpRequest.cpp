#include "platform/services/Http.h"

namespace services {

void HttpRequest::OnDone(std::function<void(const HttpResult&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(result_);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void HttpRequest::Complete(HttpResult result) {
    // An outcome is delivered once; a second one would contradict what callers already saw.
    if (done_) return;
    result_ = std::move(result);
    done_ = true;
    // Taken out first: a callback may register another, which then runs at once.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks)
        callback(result_);
}

}  // namespace services
