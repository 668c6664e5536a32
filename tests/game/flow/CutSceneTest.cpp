// The level scene's intro in a small scene of its own: three shots, the jumping hero with its
// animator, cameras, fades, the parachute and the two roots, under a physics world, with the
// menu's tests' SDK components to see where the promotion icon goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuTestFixture.h"
#include "game/flow/CutSceneScript.h"
#include "game/flow/SavedProgress.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Plays a scripted intro on a simulated clock and checks which objects are active, animated and
// dressed at chosen moments. The JSON text holds the objects and the intro component's wiring;
// LoadIntro builds it as the third scene of the build list, adds what the text lacks (skin
// materials and the hero's animator controller) and steps one frame. Each test then advances time
// with Run, whose calls add up, and looks objects up by path. The chosen skin has to be stored
// before the load, because the scene reads it while playing.
constexpr const char* kIntroScene = R"({"objects": [
  {"name": "CutScene", "children": [
    {"name": "First", "children": [
      {"name": "Hero", "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]}]}]},
    {"name": "Second", "active": false},
    {"name": "Third", "active": false, "children": [
      {"name": "Gorilla2", "position": [0, 50, 0], "components": [{"type": "Animator"}], "children": [
        {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
        {"name": "Tail", "components": [{"type": "SkinnedMeshRenderer"}]}]},
      {"name": "IdleCamera"}, {"name": "JumpCamera", "active": false},
      {"name": "Parachute", "active": false}]},
    {"name": "Fade1", "active": false}, {"name": "Fade2", "active": false},
    {"name": "Intro", "components": [{"type": "CutSceneScript", "fields": {
      "FirstObject": "CutScene/First", "SecondObject": "CutScene/Second", "ThirddObject": "CutScene/Third",
      "Gorilla2": "CutScene/Third/Gorilla2", "Parachute": "CutScene/Third/Parachute",
      "FadeImage1": "CutScene/Fade1", "FadeImage2": "CutScene/Fade2",
      "IdleCamera": "CutScene/Third/IdleCamera", "JumpCamera": "CutScene/Third/JumpCamera",
      "CutSceneObjects": "CutScene", "GamePlayObjects": "GamePlay",
      "TimeToOnSecondCamera": 1, "TimeToOnThirdCamera": 2, "TimeToJump": 1.5, "TimeToOnGamePlay": 4,
      "Gorilla1Mats": ["CutScene/First/Hero/Body"],
      "Gorilla2Mats": ["CutScene/Third/Gorilla2/Body", "CutScene/Third/Gorilla2/Tail"]}}]}]},
  {"name": "GamePlay", "active": false}]})";

// The tests only read the two bools back, so a single state without transitions is enough.
constexpr const char* kHeroAnimator = R"({
  "parameters": [{"name": "Jump", "type": "bool"}, {"name": "Idle", "type": "bool"}],
  "states": [{"name": "Stand"}]})";

