#include "platform/desktop/HeadlessFrontEnd.h"

#include <algorithm>
#include <string>
#include <thread>

#include "platform/services/Services.h"

namespace desktop {

HeadlessFrontEnd::HeadlessFrontEnd(services::HttpClient& transfers, HeadlessConfig config)
    : transfers_(transfers), config_(config) {}

void HeadlessFrontEnd::Start() {
    wallStart_ = std::chrono::steady_clock::now();
    stepped_ = 0.0;
}

std::optional<double> HeadlessFrontEnd::NextFrameStep() {
    if (config_.waitForTransfers) {
        if (!WaitForTransfers()) return std::nullopt;
    } else {
        // Paced on the wall clock, as frames come on a device.
        std::this_thread::sleep_until(wallStart_ + std::chrono::duration<double>(stepped_));
    }
    stepped_ += config_.frameStep;
    return config_.frameStep;
}

// Outcomes are handed over between frames, which is where the frame's last phase would have
// handed them over had they arrived during it.
bool HeadlessFrontEnd::WaitForTransfers() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(config_.maxWaitSeconds);
    // In short slices, so that an interrupt is heard while waiting.
    constexpr std::chrono::milliseconds kSlice(100);
    while (transfers_.InFlight() > 0 && !Interrupted()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            services::LogError("headless: a transfer got no outcome within " +
                               std::to_string(config_.maxWaitSeconds) + " s of waiting; stopping the run");
            return false;
        }
        if (transfers_.WaitForCompletion(std::min(left, kSlice))) transfers_.DeliverCompleted();
    }
    return true;
}

bool HeadlessFrontEnd::Interrupted() const {
    return config_.interrupt != nullptr && config_.interrupt->load();
}

}  // namespace desktop
