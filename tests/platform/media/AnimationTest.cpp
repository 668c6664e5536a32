// Playing legacy animation clips by name, and clips authored in a scene.
#include "platform/media/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/MediaComponents.h"
#include "platform/services/Services.h"

namespace {

// The engine is declared last and so destroyed first, while the registry, log and services it may
// use still exist. These tests give the animation no model, so clips are judged by name alone.
class AnimationTest : public testing::Test {
  protected:
    AnimationTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        media::RegisterComponents(registry);
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::ComponentRegistry registry;
    engine::Engine engine;
};

// No frame is stepped here: Play must set the name and the count before it returns. The count goes
// from 1 to 3 through the two plays of "Idle", the refused names adding nothing.
TEST_F(AnimationTest, PlaysOnlyClipsItHas) {
    auto& animation = engine.CreateGameObject("Cat").AddComponent<media::Animation>();
    animation.clips = {"Idle", "Pounce"};

    EXPECT_TRUE(animation.Play("Pounce"));
    EXPECT_EQ(animation.playing(), "Pounce");
    EXPECT_EQ(animation.playCount(), 1);

    // An unknown clip, or one differing in case, changes nothing.
    for (const char* unknown : {"Run", "pounce", ""}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(animation.Play(unknown));
        EXPECT_EQ(animation.playing(), "Pounce");
        EXPECT_EQ(animation.playCount(), 1);
    }

    // Playing the same clip again restarts it, and counts.
    EXPECT_TRUE(animation.Play("Idle"));
    EXPECT_TRUE(animation.Play("Idle"));
    EXPECT_EQ(animation.playing(), "Idle");
    EXPECT_EQ(animation.playCount(), 3);
}

TEST_F(AnimationTest, ClipsComeFromTheScene) {
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [{"name": "Cat", "components": [
            {"type": "Animation", "fields": {"clips": ["Idle", "Pounce"]}}]}]})",
        "Level.json", problems);
    ASSERT_TRUE(scene.has_value());
    // The loader holds the scene and the problem list by reference, so both must outlive the load.
    engine.SetBuildList({{"Level", [&](engine::Engine& e) {
                              scene->Instantiate(e, engine::SceneContext{registry, {}}, problems);
                          }}});
    engine.LoadScene(0);
    engine.Step(0.02);

    // Checked after the load, so it covers problems from reading the text as well as from creating
    // the objects.
    EXPECT_EQ(problems, std::vector<std::string>{});
    engine::GameObject* cat = engine.Find("Cat");
    ASSERT_NE(cat, nullptr);
    auto* animation = cat->GetComponent<media::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->clips, (std::vector<std::string>{"Idle", "Pounce"}));
    EXPECT_TRUE(animation->Play("Pounce"));
    EXPECT_FALSE(animation->Play("Run"));
}

// A wrong element is no reason to refuse the scene: the text still parses and the component is
// still created. The whole list is dropped, though, so the valid "Idle" is lost along with the 3
// and clips stays empty.
TEST_F(AnimationTest, ClipsThatAreNotTextsAreReported) {
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [{"name": "Cat", "components": [
            {"type": "Animation", "fields": {"clips": ["Idle", 3]}}]}]})",
        "Level.json", problems);
    ASSERT_TRUE(scene.has_value());
    engine.BuildDormant([&](engine::Engine& e) {
        scene->Instantiate(e, engine::SceneContext{registry, {}}, problems);
    });

    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'clips'"), std::string::npos) << problems[0];
    // Passing true includes inactive objects, so the search does not depend on the dormant build
    // having activated anything.
    auto animations = engine.FindObjectsOfType<media::Animation>(true);
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_TRUE(animations[0]->clips.empty());
}

}  // namespace