// Adds a physics world to the menu's fixture, so that the body the hero gains during its jump is
// really simulated. The intro's delays are chained rather than all counted from the load: the
// third shot's delay starts at the second shot, and both the jump's and the level's start at the
// third.
class CutSceneTest : public menutest::MenuTest {
  protected:
    // The two delays replace the JSON's TimeToJump and TimeToOnGamePlay; the defaults repeat its
    // values. A failed ASSERT in here returns from this helper only, and the calling test would go
    // on without a level.
    void LoadIntro(int skin, double jump = 1.5, double gamePlay = 4.0) {
        physics::RegisterComponents(registry);
        SavedProgress::Set(SavedProgress::kSelectedGorilla, skin);
        MakeSdk();
        MarkIcon();
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText(kIntroScene, "Level.json", problems);
        ASSERT_TRUE(scene.has_value()) << testing::PrintToString(problems);
        // The level's loader captures its own copy of the parsed scene, so it does not depend on
        // the local variable still existing when the build list is used.
        engine.SetBuildList({{"Splash", [](engine::Engine&) {}},
                             {"Menu", [](engine::Engine&) {}},
                             {"Level", [this, jump, gamePlay, data = *scene](engine::Engine& e) {
                                  std::vector<std::string> found;
                                  data.Instantiate(e, engine::SceneContext{registry, {}}, found);
                                  EXPECT_THAT(found, testing::IsEmpty());
                                  // The JSON cannot carry the materials or a parsed controller, so
                                  // they are assigned to the built components inside the loader,
                                  // before the frame stepped below.
                                  auto* intro = e.FindObjectOfType<CutSceneScript>(true);
                                  intro->Mats = skins;
                                  intro->TimeToJump = static_cast<float>(jump);
                                  intro->TimeToOnGamePlay = static_cast<float>(gamePlay);
                                  e.FindIncludingInactive("CutScene/Third/Gorilla2")
                                      ->GetComponent<media::Animator>()
                                      ->controller =
                                      media::AnimatorController::Parse("hero", kHeroAnimator, "hero.json");
                              }}});
        engine.clock().timeScale = 0.0;  // as the level's pause or result panel leaves it
        engine.LoadScene(2);
        engine.Step(kFrame);
    }

    // Looked up again on each call, so the reference belongs to the scene loaded last. Neither the
    // object nor the component is checked for null.
    media::Animator& HeroAnimator() const {
        return *Object("CutScene/Third/Gorilla2").GetComponent<media::Animator>();
    }
    // A renderer without a material gives "none", so an undressed model can be compared like a
    // dressed one instead of crashing the test.
    std::string Material(const std::string& path) const {
        const auto material = Object(path).GetComponent<render::SkinnedMeshRenderer>()->material();
        return material ? material->name : "none";
    }

    // As a member of the derived fixture it is destroyed before the inherited engine it was built
    // on.
    physics::PhysicsWorld world{engine};
};

// With the delays 1, 2, 1.5 and 4: the second shot at 1 s, the third at 3 s, the jump at 4.5 s,
// the parachute at 5.1 s and the level at 7 s.
TEST_F(CutSceneTest, TheShotsFollowTheirDelays) {
    LoadIntro(0);
    // The load began with the clock stopped, so a scale of 1 shows that the intro started it
    // again. At 0 its delays would never pass.
    EXPECT_EQ(engine.clock().timeScale, 1.0);
    EXPECT_EQ(IconPlacement(), "GamePlay") << "from the first frame";
    // What is switched on (each object's own flag) up to each moment.
    const std::vector<std::string> third = {"CutScene", "CutScene/Third", "CutScene/Fade1", "CutScene/Fade2"};
    // Takes the list by value, so the shared one stays unchanged for the next row.
    const auto with = [](std::vector<std::string> list, std::vector<std::string> more) {
        list.insert(list.end(), more.begin(), more.end());
        return list;
    };
    // A row names the watched objects whose own flag is on at that absolute time; the rest must be
    // off. Rows stand 0.05 s to either side of a switch: at 5.05 s the idle camera is still on, at
    // 5.15 s the jump camera and the parachute have replaced it. In the last row CutScene is off,
    // yet its children stay listed because their own flags do not change with the parent's.
    const struct {
        double until;
        std::vector<std::string> on;
    } timeline[] = {
        {0.95, {"CutScene", "CutScene/First", "CutScene/Third/IdleCamera"}},
        {1.05, {"CutScene", "CutScene/Second", "CutScene/Fade1", "CutScene/Third/IdleCamera"}},
        {2.95, {"CutScene", "CutScene/Second", "CutScene/Fade1", "CutScene/Third/IdleCamera"}},
        {3.05, with(third, {"CutScene/Third/IdleCamera"})},
        {5.05, with(third, {"CutScene/Third/IdleCamera"})},
        {5.15, with(third, {"CutScene/Third/JumpCamera", "CutScene/Third/Parachute"})},
        {6.95, with(third, {"CutScene/Third/JumpCamera", "CutScene/Third/Parachute"})},
        {7.05,
         {"CutScene/Third", "CutScene/Fade1", "CutScene/Fade2", "CutScene/Third/JumpCamera",
          "CutScene/Third/Parachute", "GamePlay"}},
    };
    // A path missing from this list is not checked, even if a row names it.
    const char* watched[] = {"CutScene",
                             "CutScene/First",
                             "CutScene/Second",
                             "CutScene/Third",
                             "CutScene/Fade1",
                             "CutScene/Fade2",
                             "CutScene/Third/IdleCamera",
                             "CutScene/Third/JumpCamera",
                             "CutScene/Third/Parachute",
                             "GamePlay"};
    double now = 0.0;
    for (const auto& step : timeline) {
        // Run takes a duration, so only the difference from the previous row is played.
        Run(step.until - now);
        now = step.until;
        for (const char* path : watched) {
            const bool on = std::find(step.on.begin(), step.on.end(), path) != step.on.end();
            EXPECT_EQ(Object(path).activeSelf(), on) << path << " at " << now;
        }
    }
    EXPECT_FALSE(Shown("CutScene"));
}

