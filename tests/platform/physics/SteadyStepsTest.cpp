// A kinematic body of one collider off its origin stands, meets and moves as its collider, and a
// fight's steady steps (pairs coming and going, bullets put away and fired again) allocate
// nothing once warm.
#include <gtest/gtest.h>

#include <cstdint>

#include "PhysicsTestSupport.h"
#include "platform/engine/GameObject.h"
#include "support/allocations/AllocationCount.h"

namespace physicstest {
namespace {

using engine::Vec3;

// Counts the trigger entries it hears, without allocating as the fixture's Probe does.
class EntryCounter final : public engine::Component {
    POUNCE_COMPONENT(EntryCounter)
  public:
    void OnTriggerEnter(physics::Collider&) override { ++entries; }
    int entries = 0;
};

const engine::ComponentType& EntryCounter::StaticType() {
    static const auto type = engine::TypeBuilder<EntryCounter>("EntryCounter").Build();
    return type;
}

TEST_F(PhysicsTest, AKinematicBodyOfOneOffCentreColliderStandsWhereItsColliderIs) {
    struct Case {
        const char* name;
        bool onChild;  // the box on a child of the body's object, or on the object itself
        Vec3 at;       // the box's centre: its object's centre, or the child's place
        float yaw;     // the body's object turned about y
    };
    const Case cases[] = {
        {"centre above the feet", false, {0.0f, 0.9f, 0.0f}, 0.0f},
        {"centre aside, turned", false, {1.5f, 0.9f, 0.0f}, 90.0f},
        {"on a child, turned", true, {2.0f, 0.5f, 0.0f}, 90.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        engine::GameObject& guard = Object(std::string("Guard ") + c.name, {x, 0.0f, 0.0f});
        guard.transform().localRotation = engine::QuatFromEuler(Vec3(0.0f, c.yaw, 0.0f));
        engine::GameObject* holder = &guard;
        if (c.onChild) {
            holder = &engine.CreateGameObject("Box", &guard.transform());
            holder->transform().localPosition = c.at;
        }
        auto& box = holder->AddComponent<physics::BoxCollider>();
        if (!c.onChild) box.center = c.at;
        guard.AddComponent<physics::Rigidbody>().isKinematic = true;
        const Vec3 centre = c.onChild ? holder->transform().position()
                                      : guard.transform().position() + guard.transform().rotation() * c.at;
        auto& ball = Sphere(std::string("Ball ") + c.name, centre + Vec3(0.0f, 2.0f, 0.0f), 0.25f);
        BodyOn(ball);
        Steps(100);
        EXPECT_NEAR(ball.transform().position().x, centre.x, 0.02f);
        EXPECT_NEAR(ball.transform().position().z, centre.z, 0.02f);
        EXPECT_NEAR(ball.transform().position().y, centre.y + 0.5f + 0.25f, 0.03f) << "resting on the box";
        const auto hit = world.Raycast(centre + Vec3(0.3f, 5.0f, 0.3f), {0, -1, 0}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &box);
        EXPECT_NEAR(hit->point.y, centre.y + 0.5f, 1e-3f);
        EXPECT_EQ(guard.transform().position(), Vec3(x, 0.0f, 0.0f)) << "the body stays where code put it";
    }
}

TEST_F(PhysicsTest, AKinematicBodyOffItsColliderReportsTheVelocityOfItsOwnOrigin) {
    struct Case {
        const char* name;
        Vec3 move;   // each step
        float turn;  // degrees about y each step
        Vec3 velocity;
    };
    const Case cases[] = {
        {"moving", {0.1f, 0.0f, 0.0f}, 0.0f, {5.0f, 0.0f, 0.0f}},
        {"turning on the spot", {0.0f, 0.0f, 0.0f}, 5.0f, {0.0f, 0.0f, 0.0f}},
        {"both", {0.0f, 0.0f, 0.1f}, 5.0f, {0.0f, 0.0f, 5.0f}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        engine::GameObject& arm = Object(std::string("Arm ") + c.name, {x, 0.0f, 0.0f});
        arm.AddComponent<physics::BoxCollider>().center = {0.0f, 0.0f, 2.0f};
        auto& body = arm.AddComponent<physics::Rigidbody>();
        body.isKinematic = true;
        Steps(1);
        Vec3 position = arm.transform().position();
        float yaw = 0.0f;
        for (int step = 0; step < 10; ++step) {
            position += c.move;
            yaw += c.turn;
            body.MovePosition(position);
            body.MoveRotation(engine::QuatFromEuler(Vec3(0.0f, yaw, 0.0f)));
            Steps(1);
        }
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-2f);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-2f);
        EXPECT_NEAR(body.velocity().z, c.velocity.z, 1e-2f);
        EXPECT_NEAR(body.angularVelocity().y, glm::radians(c.turn) / static_cast<float>(kStep), 1e-2f);
        EXPECT_NEAR(arm.transform().position().x, position.x, 1e-4f) << "written back to its origin";
        EXPECT_NEAR(arm.transform().position().z, position.z, 1e-4f);
    }
}

// A guard with its box over its feet walks to and fro past a crate, so that their pair in the
// broadphase comes and goes; a bullet (a kinematic body carrying a trigger) flies through a gate,
// is put away and fired again. After a few rounds to warm up, a round allocates nothing.
TEST_F(PhysicsTest, SteadyStepsOfAFightAllocateNothingOnceWarm) {
    Floor();
    // 5 cm beside the guard's path: near enough for the broadphase, too far to touch.
    auto& crate = Box("Crate", {0.0f, 0.5f, 0.85f});
    BodyOn(crate);
    engine::GameObject& guard = Object("Guard", {-4.0f, 0.0f, 0.0f});
    auto& guardBox = guard.AddComponent<physics::BoxCollider>();
    guardBox.size = {0.7f, 1.8f, 0.6f};
    guardBox.center = {0.0f, 0.9f, 0.0f};
    guard.AddComponent<physics::Rigidbody>().isKinematic = true;
    auto& gate = Box("Gate", {0.0f, 1.0f, -5.0f}, {1.0f, 2.0f, 1.0f});
    gate.isTrigger = true;
    auto& entries = gate.gameObject().AddComponent<EntryCounter>();
    auto& shot = Sphere("Bullet", {-5.0f, 1.0f, -5.0f}, 0.05f);
    shot.isTrigger = true;
    auto& bullet = BodyOn(shot);
    bullet.isKinematic = true;
    bullet.useGravity = false;

    const auto round = [&] {
        for (int step = 0; step < 80; ++step) {
            const float along = static_cast<float>(step < 40 ? step : 80 - step) / 40.0f;
            guard.transform().localPosition.x = -4.0f + 8.0f * along;
            if (step % 20 == 0) {
                shot.gameObject().SetActive(true);
                shot.transform().localPosition = {-5.0f, 1.0f, -5.0f};
            }
            if (step % 20 < 10) shot.transform().localPosition.x += 1.0f;
            if (step % 20 == 10) shot.gameObject().SetActive(false);
            Steps(1);
        }
    };
    for (int warm = 0; warm < 3; ++warm)
        round();
    const int entriesBefore = entries.entries;
    const uint64_t before = support::AllocationsSoFar();
    for (int measured = 0; measured < 3; ++measured)
        round();
    EXPECT_EQ(support::AllocationsSoFar() - before, 0u);
    EXPECT_EQ(entries.entries - entriesBefore, 12) << "every flight went through the gate";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace physicstest
