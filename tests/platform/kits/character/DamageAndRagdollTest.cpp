// The messages hazards send the hero: damage until it dies, the fall of "ActivateRagdoll" and the
// hurt of hard landings while fallen.
#include <gtest/gtest.h>

#include <memory>

#include "CharacterRig.h"
#include "platform/input/Key.h"
#include "platform/kits/character/RagdollCollision.h"
#include "platform/physics/Collision.h"

namespace charactertest {
namespace {

using engine::Vec3;

// The factors 0.6 and 0.8 keep the vector's length equal to the speed, as 0.36 + 0.64 = 1. A speed
// of 12 becomes (0, 7.2, 9.6), so the impact is not along a single axis.
std::shared_ptr<const engine::MessageRecord> Impact(engine::GameObject& limb, float speed) {
    physics::Collision collision;
    collision.relativeVelocity = Vec3(0.0f, speed * 0.6f, speed * 0.8f);
    return std::make_shared<kits::character::RagdollCollision>(limb, collision);
}

// Messages are handled at once, without a frame in between, so health can be read right after each
// one. It starts at 100 and the first hit leaves 70.
TEST_F(CharacterRig, TakeDamageLowersHealthAndTheHeroDiesOnceAtZero) {
    auto& controller = Hero();
    Frames(1);
    hero->SendMessage("TakeDamage", 30);
    EXPECT_EQ(controller.currentHealth, 70);
    hero->SendMessage("TakeDamage", 1.5f);  // not an integer amount: no handler fits
    // A negative amount must not heal.
    hero->SendMessage("TakeDamage", -20);
    EXPECT_EQ(controller.currentHealth, 70);
    EXPECT_FALSE(controller.isDead);
    // More than what is left: 70 - 100 would be -30, but health stops at 0.
    hero->SendMessage("TakeDamage", 100);
    EXPECT_EQ(controller.currentHealth, 0);
    EXPECT_TRUE(controller.isDead);
    Frames(1);
    // One frame after the death the animator may still be blending, so Death counts as the current
    // or as the next state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Death") ||
                animator->GetNextAnimatorStateInfo(0).IsName("Death"));

    // The dead take no input.
    inputState.SetKey(input::Key::W, true);
    // Taken with W already down, so any step the key caused in the following second would show.
    const Vec3 at = hero->transform().position();
    Seconds(1.0);
    EXPECT_NEAR(glm::length(hero->transform().position() - at), 0.0f, 0.05f);
}

// The fall lasts 2 s here. It is looked at after 1.5 s, while the hero lies, and again at 2.1 s,
// just after it should have stood up.
TEST_F(CharacterRig, ARagdollFallTopplesTheHeroAndALivingOneStandsUpAfterIt) {
    auto& controller = Hero();
    auto& hips = engine.CreateGameObject("Hips");
    controller.ragdollRoot = &hips;
    controller.ragdollDuration = 2.0f;
    Seconds(0.5);
    hero->SendMessage("ActivateRagdoll");
    EXPECT_TRUE(controller.isRagdolled);
    EXPECT_EQ(camera->target, &hips.transform()) << "the camera follows the fallen body";
    // Held through the fall: the animator's Speed must stay near zero all the same.
    inputState.SetKey(input::Key::W, true);
    Seconds(1.5);
    // An up vector with y below 0.5 leans more than 60 degrees from the vertical.
    EXPECT_LT(hero->transform().up().y, 0.5f) << "lies on its side";
    EXPECT_LE(animator->GetFloat("Speed"), 0.1f);
    Seconds(0.6);
    EXPECT_FALSE(controller.isRagdolled);
    // The camera gets a null target once the hero is up, which ends the following of the hips.
    EXPECT_EQ(camera->target, nullptr);
    EXPECT_NEAR(hero->transform().up().y, 1.0f, 1e-3f);
    inputState.SetKey(input::Key::W, true);
    const float z = hero->transform().position().z;
    Seconds(1.0);
    EXPECT_GT(hero->transform().position().z, z + 1.5f) << "walks again";
}

// An impact costs the speed above the threshold, and the losses add up over the cases: 12 m/s
// takes 12 - 8 = 4 and leaves 96, then 30 m/s takes 22 and leaves 74.
TEST_F(CharacterRig, HardImpactsHurtOnlyWhileFallen) {
    auto& controller = Hero();
    Frames(1);
    auto& limb = engine.CreateGameObject("Arm");
    const struct {
        bool fallen;
        float speed;
        int health;
    } cases[] = {
        {false, 20.0f, 100},  // standing: the ragdoll's limbs do not count
        {true, 6.0f, 100},    // under the threshold of 8 m/s
        {true, 12.0f, 96},
        {true, 30.0f, 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // Sent once. No frame runs inside the loop, so the fall does not time out between the
        // cases.
        if (c.fallen && !controller.isRagdolled) hero->SendMessage("ActivateRagdoll");
        hero->SendMessage("OnRagdollCollisionEnter", Impact(limb, c.speed));
        EXPECT_EQ(controller.currentHealth, c.health);
    }
    // A collision with nothing filled in has no force, rather than an undefined one.
    EXPECT_NEAR(kits::character::RagdollCollision(limb, physics::Collision{}).impactForce(), 0.0f, 1e-6f);
}

// The fall would be over after 0.5 s, but the damage of 500 kills the hero during it. Two seconds
// later it must still be down, because standing up is for the living.
TEST_F(CharacterRig, ADeadHeroStaysDownAfterTheFall) {
    auto& controller = Hero();
    controller.ragdollDuration = 0.5f;
    Seconds(0.3);
    hero->SendMessage("ActivateRagdoll");
    hero->SendMessage("TakeDamage", 500);
    Seconds(2.0);
    EXPECT_TRUE(controller.isDead);
    EXPECT_TRUE(controller.isRagdolled);
    EXPECT_LT(hero->transform().up().y, 0.5f);
}

TEST_F(CharacterRig, TheSharedControllerIsTheHeroAwakeAndGoesWithIt) {
    // The instance is shared by the whole process, so this also checks that a hero of an earlier
    // test has not left its pointer behind.
    EXPECT_EQ(kits::character::ThirdPersonController::Instance(), nullptr);
    auto& controller = Hero();
    // Set as soon as the component is added, with no frame needed. After the destruction below,
    // the controller reference must not be used any more.
    EXPECT_EQ(kits::character::ThirdPersonController::Instance(), &controller);
    engine.Destroy(*hero);
    Frames(1);
    EXPECT_EQ(kits::character::ThirdPersonController::Instance(), nullptr);
}

// Comparing the whole list also limits the number of reports: half a second is 25 steps, yet the
// error may be logged just once.
TEST_F(CharacterRig, AHeroWithoutABodyIsReportedAndStandsStill) {
    auto& object = engine.CreateGameObject("Statue");
    object.AddComponent<kits::character::ThirdPersonController>();
    inputState.SetKey(input::Key::W, true);
    Seconds(0.5);
    EXPECT_EQ(
        logSink.Texts(services::LogLevel::Error),
        std::vector<std::string>{
            "ThirdPersonController on 'Statue': needs a Rigidbody and a CapsuleCollider on its object; it "
            "stands still"});
    EXPECT_EQ(object.transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace charactertest