TEST_F(CutSceneTest, TheHeroJumpsThenFallsUnderItsParachute) {
    LoadIntro(0);
    Run(4.45);
    EXPECT_FALSE(HeroAnimator().GetBool("Jump"));
    Run(0.1);
    EXPECT_TRUE(HeroAnimator().GetBool("Jump"));
    EXPECT_FALSE(HeroAnimator().GetBool("Idle"));
    // The body must not exist yet: gravity would pull the hero down before the parachute opens.
    EXPECT_EQ(Object("CutScene/Third/Gorilla2").GetComponent<physics::Rigidbody>(), nullptr);
    Run(0.6);
    EXPECT_TRUE(HeroAnimator().GetBool("Idle"));
    ASSERT_NE(Object("CutScene/Third/Gorilla2").GetComponent<physics::Rigidbody>(), nullptr);
    // Measured at 5.15 s, just after the body appears. The scene has no ground, so nothing stops
    // the fall during the next second.
    const float top = Object("CutScene/Third/Gorilla2").transform().position().y;
    Run(1.0);
    EXPECT_LT(Object("CutScene/Third/Gorilla2").transform().position().y, top - 1.0f) << "gravity moves it";
}

// A level handed over before the jump ends: the jump still runs, on hidden objects.
TEST_F(CutSceneTest, AnEarlyHandOverLeavesTheJumpToHiddenObjects) {
    // The level now takes over at 3 + 1 = 4 s, half a second before the jump starts at 4.5 s.
    LoadIntro(0, 1.5, 1.0);
    Run(4.05);
    EXPECT_TRUE(Shown("GamePlay"));
    EXPECT_FALSE(Shown("CutScene"));
    Run(2.0);
    EXPECT_TRUE(HeroAnimator().GetBool("Idle"));
    // Only the parachute's own flag can be tested, since its root is already off.
    EXPECT_TRUE(Object("CutScene/Third/Parachute").activeSelf());
    EXPECT_TRUE(Shown("GamePlay"));
}

TEST_F(CutSceneTest, BothModelsWearTheChosenSkin) {
    // Each pass loads the whole scene again, so no material is left over from the skin before.
    for (int skin : {0, 2, 3}) {
        SCOPED_TRACE(skin);
        LoadIntro(skin);
        const std::string worn = "Skin" + std::to_string(skin);
        EXPECT_EQ(Material("CutScene/First/Hero/Body"), worn);
        EXPECT_EQ(Material("CutScene/Third/Gorilla2/Body"), "none")
            << "the third shot's model is dressed as it shows";
        Run(3.05);
        EXPECT_EQ(Material("CutScene/Third/Gorilla2/Body"), worn);
        EXPECT_EQ(Material("CutScene/Third/Gorilla2/Tail"), worn);
    }
}

}  // namespace
