/*
 * Drives the engine one frame at a time from a front end's events, clock and input until time runs
 * out, the app quits or no further step comes. Run borrows the global input and the engine's
 * render pass for its duration and hands both back at the end. Event handling only records a
 * closed window in a member, which the loop reads right after polling. Clicks, script actions and
 * autoplay act after a frame is presented, so their effects show in the next one.
 */
#include "app/pounce/FrameDriver.h"

#include "app/pounce/ScriptPlayer.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"

namespace pounce {

FrameDriver::FrameDriver(engine::Engine& engine, desktop::FrontEnd& frontEnd, const vendors::AdDisplay& ads,
                         vendors::android::AlertBoxes& alerts, const std::atomic<bool>* quitSignal)
    : engine_(engine), frontEnd_(frontEnd), ads_(ads), alerts_(alerts), quitSignal_(quitSignal) {}

FrameDriver::Outcome FrameDriver::Run(std::optional<double> seconds, const Script* script,
                                      Autoplay* autoplay) {
    input::InputState& input = frontEnd_.input();
    ScriptPlayer player(engine_, input, script);
    // Game code reads the front end's input for the run, and an idle state after it.
    input::InputState* const previousInput = input::Input::Use(&input);
    const engine::GameClock& clock = engine_.clock();
    // The callback holds this driver, so it is cleared after the loop, before the driver can go
    // away.
    engine_.SetRenderPass([this] { frontEnd_.DrawFrame(engine_, desktop::Overlays{&ads_, &alerts_}); });
    frontEnd_.Start();
    Outcome outcome = Outcome::Finished;
    // The small margin absorbs rounding: ten steps of 0.1 add up in doubles to just under 1.0, and
    // without it a one second run would take an eleventh frame.
    while (!seconds || clock.unscaledTime + 1e-9 < *seconds) {
        if (Stopping()) {
            outcome = Outcome::Quit;
            break;
        }
        frontEnd_.PollEvents([this](desktop::FrontEndEvent event) { HandleEvent(event); });
        if (closed_) {
            outcome = Outcome::Quit;
            break;
        }
        const std::optional<double> step = frontEnd_.NextFrameStep();
        if (!step) {
            outcome = Outcome::TransferTimedOut;
            break;
        }
        input.BeginFrame();
        input::Controls::Update(input);
        sliders_.Update(engine_, input);
        engine_.Step(*step);
        frontEnd_.PresentFrame();
        ApplyInput();
        player.PlayDue();
        if (autoplay != nullptr) autoplay->Act();
    }
    engine_.SetRenderPass(nullptr);
    // Each way out of the loop uses break, not return, so a timed out transfer also gets here and
    // the input is restored.
    engine_.Quit();
    input::Input::Use(previousInput);
    return outcome;
}

bool FrameDriver::Stopping() const {
    return engine_.quitRequested() || (quitSignal_ != nullptr && quitSignal_->load());
}

void FrameDriver::HandleEvent(desktop::FrontEndEvent event) {
    switch (event) {
        case desktop::FrontEndEvent::Quit:
            closed_ = true;
            return;
        case desktop::FrontEndEvent::FocusLost:
        case desktop::FrontEndEvent::FocusGained: {
            // A window gains focus as it opens; the app only hears real changes.
            const bool paused = event == desktop::FrontEndEvent::FocusLost;
            if (paused == paused_) return;
            paused_ = paused;
            engine_.SetApplicationPaused(paused);
            return;
        }
    }
}

// Between frames, as input arrives on a device.
void FrameDriver::ApplyInput() {
    desktop::UiInput input = frontEnd_.TakeInput();
    if (input.alertDismissed) alerts_.DismissTop();
    for (const engine::Ref<ui::Button>& button : input.presses) {
        // A press may itself ask to quit; the clicks still waiting are then dropped.
        if (engine_.quitRequested()) return;
        // Looked up at the moment of the press, because an earlier press in this list may have
        // destroyed the button.
        if (ui::Button* live = button.Get()) live->Press();
    }
}

}  // namespace pounce
