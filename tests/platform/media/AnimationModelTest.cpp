// Legacy animations playing a model's clips: posed each frame while playing, once, ending at the
// clip's end; unknown names; the default clip played on enabling; the model a scene placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneData.h"
#include "platform/media/Animation.h"
#include "tests/platform/media/ModelClipsFixture.h"

namespace {

using media_testing::ExpectNear;
using media_testing::kRigPath;

class AnimationModelTest : public media_testing::ModelClipsFixture {
  protected:
    media::Animation& RigAnimation(engine::GameObject& object) {
        auto& animation = object.AddComponent<media::Animation>();
        animation.clips = {"attack", "walk"};
        animation.model = models.Get(kRigPath);
        object.SetActive(true);
        Frames(1);  // its routine waits for the next frame once
        return animation;
    }
};

TEST_F(AnimationModelTest, AClipPlaysOnceOntoTheNodesAndEndsAtItsEnd) {
    engine::GameObject& cat = PlacedRig();
    media::Animation& animation = RigAnimation(cat);
    engine::Transform& hips = Node(cat, "Rig/Hips");
    EXPECT_FALSE(animation.isPlaying());

    ASSERT_TRUE(animation.Play("attack"));
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_TRUE(animation.IsPlaying("attack"));
    EXPECT_FALSE(animation.IsPlaying("walk"));
    Frames(12);  // 0.2 s of the 0.4 s clip
    ExpectNear(hips.localPosition, {0, 1, 2});
    Frames(11);
    EXPECT_TRUE(animation.IsPlaying("attack"));
    Frames(2);
    EXPECT_FALSE(animation.IsPlaying("attack"));
    EXPECT_FALSE(animation.isPlaying());
    ExpectNear(hips.localPosition, {0, 1, 4});  // left in its last pose
    Frames(10);
    ExpectNear(hips.localPosition, {0, 1, 4});

    // Played again, it starts over; stopped, it leaves the nodes where they are.
    ASSERT_TRUE(animation.Play("walk"));
    Frames(15);
    ExpectNear(hips.localPosition, {-1, 1, 0});
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
    Frames(5);
    ExpectNear(hips.localPosition, {-1, 1, 0});
    EXPECT_EQ(animation.playCount(), 2);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AnimationModelTest, AnUnknownNameIsFalseWithOneLineAndStopsNothing) {
    engine::GameObject& cat = PlacedRig();
    media::Animation& animation = RigAnimation(cat);
    ASSERT_TRUE(animation.Play("walk"));
    for (const char* name : {"run", "Walk", "run", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(animation.Play(name));
        EXPECT_TRUE(animation.IsPlaying("walk"));
    }
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"animation: cat: no clip 'run'", "animation: cat: no clip 'Walk'",
                                        "animation: cat: no clip ''"}));
}

TEST_F(AnimationModelTest, TheDefaultClipOfThePlacedModelPlaysWhenEnabled) {
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [{"name": "Wolf", "model": "rig/rig.gltf", "components": [
            {"type": "Animation", "fields": {"clips": ["walk", "death"], "clip": "walk"}}]}]})",
        "Level.json", problems);
    ASSERT_TRUE(scene.has_value());
    engine.SetBuildList({{"Level", [&](engine::Engine& e) {
                              scene->Instantiate(e, engine::SceneContext{registry, folder.Path()}, problems);
                          }}});
    engine.LoadScene(0);
    Frames(1);
    EXPECT_EQ(problems, std::vector<std::string>{});
    engine::GameObject* wolf = engine.Find("Wolf");
    ASSERT_NE(wolf, nullptr);
    auto* animation = wolf->GetComponent<media::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("walk"));
    Frames(15);
    ExpectNear(Node(*wolf, "Rig/Hips").localPosition, {-1, 1, 0});
    // A clip the model lacks is named once and plays nothing.
    EXPECT_EQ(
        Errors(),
        (std::vector<std::string>{"animation: Wolf: the model 'rig/rig.gltf' has no animation 'death'"}));
    EXPECT_TRUE(animation->Play("death"));
    EXPECT_FALSE(animation->isPlaying());
}

}  // namespace
