// The animators of a busy scene: 30 heroes on the shipped controller, their parameters set every
// frame as game code sets them (speed, sprint, jumps that land), so walks, runs, jumps and
// cross-fades keep happening. One case is the whole engine frame, the other the evaluations alone;
// both count their heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorSet.h"

namespace {

constexpr int kAnimators = 30;
constexpr double kFrame = 1.0 / 60.0;

class AnimatorScene {
  public:
    AnimatorScene() {
        for (int i = 0; i < kAnimators; ++i) {
            auto& object = engine_.CreateGameObject("Hero " + std::to_string(i));
            object.SetActive(false);
            auto& animator = object.AddComponent<media::Animator>();
            animator.controller = controllers_.Get("hero");
            object.SetActive(true);
            animators_.push_back(&animator);
        }
        for (int i = 0; i < 120; ++i)
            Frame();
    }

    // What the heroes' code would set, each on its own phase of a four-second cycle.
    void Drive() {
        ++frame_;
        for (int i = 0; i < kAnimators; ++i) {
            media::Animator& animator = *animators_[static_cast<std::size_t>(i)];
            const int phase = (frame_ + i * 8) % 240;
            animator.SetFloat("Speed", phase < 60 ? 0.0f : 4.0f);
            animator.SetBool("Sprint", phase >= 120);
            if (phase == 180) animator.SetTrigger("Jump");
            animator.SetBool("Grounded", phase < 185 || phase > 215);
        }
    }

    void Frame() {
        Drive();
        engine_.Step(kFrame);
    }
    void EvaluateAll() {
        Drive();
        for (media::Animator* animator : animators_)
            animator->Evaluate(kFrame);
    }

  private:
    media::AnimatorControllerCache controllers_{std::filesystem::path(POUNCE_CONTENT_DIR) / "animators"};
    media::AnimatorSet set_{&controllers_};
    media::ScopedAnimators scoped_{set_};
    engine::Engine engine_;
    std::vector<media::Animator*> animators_;
    int frame_ = 0;
};

template <void (AnimatorScene::*kStep)()>
void RunFrames(benchmark::State& state) {
    AnimatorScene scene;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        (scene.*kStep)();
        allocations.FrameEnded();
    }
    allocations.Report(state);
}

void BM_AnimatorFrame(benchmark::State& state) {
    RunFrames<&AnimatorScene::Frame>(state);
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimatorEvaluation(benchmark::State& state) {
    RunFrames<&AnimatorScene::EvaluateAll>(state);
}
BENCHMARK(BM_AnimatorEvaluation)->Unit(benchmark::kMicrosecond);

}  // namespace
