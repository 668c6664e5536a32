/*
 * Drives the engine from the steady clock until the window closes, the app quits, or the time
 * limit or quit signal ends the loop. Each pass polls events, steps the engine, presents the
 * frame, then applies UI clicks and due script actions, so both take effect between steps. DrawUi,
 * set as the engine's render pass, leaves the clicks in input_, where ApplyInput picks them up.
 */
#include "app/pounce/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/pounce/ScriptPlayer.h"
#include "platform/services/Services.h"

namespace pounce {
namespace {

using Clock = std::chrono::steady_clock;

// Where the driver ignores vsync (a virtual display) frames would spin a core for nothing.
constexpr std::chrono::duration<double> kMinFrameTime(1.0 / 250.0);

void WritePng(const std::string& path, const services::DecodedImage& image, double time) {
    std::ofstream out(path, std::ios::binary);
    out << services::EncodePng(image);
    // A failed open leaves the stream in a failed state, so this test catches that too.
    if (out) {
        services::LogInfo("pounce: screenshot written to " + path + " at " + std::to_string(time) + " s");
    } else {
        services::LogError("pounce: cannot write the screenshot to " + path);
    }
}

}  // namespace

WindowRunner::WindowRunner(engine::Engine& engine, desktop::Window& window, const vendors::AdDisplay& ads,
                           vendors::android::AlertBoxes& alerts, WindowConfig config)
    : engine_(engine), window_(window), ads_(ads), alerts_(alerts), config_(std::move(config)) {}

void WindowRunner::Run(std::optional<double> seconds, const Script* script) {
    ScriptPlayer player(engine_, script);
    const desktop::WindowSize size = window_.size();
    services::LogInfo("pounce: window " + std::to_string(size.width) + "x" + std::to_string(size.height));
    engine_.SetRenderPass([this] { DrawUi(); });
    const engine::GameClock& clock = engine_.clock();
    auto last = Clock::now();
    for (int frame = 1; !closed_ && !engine_.quitRequested(); ++frame) {
        if (seconds && clock.unscaledTime + 1e-9 >= *seconds) break;
        if (config_.quitSignal != nullptr && config_.quitSignal->load()) break;
        window_.PollEvents([this](desktop::WindowEvent event) { HandleEvent(event); });
        // A close ends the run before another step is made.
        if (closed_) break;
        std::this_thread::sleep_until(last + kMinFrameTime);
        const auto now = Clock::now();
        // Time beyond the clamp is dropped, not caught up: with the default limit a stall of 2 s
        // advances the game by 0.1 s, and the next step is measured from the stall's end.
        const double step = std::min(std::chrono::duration<double>(now - last).count(), config_.maxFrameStep);
        last = now;
        engine_.Step(step);
        FinishFrame(frame);
        ApplyInput();
        player.PlayDue();
    }
    // The pass captures this runner, so it is taken off the engine before Run returns.
    engine_.SetRenderPass(nullptr);
    engine_.Quit();
}

void WindowRunner::HandleEvent(desktop::WindowEvent event) {
    switch (event) {
        case desktop::WindowEvent::Quit:
            closed_ = true;
            return;
        case desktop::WindowEvent::FocusLost:
        case desktop::WindowEvent::FocusGained: {
            // A window gains focus as it opens; the app only hears real changes.
            const bool paused = event == desktop::WindowEvent::FocusLost;
            if (paused == paused_) return;
            paused_ = paused;
            engine_.SetApplicationPaused(paused);
            return;
        }
    }
}

// The frame opens in the render pass and closes after the step, so OnGUI lands in it too.
void WindowRunner::DrawUi() {
    window_.BeginFrame();
    frameBegun_ = true;
    input_ = renderer_.Draw(engine_, desktop::Overlays{&ads_, &alerts_});
}

void WindowRunner::FinishFrame(int frame) {
    // A step that did not run the render pass opened no frame, so there is nothing to present.
    if (!frameBegun_) return;
    frameBegun_ = false;
    window_.RenderFrame();
    // Read after rendering and before presenting, while the finished frame is still in place.
    if (!config_.screenshotPath.empty() && frame == config_.screenshotFrame)
        WritePng(config_.screenshotPath, window_.ReadPixels(), engine_.clock().unscaledTime);
    window_.Present();
}

// Between frames, as input arrives on a device.
void WindowRunner::ApplyInput() {
    // Taken out and cleared first, so a click is applied once even if the next step draws nothing.
    desktop::UiInput input = std::move(input_);
    input_ = {};
    if (input.alertDismissed) alerts_.DismissTop();
    for (const engine::Ref<ui::Button>& button : input.presses) {
        if (engine_.quitRequested()) return;
        // Resolved only at its turn, since an earlier press may have destroyed this button.
        if (ui::Button* live = button.Get()) live->Press();
    }
}

}  // namespace pounce
