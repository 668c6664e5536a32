// The cost of a frame's slider drags: the input state's latch and SliderDrags::Update over a menu
// of four sliders, with no pointer, and with the mouse holding one and moving it every frame (its
// listener hears each change). Each case counts its heap allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/pounce/SliderDrags.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {

// Four sliders 400 units across, stacked from y = 150 down, each with a listener.
struct Menu {
    Menu() {
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& object = engine.CreateGameObject("Slider");
            auto& rect = object.AddComponent<ui::RectTransform>();
            rect.anchoredPosition = {0.0f, 150.0f - 100.0f * static_cast<float>(i)};
            rect.sizeDelta = {400.0f, 40.0f};
            object.AddComponent<ui::Slider>().onValueChanged.Add([this](float value) { heard = value; });
        }
    }

    void Frame() {
        state.BeginFrame();
        drags.Update(engine, state);
    }

    engine::Engine engine;
    input::InputState state;
    pounce::SliderDrags drags;
    float heard = 0.0f;
};

void BM_SliderFrameIdle(benchmark::State& bench) {
    Menu menu;
    menu.Frame();
    bench::AllocationCounter allocations;
    for (auto _ : bench) {
        menu.Frame();
        allocations.FrameEnded();
    }
    allocations.Report(bench);
}
BENCHMARK(BM_SliderFrameIdle);

void BM_SliderFrameDragging(benchmark::State& bench) {
    Menu menu;
    menu.state.WarpMouse({0.0f, 150.0f});
    menu.state.SetMouseButton(input::kLeftButton, true);
    menu.Frame();
    bench::AllocationCounter allocations;
    float wobble = 1.0f;
    for (auto _ : bench) {
        wobble = -wobble;
        menu.state.MoveMouseBy({50.0f * wobble, 0.0f});
        menu.Frame();
        allocations.FrameEnded();
    }
    allocations.Report(bench);
    benchmark::DoNotOptimize(menu.heard);
}
BENCHMARK(BM_SliderFrameDragging);

}  // namespace
