// Setting a level up and the contacts of its objects: the start point and map part of the chosen
// level, the one-time landing on the "Land Cube", and the damage messages of hurting objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScene.h"
#include "game/play/GorillaLand.h"
#include "game/play/ObjectDamage.h"
#include "game/play/SetPositionOfPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorControllerCache.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec3;

// Writes the messages the character package would handle: "TakeDamage 7", "ActivateRagdoll".
class DamageProbe final : public engine::Component {
    // Declares the StaticType that is defined below the class.
    POUNCE_COMPONENT(DamageProbe)
  public:
    void TakeDamage(int amount) { received.push_back("TakeDamage " + std::to_string(amount)); }
    void ActivateRagdoll() { received.push_back("ActivateRagdoll"); }
    // Kept in call order, so comparing the whole list checks the sequence as well as the content.
    std::vector<std::string> received;
};

// The sender knows nothing of this class: the strings bound here are the names a message is looked
// up by, so they must match what the damaging component sends. The type is built once, on the
// first call, and shared afterwards.
const engine::ComponentType& DamageProbe::StaticType() {
    static const auto type = engine::TypeBuilder<DamageProbe>("DamageProbe")
                                 .Message("TakeDamage", &DamageProbe::TakeDamage)
                                 .Message("ActivateRagdoll", &DamageProbe::ActivateRagdoll)
                                 .Build();
    return type;
}

using LevelSetupTest = playtest::PlayScene;

TEST_F(LevelSetupTest, TheChosenLevelsMapIsSwitchedOnAndThePlayerStandsOnItsStart) {
    // The middle one of three levels, so a choice one too low or one too high switches on the
    // wrong map and fails below.
    store.SetInt("LevelNum", 1);
    engine::GameObject& setup = engine.CreateGameObject("Setup");
    // Held inactive while the lists are filled. No frame is run in this test, so the whole setup
    // has to happen inside the SetActive(true) further down.
    setup.SetActive(false);
    auto& positions = setup.AddComponent<game::SetPositionOfPlayer>();
    engine::GameObject& starts = engine.CreateGameObject("Starts");
    // The offset makes local and world positions differ: Start1 is at (0, 1, 10) under its parent
    // but at (100, 1, 10) in the world.
    starts.transform().localPosition = {100, 0, 0};
    std::vector<engine::GameObject*> maps;
    for (int level = 0; level < 3; ++level) {
        engine::GameObject& start =
            engine.CreateGameObject("Start" + std::to_string(level), &starts.transform());
        start.transform().localPosition = {0, 1, static_cast<float>(level) * 10};
        // A yaw of 90 degrees turns forward from +z to +x, the direction the player must face
        // afterwards.
        start.transform().SetLocalEulerAngles({0, 90, 0});
        positions.LevelPositions.push_back(&start);
        engine::GameObject& map = engine.CreateGameObject("Map" + std::to_string(level));
        map.SetActive(false);
        maps.push_back(&map);
        positions.Levels.push_back(&map);
    }
    engine::GameObject& rig = engine.CreateGameObject("Rig");
    // Begins under a parent, so the null parent checked below can only come from the setup.
    engine::GameObject& player = engine.CreateGameObject("Player", &rig.transform());
    positions.PlayerGorilla = &player;
    setup.SetActive(true);

    EXPECT_FALSE(maps[0]->activeSelf());
    EXPECT_TRUE(maps[1]->activeSelf());
    EXPECT_FALSE(maps[2]->activeSelf());
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_LT(glm::length(player.transform().position() - Vec3(100, 1, 10)), 1e-4f);
    EXPECT_LT(glm::length(player.transform().forward() - Vec3(1, 0, 0)), 1e-4f);
    EXPECT_EQ(positions.LevelPositions[1]->transform().parent(), nullptr) << "the start point is detached";
}

