// Animators posing a model's nodes: a clip's keyed pose at its time, loops wrapping, lengths from
// the model, cross-fades blending, a clip the model lacks, and the model a scene placed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/SceneData.h"
#include "platform/media/Animator.h"
#include "tests/platform/media/ModelClipsFixture.h"

namespace {

using media_testing::ExpectNear;
using media_testing::kRigPath;

class AnimatorModelTest : public media_testing::ModelClipsFixture {
  protected:
    media::Animator& RigAnimator(engine::GameObject& object) {
        auto& animator = object.AddComponent<media::Animator>();
        animator.controller = controllers.Get("rig");
        animator.model = models.Get(kRigPath);
        object.SetActive(true);
        return animator;
    }

    // The tail's turn about Y, in degrees.
    static float TailDegrees(const engine::Transform& tail) {
        return glm::degrees(glm::angle(tail.localRotation)) * (tail.localRotation.y < 0 ? -1.0f : 1.0f);
    }
};

// glTF's (x, y, z) is the engine's (-x, y, z).
TEST_F(AnimatorModelTest, AClipPutsTheJointsInTheirKeyedPosesAtItsTime) {
    engine::GameObject& cat = PlacedRig();
    media::Animator& animator = RigAnimator(cat);
    engine::Transform& hips = Node(cat, "Rig/Hips");
    engine::Transform& tail = Node(cat, "Rig/Hips/Tail");
    struct Case {
        const char* state;
        double seconds;     // evaluated from the state's beginning
        engine::Vec3 hips;  // the keyed pose at that time
        float stateLength;  // the model's animation's, not the controller's
        double normalized;
    };
    const Case cases[] = {
        {"Walk", 0.25, {-1, 1, 0}, 1.0f, 0.25},
        {"Walk", 0.5, {-2, 1, 0}, 1.0f, 0.5},
        {"Walk", 1.5, {-2, 1, 0}, 1.0f, 1.5},  // a loop wraps
        {"Attack", 0.2, {0, 1, 2}, 0.4f, 0.5},
        {"Attack", 3.0, {0, 1, 4}, 0.4f, 7.5},  // played once: held at its end
        {"Idle", 0.7, {0, 1, 0}, 2.0f, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.seconds));
        animator.Play(c.state);
        animator.Evaluate(c.seconds);
        ExpectNear(hips.localPosition, c.hips);
        const media::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        EXPECT_FLOAT_EQ(info.length, c.stateLength);
        EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-6);
        // What the clip does not key stays at rest: the tail turns only in "walk".
        EXPECT_NEAR(TailDegrees(tail), c.state == std::string("Walk") ? -90.0f : 0.0f, 1e-3f);
    }
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "animator: cat: animators/rig.json state 'Death': the model 'rig/rig.gltf' has no "
                  "animation 'death'"}));
}

TEST_F(AnimatorModelTest, ACrossFadeBlendsBothClipsByItsProgress) {
    engine::GameObject& cat = PlacedRig();
    media::Animator& animator = RigAnimator(cat);
    engine::Transform& hips = Node(cat, "Rig/Hips");
    engine::Transform& tail = Node(cat, "Rig/Hips/Tail");
    animator.CrossFade("Walk", 1.0f);
    animator.Evaluate(0.5);
    ASSERT_TRUE(animator.IsInTransition(0));
    // Idle holds the hips at (0, 1, 0), walk has them at (-2, 1, 0) half a second in.
    ExpectNear(hips.localPosition, {-1, 1, 0});
    EXPECT_NEAR(TailDegrees(tail), -45.0f, 1e-3f);
    animator.Evaluate(0.25);
    ExpectNear(hips.localPosition, {-0.75f, 1, 0});  // 3/4 of the way to walk's -1 at 0.75 s
    animator.Evaluate(0.25);
    ASSERT_FALSE(animator.IsInTransition(0));
    ExpectNear(hips.localPosition, {0, 1, 0});  // walk's loop at its end
    EXPECT_NEAR(TailDegrees(tail), -90.0f, 1e-3f);
}

TEST_F(AnimatorModelTest, WithoutAModelFieldTheModelTheSceneUsedIsPlayedEachFrame) {
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [{"name": "Wolf", "model": "rig/rig.gltf", "components": [
            {"type": "Animator", "fields": {"controller": "rig"}}]}]})",
        "Level.json", problems);
    ASSERT_TRUE(scene.has_value());
    engine.SetBuildList({{"Level", [&](engine::Engine& e) {
                              scene->Instantiate(e, engine::SceneContext{registry, folder.Path()}, problems);
                          }}});
    engine.LoadScene(0);
    engine.Step(media_testing::kFrame);
    EXPECT_EQ(problems, std::vector<std::string>{});
    engine::GameObject* wolf = engine.Find("Wolf");
    ASSERT_NE(wolf, nullptr);
    auto* animator = wolf->GetComponent<media::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->model, nullptr);
    animator->Play("Walk");
    // Frames of the routine pass; a tenth of a second short of half the walk (frames at 1/60).
    Frames(24);
    const float walked = static_cast<float>(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    ExpectNear(Node(*wolf, "Rig/Hips").localPosition, {-4.0f * walked, 1, 0});

    // A copy poses its own nodes: walking, while the original is put back to idle.
    engine::GameObject* copy = engine.Instantiate(*wolf, {5, 0, 0}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    animator->Play("Idle");
    copy->GetComponent<media::Animator>()->Play("Walk");
    Frames(15);
    ExpectNear(Node(*wolf, "Rig/Hips").localPosition, {0, 1, 0});
    EXPECT_LT(Node(*copy, "Rig/Hips").localPosition.x, -0.5f);
    // Each animator names the clip its model lacks once.
    const std::string lacking =
        ": animators/rig.json state 'Death': the model 'rig/rig.gltf' has no animation 'death'";
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"animator: Wolf" + lacking, "animator: Wolf(Clone)" + lacking}));
}

}  // namespace
