#include "app/pounce/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "app/pounce/ScriptPlayer.h"
#include "platform/services/Services.h"

namespace pounce {

HeadlessRunner::HeadlessRunner(engine::Engine& engine, services::HttpClient& http, HeadlessConfig config)
    : engine_(engine), http_(http), config_(config) {}

HeadlessRunner::Outcome HeadlessRunner::Run(double seconds, const Script* script) {
    ScriptPlayer player(engine_, script);
    const engine::GameClock& clock = engine_.clock();
    Outcome outcome = Outcome::Finished;
    const auto wallStart = std::chrono::steady_clock::now();
    while (clock.unscaledTime + 1e-9 < seconds && !engine_.quitRequested()) {
        if (QuitSignalled()) break;
        if (config_.waitForTransfers) {
            if (!WaitForTransfers()) {
                outcome = Outcome::TransferTimedOut;
                break;
            }
        } else {
            // Paced on the wall clock, as frames come on a device.
            std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(clock.unscaledTime));
        }
        engine_.Step(config_.frameStep);
        // Between frames, as input would arrive: the first scene is loaded by then.
        player.PlayDue();
    }
    if (engine_.quitRequested() && outcome == Outcome::Finished) outcome = Outcome::Quit;
    engine_.Quit();
    return outcome;
}

// Outcomes are handed over between frames, which is where the frame's last phase would have
// handed them over had they arrived during it.
bool HeadlessRunner::WaitForTransfers() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(config_.maxWaitSeconds);
    // In short slices, so that a quit signal is heard while waiting.
    constexpr std::chrono::milliseconds kSlice(100);
    while (http_.InFlight() > 0 && !QuitSignalled()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            services::LogError("headless: a transfer got no outcome within " +
                               std::to_string(config_.maxWaitSeconds) + " s of waiting; stopping the run");
            return false;
        }
        if (http_.WaitForCompletion(std::min(left, kSlice))) http_.DeliverCompleted();
    }
    return true;
}

bool HeadlessRunner::QuitSignalled() const {
    return config_.quitSignal != nullptr && config_.quitSignal->load();
}

}  // namespace pounce
