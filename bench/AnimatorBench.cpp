// The animators of a busy scene: 30 heroes on the shipped controller, their parameters set every
// frame as game code sets them (speed, sprint, jumps that land), so walks, runs, jumps and
// cross-fades keep happening. One case is the whole engine frame, the other the evaluations alone;
// both count their heap allocations per frame. The skeletal cases give each hero a model of 25
// joints whose every clip keys all three of each joint's channels, and pose the joints each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "platform/assets/Model.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorSet.h"

namespace {

constexpr int kAnimators = 30;
constexpr int kJoints = 25;
constexpr int kKeysPerSecond = 30;
constexpr double kFrame = 1.0 / 60.0;

// A skeleton of kJoints joints, each the child of the one at half its index, with one animation
// per clip of the controller, of the clip's length, keying every joint's translation, rotation
// and scale kKeysPerSecond times a second.
std::shared_ptr<const assets::Model> Skeleton(const media::AnimatorController& controller) {
    auto model = std::make_shared<assets::Model>();
    model->name = "bench/skeleton";
    for (int j = 0; j < kJoints; ++j) {
        assets::ModelNode node;
        node.name = "Joint " + std::to_string(j);
        node.parent = j == 0 ? -1 : (j - 1) / 2;
        node.pose.translation = {0.0f, 0.1f, 0.0f};
        if (node.parent >= 0) model->nodes[static_cast<std::size_t>(node.parent)].children.push_back(j);
        model->nodes.push_back(node);
    }
    for (const media::AnimatorController::Clip& source : controller.clips()) {
        assets::AnimationClip clip;
        clip.name = source.name;
        clip.length = static_cast<float>(source.length);
        const int keys = std::max(2, static_cast<int>(source.length * kKeysPerSecond) + 1);
        for (int j = 0; j < kJoints; ++j) {
            for (const assets::AnimationPath path :
                 {assets::AnimationPath::Translation, assets::AnimationPath::Rotation,
                  assets::AnimationPath::Scale}) {
                assets::AnimationChannel channel;
                channel.node = j;
                channel.path = path;
                for (int k = 0; k < keys; ++k) {
                    const float t = clip.length * static_cast<float>(k) / static_cast<float>(keys - 1);
                    const float wave = std::sin(t * 6.0f + static_cast<float>(j));
                    channel.times.push_back(t);
                    if (path == assets::AnimationPath::Rotation) {
                        const engine::Quat q = glm::angleAxis(wave, engine::Vec3(0, 0, 1));
                        channel.values.emplace_back(q.x, q.y, q.z, q.w);
                    } else if (path == assets::AnimationPath::Translation) {
                        channel.values.emplace_back(0.0f, 0.1f + 0.01f * wave, 0.0f, 0.0f);
                    } else {
                        channel.values.emplace_back(1.0f + 0.01f * wave, 1.0f, 1.0f, 0.0f);
                    }
                }
                clip.channels.push_back(std::move(channel));
            }
        }
        clip.Prepare();
        model->animations.push_back(std::move(clip));
    }
    return model;
}

class AnimatorScene {
  public:
    explicit AnimatorScene(bool skeletal) {
        const auto controller = controllers_.Get("hero");
        const auto skeleton = skeletal ? Skeleton(*controller) : nullptr;
        for (int i = 0; i < kAnimators; ++i) {
            auto& object = engine_.CreateGameObject("Hero " + std::to_string(i));
            object.SetActive(false);
            if (skeleton) {
                std::vector<engine::GameObject*> joints;
                for (const assets::ModelNode& node : skeleton->nodes) {
                    engine::Transform* parent =
                        node.parent < 0 ? &object.transform()
                                        : &joints[static_cast<std::size_t>(node.parent)]->transform();
                    joints.push_back(&engine_.CreateGameObject(node.name, parent));
                }
            }
            auto& animator = object.AddComponent<media::Animator>();
            animator.controller = controller;
            animator.model = skeleton;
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

template <void (AnimatorScene::*kStep)(), bool kSkeletal = false>
void RunFrames(benchmark::State& state) {
    AnimatorScene scene(kSkeletal);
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

void BM_AnimatorSkeletalFrame(benchmark::State& state) {
    RunFrames<&AnimatorScene::Frame, true>(state);
}
BENCHMARK(BM_AnimatorSkeletalFrame)->Unit(benchmark::kMicrosecond);

// The target: 30 skeletons evaluated and posed in at most 0.1 ms, allocating nothing.
void BM_AnimatorSkeletalEvaluation(benchmark::State& state) {
    RunFrames<&AnimatorScene::EvaluateAll, true>(state);
}
BENCHMARK(BM_AnimatorSkeletalEvaluation)->Unit(benchmark::kMicrosecond);

}  // namespace
