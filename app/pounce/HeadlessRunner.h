#pragma once
// Runs the game without a window: fixed frame steps as fast as the machine allows, a script's
// actions at their times, and a clock that never runs ahead of a transfer in flight.
#include <atomic>
#include <cstddef>

#include "app/pounce/Script.h"
#include "platform/engine/Engine.h"
#include "platform/services/Http.h"

namespace pounce {

struct HeadlessConfig {
    double frameStep = 1.0 / 60.0;  // seconds of frame clock per frame
    double maxWaitSeconds = 30.0;   // wall-clock bound on waiting for one transfer
    // Off, frames are paced on the wall clock and never wait, as on a device: outcomes arrive in
    // the frame their transfer ends in, and a server that never answers never holds a frame up.
    bool waitForTransfers = true;
    const std::atomic<bool>* quitSignal = nullptr;  // when it turns true, the app quits
};

class HeadlessRunner {
  public:
    enum class Outcome { Finished, Quit, TransferTimedOut };

    HeadlessRunner(engine::Engine& engine, services::HttpClient& http, HeadlessConfig config);

    // Runs `seconds` of frame clock (unscaled time: a paused game clock does not stop the run),
    // or until the app quits. A script action runs after the first frame that reaches its time.
    // The app is told that it quits at the end either way.
    Outcome Run(double seconds, const Script* script);

  private:
    bool WaitForTransfers();
    bool QuitSignalled() const;

    engine::Engine& engine_;
    services::HttpClient& http_;
    HeadlessConfig config_;
};

}  // namespace pounce