TEST_F(LevelSetupTest, ALevelTheSceneHasNoStartForIsAnErrorAndMovesNothing) {
    // Only index 0 exists in the lists below, so 4 lies past their end.
    store.SetInt("LevelNum", 4);
    engine::GameObject& setup = engine.CreateGameObject("Setup");
    setup.SetActive(false);
    auto& positions = setup.AddComponent<game::SetPositionOfPlayer>();
    engine::GameObject& player = engine.CreateGameObject("Player");
    player.transform().localPosition = {3, 0, 0};
    positions.PlayerGorilla = &player;
    positions.LevelPositions.push_back(&engine.CreateGameObject("Start0"));
    positions.Levels.push_back(&engine.CreateGameObject("Map0"));
    setup.SetActive(true);
    EXPECT_EQ(player.transform().position(), Vec3(3, 0, 0));
    // ASSERT rather than EXPECT, because the next line reads element 0.
    ASSERT_EQ(logSink.Texts(services::LogLevel::Error).size(), 1u);
    EXPECT_NE(logSink.Texts(services::LogLevel::Error)[0].find("level 4"), std::string::npos);
}

TEST_F(LevelSetupTest, TheLandingHappensOnceAndTakesTheBodyOff) {
    media::AnimatorControllerCache controllers(std::string(POUNCE_CONTENT_DIR) + "/animators");
    auto& cube = engine.CreateGameObject("Land Cube").AddComponent<physics::BoxCollider>();
    cube.size = {4, 1, 4};
    engine::GameObject& hero = engine.CreateGameObject("Hero");
    hero.SetActive(false);
    hero.transform().localPosition = {0, 3, 0};
    auto& trigger = hero.AddComponent<physics::BoxCollider>();
    trigger.isTrigger = true;
    // Both boxes are centred on the hero, and the trigger reaches 0.1 beyond the solid box on each
    // side. The cube's top is at y = 0.5, so the trigger touches it with the hero at y = 1.0,
    // before the solid box would rest at 0.9.
    trigger.size = Vec3(1.0f);
    hero.AddComponent<physics::BoxCollider>().size = Vec3(0.8f);
    hero.AddComponent<physics::Rigidbody>();
    auto& land = hero.AddComponent<game::GorillaLand>();
    hero.SetActive(true);

    // 100 frames are 2 s, enough for the fall of about 2 m and for the landing to finish.
    Frames(100);
    EXPECT_TRUE(land.landed());
    EXPECT_EQ(hero.GetComponent<physics::Rigidbody>(), nullptr);
    // Compared exactly, without a tolerance: with the body removed, not even a small settling
    // movement is left.
    const Vec3 restedAt = hero.transform().position();
    Frames(20);
    EXPECT_EQ(hero.transform().position(), restedAt) << "no body: nothing moves it";
}

TEST_F(LevelSetupTest, AHurtingObjectSendsDamageThenRagdollOnlyToPlayersAndEnemies) {
    // The first row fixes the order of the two messages, the second shows that the ragdoll depends
    // on its flag, and the third sets that flag to show that the tag decides before it.
    const struct {
        const char* tag;
        bool ragdoll;
        std::vector<std::string> received;
    } cases[] = {
        {"Player", true, {"TakeDamage 7", "ActivateRagdoll"}},
        {"Enemy", false, {"TakeDamage 7"}},
        {"Untagged", true, {}},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        auto& spikes = engine.CreateGameObject("Spikes").AddComponent<physics::BoxCollider>();
        spikes.transform().localPosition = {x, 0, 0};
        auto& damage = spikes.gameObject().AddComponent<game::ObjectDamage>();
        damage.damage = 7;
        damage.activateRagdoll = c.ragdoll;

        engine::GameObject& root = engine.CreateGameObject("Victim");
        // The probe sits on the root, while the tag, collider and body are on the child limb. The
        // message must therefore travel up from the object that was touched.
        auto& probe = root.AddComponent<DamageProbe>();
        engine::GameObject& limb = engine.CreateGameObject("Limb", &root.transform());
        limb.SetTag(c.tag);
        root.transform().localPosition = {x, 2, 0};
        limb.AddComponent<physics::BoxCollider>().size = Vec3(0.5f);
        limb.AddComponent<physics::Rigidbody>();
        // 60 frames are 1.2 s, covering the drop and some time after it. Damage sent a second time
        // in that span would add an entry and fail the comparison.
        Frames(60);
        EXPECT_EQ(probe.received, c.received) << c.tag;
        // Each pair gets its own place 10 m further on, since the earlier spikes and victims stay
        // in the scene.
        x += 10.0f;
    }
}

}  // namespace
