// The cost of working out one frame's input: the state's latch and Controls::Update over a HUD of
// a stick, two buttons and a look pad, idle and with a finger dragging the stick and another on the
// look pad while WASD is held. Each case counts its heap allocations per frame: a steady frame
// makes none.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/InputState.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/RectTransform.h"

namespace {

template <class C>
C& Place(engine::Engine& engine, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& object = engine.CreateGameObject("Control");
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object.AddComponent<C>();
}

void BuildHud(engine::Engine& engine) {
    Place<input::Joystick>(engine, {-480.0f, -200.0f}, {240.0f, 240.0f});
    Place<input::TouchButton>(engine, {520.0f, -220.0f}, {140.0f, 140.0f});
    Place<input::TouchButton>(engine, {360.0f, -270.0f}, {110.0f, 110.0f}).action = "Run";
    Place<input::TouchPad>(engine, {320.0f, 120.0f}, {560.0f, 360.0f});
}

void Frame(input::InputState& state) {
    state.BeginFrame();
    input::Controls::Update(state);
    benchmark::DoNotOptimize(state.controls());
}

void BM_InputFrameIdle(benchmark::State& bench) {
    engine::Engine engine;
    BuildHud(engine);
    input::InputState state;
    Frame(state);
    bench::AllocationCounter allocations;
    for (auto _ : bench) {
        Frame(state);
        allocations.FrameEnded();
    }
    allocations.Report(bench);
}
BENCHMARK(BM_InputFrameIdle);

void BM_InputFrameTwoFingersAndKeys(benchmark::State& bench) {
    engine::Engine engine;
    BuildHud(engine);
    input::InputState state;
    state.SetFinger(1, {-480.0f, -200.0f}, true);
    state.SetFinger(2, {320.0f, 120.0f}, true);
    state.SetKey(input::Key::W, true);
    state.SetKey(input::Key::D, true);
    Frame(state);
    bench::AllocationCounter allocations;
    float wobble = 1.0f;
    for (auto _ : bench) {
        wobble = -wobble;
        state.SetFinger(1, {-480.0f + 50.0f * wobble, -200.0f}, true);
        state.SetFinger(2, {320.0f, 120.0f + 10.0f * wobble}, true);
        Frame(state);
        allocations.FrameEnded();
    }
    allocations.Report(bench);
}
BENCHMARK(BM_InputFrameTwoFingersAndKeys);

}  // namespace
