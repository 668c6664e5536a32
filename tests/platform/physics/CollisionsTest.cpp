// Contact calls: both sides hear them, with the other collider, the points and the relative
// velocity, and hear when the contact ends.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/GameObject.h"

namespace physicstest {
namespace {

using engine::Vec3;
using Events = std::vector<std::string>;

// The list is emptied twice by TakeEvents, so each later check sees only what happened since the
// one before it.
TEST_F(PhysicsTest, ABallLandingOnTheFloorRecordsTheContactOnBothSides) {
    auto& floor = Floor();
    auto& floorProbe = ProbeOn(floor.gameObject());
    // The ball's radius is 0.5, so its underside starts 0.1 m above the floor's top at y = 0. At 5
    // m/s it covers that gap in about one step of 0.02 s, well within the three steps run below.
    auto& ball = Sphere("Ball", {0.0f, 0.6f, 0.0f});
    auto& body = BodyOn(ball);
    body.SetVelocity({0.0f, -5.0f, 0.0f});
    auto& ballProbe = ProbeOn(ball.gameObject());
    Steps(3);
    ASSERT_EQ(TakeEvents(), (Events{"Floor.OnCollisionEnter(Ball)", "Ball.OnCollisionEnter(Floor)"}));

    const physics::Collision& hit = ballProbe.lastCollision;
    EXPECT_EQ(hit.collider, &floor);
    // The floor has a collider but no Rigidbody, so there is no body to give.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(&hit.gameObject(), &floor.gameObject());
    // The floor seen from the ball comes up at it at about 5 m/s, and the reverse.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.0f, 0.3f);
    EXPECT_NEAR(floorProbe.lastCollision.relativeVelocity.y, -5.0f, 0.3f);
    EXPECT_EQ(floorProbe.lastCollision.rigidbody, &body);
    // An assertion that stops the test, because the next lines read contact 0.
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(floorProbe.lastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);

    Steps(20);
    EXPECT_EQ(TakeEvents(), Events{}) << "resting is no new contact";
    // Five steps at 8 m/s lift the ball by most of 0.8 m, enough to part it from the floor and end
    // the contact.
    body.SetVelocity({0.0f, 8.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(TakeEvents(), (Events{"Floor.OnCollisionExit(Ball)", "Ball.OnCollisionExit(Floor)"}));
}

TEST_F(PhysicsTest, TwoBodiesMeetingHeadOnSeeEachOthersBody) {
    auto& left = Sphere("Left", {-1.0f, 0.0f, 0.0f});
    auto& right = Sphere("Right", {1.0f, 0.0f, 0.0f});
    auto& leftBody = BodyOn(left);
    auto& rightBody = BodyOn(right);
    // With gravity off the speeds stay at exactly 3 m/s until they meet, which allows the tight
    // tolerance on the relative velocity.
    for (auto* body : {&leftBody, &rightBody})
        body->useGravity = false;
    leftBody.SetVelocity({3.0f, 0.0f, 0.0f});
    rightBody.SetVelocity({-3.0f, 0.0f, 0.0f});
    auto& leftProbe = ProbeOn(left.gameObject());
    auto& rightProbe = ProbeOn(right.gameObject());
    // The surfaces start 1 m apart and close at 6 m/s, so they meet in the ninth step, and the
    // rest is time to bounce apart.
    Steps(20);
    // Only the first event is checked, since the bounce can add exit events behind it.
    EXPECT_EQ(TakeEvents().front(), "Left.OnCollisionEnter(Right)");
    EXPECT_EQ(leftProbe.lastCollision.rigidbody, &rightBody);
    EXPECT_EQ(rightProbe.lastCollision.rigidbody, &leftBody);
    // Relative velocity is the other side's minus one's own: -3 - 3 = -6 for the left ball, 3 -
    // (-3) = 6 for the right.
    EXPECT_NEAR(leftProbe.lastCollision.relativeVelocity.x, -6.0f, 1e-3f);
    EXPECT_NEAR(rightProbe.lastCollision.relativeVelocity.x, 6.0f, 1e-3f);
    EXPECT_LT(leftBody.velocity().x, 0.0f) << "they bounced apart";
}

TEST_F(PhysicsTest, KinematicAndStaticCollidersDoNotReportContactsWithEachOther) {
    auto& wall = Box("Wall", {0.0f, 0.0f, 0.0f});
    ProbeOn(wall.gameObject());
    // The boxes are 1 m wide and 0.5 m apart, so they overlap by half a metre: the silence comes
    // from the kind of pair and not from distance.
    auto& door = Box("Door", {0.5f, 0.0f, 0.0f});
    BodyOn(door).isKinematic = true;
    ProbeOn(door.gameObject());
    Steps(3);
    EXPECT_EQ(TakeEvents(), Events{});
}

}  // namespace
}  // namespace physicstest
