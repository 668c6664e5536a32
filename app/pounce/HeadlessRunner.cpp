#include "app/pounce/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/engine/Pressable.h"
#include "platform/services/Services.h"

namespace pounce {

HeadlessRunner::HeadlessRunner(engine::Engine& engine, services::HttpClient& http, HeadlessConfig config)
    : engine_(engine), http_(http), config_(config) {}

HeadlessRunner::Outcome HeadlessRunner::Run(double seconds, const Script* script) {
    std::size_t next = 0;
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
        while (script && next < script->actions.size() &&
               script->actions[next].time <= clock.unscaledTime + 1e-9 && !engine_.quitRequested()) {
            Perform(script->actions[next++]);
        }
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

void HeadlessRunner::Perform(const ScriptAction& action) {
    switch (action.kind) {
        case ScriptAction::Kind::Press:
            return Press(action);
        case ScriptAction::Kind::Call:
            return Call(action);
        case ScriptAction::Kind::Pause:
            return engine_.SetApplicationPaused(true);
        case ScriptAction::Kind::Resume:
            return engine_.SetApplicationPaused(false);
        case ScriptAction::Kind::Quit:
            return engine_.Quit();
    }
}

namespace {
void ScriptError(const ScriptAction& action, const std::string& text) {
    services::LogError("script line " + std::to_string(action.line) + ": " + text);
}
}  // namespace

void HeadlessRunner::Press(const ScriptAction& action) {
    engine::GameObject* object = engine_.Find(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no active object at '" + action.objectPath + "'");
    for (const auto& component : object->components()) {
        if (auto* pressable = dynamic_cast<engine::Pressable*>(component.get());
            pressable && component->enabled()) {
            pressable->Press();
            return;
        }
    }
    ScriptError(action, "nothing to press at '" + action.objectPath + "'");
}

void HeadlessRunner::Call(const ScriptAction& action) {
    engine::GameObject* object = engine_.FindIncludingInactive(action.objectPath);
    if (object == nullptr) return ScriptError(action, "no object at '" + action.objectPath + "'");
    for (const auto& component : object->components()) {
        if (component->TypeName() != action.componentType) continue;
        const engine::OperationBinding* operation = component->Type().FindOperation(action.operation);
        if (operation == nullptr || operation->takesInt != action.argument.has_value()) {
            return ScriptError(action, action.componentType + " has no operation " + action.operation +
                                           (action.argument ? " taking an integer" : " without arguments"));
        }
        operation->call(*component, action.argument.value_or(0));
        return;
    }
    ScriptError(action, "no " + action.componentType + " on '" + action.objectPath + "'");
}

}  // namespace pounce
