// Dynamic bodies fall and rest, kinematic ones follow their transform, and the fixed step, the
// time scale and the authored settings govern both.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/CapsuleCollider.h"

namespace physicstest {
namespace {

using engine::Vec3;

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndRestsOnTheFloor) {
    Floor();
    auto& box = Box("Crate", {0.0f, 3.0f, 0.0f});
    auto& body = BodyOn(box);
    Steps(10);
    const float afterTenSteps = box.transform().localPosition.y;
    // Free fall for 0.2 s: about 3 - g t^2 / 2; Bullet integrates the velocity first.
    EXPECT_NEAR(afterTenSteps, 3.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    EXPECT_LT(body.velocity().y, -1.5f);

    // Three more seconds, while the whole drop of 2.5 m takes about 0.7 s, so the crate has time
    // to settle.
    Steps(150);
    EXPECT_NEAR(box.transform().localPosition.y, 0.5f, 0.03f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, TheObjectsScaleAppliesToItsShapes) {
    Floor();
    auto& box = Box("Tall", {0.0f, 2.0f, 0.0f});
    box.transform().localScale = {1.0f, 3.0f, 1.0f};
    BodyOn(box);
    auto& ball = Sphere("Ball", {4.0f, 2.0f, 0.0f}, 0.5f);
    ball.transform().localScale = Vec3(2.0f);
    BodyOn(ball);
    auto& capsule = Object("Pill", {-4.0f, 3.0f, 0.0f}).AddComponent<physics::CapsuleCollider>();
    capsule.height = 2.0f;
    capsule.radius = 0.25f;
    auto& pill = BodyOn(capsule);
    // Keeps the capsule upright. Lying on its side, its centre would rest at the radius, 0.25,
    // instead of half its height.
    pill.freezeRotationX = pill.freezeRotationZ = true;
    Steps(150);
    // Each resting height is half the scaled size: 3 / 2 for the box, 0.5 * 2 for the ball. The
    // capsule's 1.0 is half its height of 2, so that height includes the round ends; otherwise it
    // would rest at 1.25.
    EXPECT_NEAR(box.transform().localPosition.y, 1.5f, 0.03f);
    EXPECT_NEAR(ball.transform().localPosition.y, 1.0f, 0.03f);
    EXPECT_NEAR(capsule.transform().localPosition.y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, AKinematicBodyIsNotMovedByPhysicsButPushesDynamicOnes) {
    Floor();
    auto& paddle = Box("Paddle", {-3.0f, 0.5f, 0.0f});
    auto& kinematic = BodyOn(paddle);
    kinematic.isKinematic = true;
    auto& crate = Box("Crate", {0.0f, 0.5f, 0.0f});
    BodyOn(crate);
    Steps(5);
    // Compared exactly, as neither gravity nor contact with the floor may shift a kinematic body
    // at all.
    EXPECT_EQ(paddle.transform().localPosition, Vec3(-3.0f, 0.5f, 0.0f));

    // Moved by code through the crate's place: the crate is shoved ahead, the paddle never stops.
    for (int i = 0; i < 60; ++i) {
        // Each target is measured from where the last step left the paddle, so a step that fell
        // short would show in the total: 60 moves of 0.1 m lead from -3 to 3.
        kinematic.MovePosition(paddle.transform().localPosition + Vec3(0.1f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(paddle.transform().localPosition.x, 3.0f, 1e-4f);
    EXPECT_NEAR(paddle.transform().localPosition.y, 0.5f, 1e-4f);
    // The paddle's centre ends at 3 and its front face at 3.5, so the crate's centre must be
    // beyond that face.
    EXPECT_GT(crate.transform().localPosition.x, 3.5f);
}

TEST_F(PhysicsTest, MovingAStaticOrKinematicTransformMovesItsColliderAtTheNextStep) {
    auto& wall = Box("Wall", {0.0f, 0.0f, 0.0f});
    auto& gate = Box("Gate", {0.0f, 0.0f, 5.0f});
    BodyOn(gate).isKinematic = true;
    // Puts both colliders into the physics world at their first places, so that there is an old
    // place for the ray to hit.
    Steps(1);
    // The wall has no body and the gate a kinematic one; both take their place from the transform,
    // but queries see the change only once a step has run.
    wall.transform().localPosition = {10.0f, 0.0f, 0.0f};
    gate.transform().localPosition = {10.0f, 0.0f, 5.0f};
    EXPECT_TRUE(world.Raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f)) << "not before the step";
    Steps(1);
    EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f));
    EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 5.0f}, {0, -1, 0}, 10.0f));
    EXPECT_TRUE(world.Raycast({10.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f));
    EXPECT_TRUE(world.Raycast({10.0f, 5.0f, 5.0f}, {0, -1, 0}, 10.0f));
}

TEST_F(PhysicsTest, ADynamicBodyMovedByCodeStartsFromThere) {
    Floor();
    auto& box = Box("Crate", {0.0f, 0.5f, 0.0f});
    auto& body = BodyOn(box);
    Steps(20);
    box.transform().localPosition = {5.0f, 4.0f, 0.0f};
    // Clears the body's speed, so that only one step of gravity acts after the move: 9.81 * 0.02^2
    // is about 0.004 m, leaving the crate near 3.996.
    body.SetVelocity({0.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(box.transform().localPosition.x, 5.0f, 1e-4f);
    EXPECT_GT(box.transform().localPosition.y, 3.9f);
}

TEST_F(PhysicsTest, ForcesImpulsesAndVelocitiesApplyAtTheNextStep) {
    auto& a = Sphere("A", {0.0f, 0.0f, 0.0f});
    auto& b = Sphere("B", {10.0f, 0.0f, 0.0f});
    auto& c = Sphere("C", {20.0f, 0.0f, 0.0f});
    auto& pushed = BodyOn(a);
    auto& kicked = BodyOn(b);
    auto& thrown = BodyOn(c);
    for (auto* body : {&pushed, &kicked, &thrown}) {
        // With gravity off, the velocities below come from the three calls alone. The mass of 2
        // separates force and impulse, which are divided by it, from a velocity, which is not.
        body->useGravity = false;
        body->mass = 2.0f;
    }
    Steps(1);
    pushed.AddForce({10.0f, 0.0f, 0.0f});   // 5 m/s^2 over one step
    kicked.AddImpulse({0.0f, 0.0f, 4.0f});  // 2 m/s at once
    thrown.SetVelocity({0.0f, 3.0f, 0.0f});
    EXPECT_EQ(kicked.velocity(), Vec3(0.0f)) << "applied by the step, not at the call";
    Steps(1);
    EXPECT_NEAR(pushed.velocity().x, 5.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(kicked.velocity().z, 2.0f, 1e-5f);
    EXPECT_NEAR(thrown.velocity().y, 3.0f, 1e-5f);
    Steps(1);
    // Were the force kept for the second step, this would read 0.2 instead of 0.1.
    EXPECT_NEAR(pushed.velocity().x, 5.0f * 0.02f, 1e-5f) << "a force lasts one step";
}

TEST_F(PhysicsTest, DragAndGravitySettingsShapeTheMotion) {
    auto& floating = Sphere("Floating", {0.0f, 10.0f, 0.0f});
    BodyOn(floating).useGravity = false;
    auto& draggy = Sphere("Draggy", {5.0f, 10.0f, 0.0f});
    auto& dragged = BodyOn(draggy);
    dragged.useGravity = false;
    dragged.drag = 1.0f;
    dragged.SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(50);
    EXPECT_EQ(floating.transform().localPosition, Vec3(0.0f, 10.0f, 0.0f));
    // 1 / (1 + 1 * 0.02) per step, 50 steps.
    EXPECT_NEAR(dragged.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
    auto& spinner = Box("Spinner", {0.0f, 0.0f, 0.0f});
    auto& body = BodyOn(spinner);
    body.useGravity = false;
    body.freezeRotationX = body.freezeRotationZ = true;
    // Asks for a spin about all three axes; the frozen two must lose theirs while y keeps its own.
    body.SetAngularVelocity({3.0f, 2.0f, 3.0f});
    Steps(10);
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body.angularVelocity().z, 0.0f, 1e-6f);
    EXPECT_NEAR(body.angularVelocity().y, 2.0f, 0.05f);
    // In 0.2 s at 2 rad/s the box turns about 23 degrees. Staying under 90 degrees keeps the
    // angles unambiguous, as a larger turn about y can also be written with x and z at 180.
    const Vec3 euler = spinner.transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, PhysicsStepsFollowScaledTimeAndTheFixedStep) {
    auto& box = Box("Crate", {0.0f, 10.0f, 0.0f});
    BodyOn(box);
    // The engine still runs its frames, but scaled time stands still, so no fixed step falls due.
    engine.clock().timeScale = 0.0;
    Steps(20);
    EXPECT_EQ(box.transform().localPosition.y, 10.0f) << "a time scale of 0 stops physics";

    engine.clock().timeScale = 1.0;
    engine.clock().fixedDeltaTime = 0.01;
    int fixedSteps = 0;
    const double before = engine.clock().fixedTime;
    // A single frame of 0.1 s has to catch up with ten fixed steps of 0.01 s.
    engine.Step(0.1);
    // Adding a half rounds to the nearest count; a plain cast would turn a quotient of 9.9999 into
    // 9.
    fixedSteps = static_cast<int>((engine.clock().fixedTime - before) / 0.01 + 0.5);
    EXPECT_EQ(fixedSteps, 10);
    EXPECT_LT(box.transform().localPosition.y, 10.0f);
}

TEST_F(PhysicsTest, ANonPositiveMassIsAnErrorAndTheBodyWeighsOne) {
    Floor();
    auto& light = Box("Light", {0.0f, 2.0f, 0.0f});
    auto& bad = BodyOn(light);
    bad.mass = -3.0f;
    Steps(1);
    ASSERT_EQ(Errors(),
              std::vector<std::string>{"Rigidbody on 'Light': mass -3.000000 is not positive; it weighs 1"});
    // The mass is still not corrected by the test, so a second step would repeat the error if it
    // were reported every time.
    Steps(1);
    EXPECT_EQ(Errors().size(), 1u) << "reported once";
    EXPECT_LT(light.transform().localPosition.y, 2.0f) << "it falls like a body of mass 1";
    bad.AddImpulse({1.0f, 0.0f, 0.0f});
    Steps(1);
    // An impulse of 1 gives 1 m/s only if the mass used is 1. The box is still in the air, so no
    // friction with the floor slows it.
    EXPECT_NEAR(bad.velocity().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
