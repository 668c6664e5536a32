// The hero as a scene authors it: every tuning field and the footstep surfaces read from scene
// data through the registered types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/character/CharacterComponents.h"
#include "platform/kits/character/FootstepPlayer.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MediaComponents.h"
#include "tests/platform/kits/KitSceneTest.h"

namespace {

// The audio source object comes first and the hero's Grass surface refers to it by name, while the
// ragdoll root is given by its path, "Hero/Hips", to a child. The numbers differ from those of an
// untouched hero, which walks at 2.5 m/s and has 100 health in the rig's tests, so 3 and 250 must
// have come from the scene.
constexpr const char* kHero = R"({"objects": [
    {"name": "Grass steps", "components": [{"type": "AudioSource"}]},
    {"name": "Hero", "tag": "Player", "components": [
        {"type": "ThirdPersonController", "fields": {
            "walkSpeed": 3, "sprintSpeed": 7.5, "crouchSpeed": 1, "acceleration": 20, "airControl": 0.5,
            "turnSpeed": 400, "jumpHeight": 1.4, "slopeLimit": 40, "groundDistance": 0.3,
            "lookSensitivity": 0.2, "maxHealth": 250, "ragdollDuration": 4, "ragdollImpactThreshold": 6,
            "ragdollRoot": "Hero/Hips", "lockMovement": true, "isStrafing": true, "isCrouching": true}},
        {"type": "FootstepPlayer", "fields": {
            "defaultSurface": {"name": "Dirt", "audioClips": []},
            "customSurfaces": [{"name": "Grass", "source": "Grass steps",
                                "textureOrMaterialNames": ["grass_albedo", "Meadow"], "audioClips": []}]}}],
     "children": [{"name": "Hips"}]}]})";

class CharacterAuthoringTest : public kittest::KitSceneTest {
  protected:
    // Both registrations have to be done before Build, since the scenes name component types from
    // both modules: AudioSource from media, the other two from the character kit.
    CharacterAuthoringTest() {
        media::RegisterComponents(registry);
        kits::character::RegisterComponents(registry);
    }
};

TEST_F(CharacterAuthoringTest, EveryFieldReadsFromSceneData) {
    Build(kHero, "Hero.json");
    // Stops the test before the pointers below are dereferenced. The message is evaluated only on
    // failure, when the list has a first entry to show.
    ASSERT_TRUE(problems.empty()) << problems.front();

    engine::GameObject& hero = *engine.Find("Hero");
    const auto& c = *hero.GetComponent<kits::character::ThirdPersonController>();
    // Exact comparison is meant: a field read from the scene must end up as the same float as the
    // literal, also for values such as 1.4 and 0.3 that have no exact binary form.
    EXPECT_EQ(c.walkSpeed, 3.0f);
    EXPECT_EQ(c.sprintSpeed, 7.5f);
    EXPECT_EQ(c.crouchSpeed, 1.0f);
    EXPECT_EQ(c.acceleration, 20.0f);
    EXPECT_EQ(c.airControl, 0.5f);
    EXPECT_EQ(c.turnSpeed, 400.0f);
    EXPECT_EQ(c.jumpHeight, 1.4f);
    EXPECT_EQ(c.slopeLimit, 40.0f);
    EXPECT_EQ(c.groundDistance, 0.3f);
    EXPECT_EQ(c.lookSensitivity, 0.2f);
    EXPECT_EQ(c.maxHealth, 250);
    EXPECT_EQ(c.ragdollDuration, 4.0f);
    EXPECT_EQ(c.ragdollImpactThreshold, 6.0f);
    // The path in the scene has to resolve to the very child object, not merely to something with
    // that name.
    EXPECT_EQ(c.ragdollRoot.Get(), engine.Find("Hero/Hips"));
    EXPECT_TRUE(c.lockMovement);
    EXPECT_TRUE(c.isStrafing);
    EXPECT_TRUE(c.isCrouching);

    auto& steps = *hero.GetComponent<kits::character::FootstepPlayer>();
    EXPECT_EQ(steps.defaultSurface.name, "Dirt");
    // A surface that gives no source keeps a null reference instead of failing the scene.
    EXPECT_EQ(steps.defaultSurface.source.Get(), nullptr);
    // An assertion, because the lines below index the first element.
    ASSERT_EQ(steps.customSurfaces.size(), 1u);
    EXPECT_EQ(steps.customSurfaces[0].name, "Grass");
    EXPECT_EQ(steps.customSurfaces[0].source.Get(),
              engine.Find("Grass steps")->GetComponent<media::AudioSource>());
    // Addresses are compared, so SurfaceFor must return a reference into the player itself.
    // "Meadow" is the second name in Grass's list, and "Sand" is in no list and falls back to the
    // default surface.
    EXPECT_EQ(&steps.SurfaceFor("Meadow"), &steps.customSurfaces[0]);
    EXPECT_EQ(&steps.SurfaceFor("Sand"), &steps.defaultSurface);
}

// The surface is a nested object, and its members are checked as well: "clips" is not
// "audioClips", so the scene reports it instead of silently dropping it.
TEST_F(CharacterAuthoringTest, AnUnknownSurfaceMemberIsAProblemOfTheScene) {
    Build(R"({"objects": [{"name": "Hero", "components": [{"type": "FootstepPlayer",
        "fields": {"defaultSurface": {"name": "Dirt", "clips": []}}}]}]})",
          "Hero.json");
    // Exactly one problem, asserted first because the next line reads it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("unknown member 'clips'"), std::string::npos) << problems[0];
}

}  // namespace
