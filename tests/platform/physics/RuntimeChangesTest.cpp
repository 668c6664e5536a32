// The world follows the scene at the next step: components added, destroyed, enabled and
// disabled, objects activated, colliders resized and re-parented under bodies.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/GameObject.h"

namespace physicstest {
namespace {

using engine::Vec3;

// Each test builds a small scene through the fixture, lets it settle with Steps, changes it as
// game code would, and steps again before judging the result by positions, raycasts or recorded
// events. The physics world is never told of a change directly; the step after it has to notice.
// Resting heights follow from the floor's top at y = 0 and half the collider's height.
TEST_F(PhysicsTest, AddingABodyToAStaticColliderMakesItFallAndDestroyingItStopsIt) {
    auto& box = Box("Crate", {0.0f, 5.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(box.transform().localPosition.y, 5.0f);
    auto& body = BodyOn(box);
    Steps(5);
    const float fallen = box.transform().localPosition.y;
    EXPECT_LT(fallen, 5.0f);
    EXPECT_EQ(box.attachedRigidbody(), &body);
    engine.Destroy(body);
    Steps(1);  // the frame's physics step runs before the frame's destructions
    const float stopped = box.transform().localPosition.y;
    // The body is still there in the step of the frame that destroys it, so the final height can
    // only be read after that step.
    EXPECT_LT(stopped, fallen);
    Steps(5);
    EXPECT_EQ(box.transform().localPosition.y, stopped);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f)) << "static again, where it stopped";
}

TEST_F(PhysicsTest, DisablingTheFloorLetsABodyFallThroughAndADeactivatedBodyStops) {
    auto& floor = Floor();
    auto& box = Box("Crate", {0.0f, 0.5f, 0.0f});
    BodyOn(box);
    Steps(20);
    EXPECT_NEAR(box.transform().localPosition.y, 0.5f, 0.03f);
    // The crate is at rest by now, so losing its support must by itself set it moving again.
    floor.SetEnabled(false);
    Steps(20);
    EXPECT_LT(box.transform().localPosition.y, 0.0f);
    box.gameObject().SetActive(false);
    const float frozen = box.transform().localPosition.y;
    Steps(10);
    EXPECT_EQ(box.transform().localPosition.y, frozen);
    floor.SetEnabled(true);
    // Moved above the floor while still inactive, so that it comes back clear of the floor and not
    // from below it.
    box.transform().localPosition = {0.0f, 2.0f, 0.0f};
    box.gameObject().SetActive(true);
    Steps(100);
    EXPECT_NEAR(box.transform().localPosition.y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ResizingAColliderRebuildsItsShape) {
    Floor();
    auto& box = Box("Crate", {0.0f, 0.5f, 0.0f});
    BodyOn(box);
    Steps(30);
    // Growing about its centre at 0.5, the box now reaches down to -0.5, inside the floor, and has
    // to be pushed up to 1.0.
    box.size = {2.0f, 2.0f, 2.0f};
    Steps(60);
    EXPECT_NEAR(box.transform().localPosition.y, 1.0f, 0.03f);
    // The scale multiplies the size: 2 m times 0.5 is 1 m tall, so the centre settles at 0.5.
    box.transform().localScale = {1.0f, 0.5f, 1.0f};
    Steps(60);
    EXPECT_NEAR(box.transform().localPosition.y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheBodyOfTheirParent) {
    Floor();
    auto& cart = Object("Cart", {0.0f, 3.0f, 0.0f});
    auto& body = cart.AddComponent<physics::Rigidbody>();
    // Without this the cart could tip over on its single sphere, and the wheel would no longer be
    // straight below it.
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
    auto& wheel = engine.CreateGameObject("Wheel", &cart.transform());
    wheel.transform().localPosition = {0.0f, -1.0f, 0.0f};
    auto& wheelCollider = wheel.AddComponent<physics::SphereCollider>();
    Steps(150);
    // The wheel's bottom rests on the floor: the wheel's centre at 0.5, the cart 1 m above it.
    EXPECT_NEAR(cart.transform().localPosition.y, 1.5f, 0.03f);
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(wheelCollider.attachedRigidbody(), &body);
}

TEST_F(PhysicsTest, ASpawnedBodyJoinsAtTheNextStepAndADestroyedOneSendsNoExit) {
    Floor();
    auto& ball = Sphere("Ball", {0.0f, 0.6f, 0.0f});
    BodyOn(ball);
    ProbeOn(ball.gameObject());
    Steps(30);
    ASSERT_EQ(TakeEvents(), std::vector<std::string>{"Ball.OnCollisionEnter(Floor)"});
    auto& late = Sphere("Late", {5.0f, 3.0f, 0.0f});
    BodyOn(late);
    Steps(3);
    EXPECT_LT(late.transform().localPosition.y, 3.0f);
    // The floor listens too, because the ball's own probe goes away with the ball. Late is still
    // far above the floor, so it adds no event of its own.
    ProbeOn(*engine.Find("Floor"));
    engine.Destroy(ball.gameObject());
    Steps(3);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
}

}  // namespace
}  // namespace physicstest
