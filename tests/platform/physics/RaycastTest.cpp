// Ray casts: the nearest hit, layer masks, whether triggers count, every hit in order, and mesh
// colliders, from code and by name.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace physicstest {
namespace {

using engine::Vec3;
using physics::LayerMask;
using physics::QueryTriggers;

// Along +x from the origin: a trigger at 2, a crate on a body at 4 (layer 3), a wall at 6 and
// one at 8 (layer 5).
class RaycastTest : public PhysicsTest {
  protected:
    RaycastTest() {
        Box("Fog", {2.0f, 0.0f, 0.0f}).isTrigger = true;
        auto& crate = Box("Crate", {4.0f, 0.0f, 0.0f});
        crate.gameObject().SetLayer(3);
        BodyOn(crate).useGravity = false;
        Box("Wall", {6.0f, 0.0f, 0.0f});
        Box("Far", {8.0f, 0.0f, 0.0f}).gameObject().SetLayer(5);
        Steps(1);
    }

    std::string NameOf(const std::optional<physics::RaycastHit>& hit) const {
        return hit ? hit->collider->gameObject().name() : "nothing";
    }
};

TEST_F(RaycastTest, TheNearestHitOnTheMaskWithTriggersLeftOutByDefault) {
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        float maxDistance;
        const char* expected;
    };
    const Case cases[] = {
        {LayerMask::Everything(), QueryTriggers::Ignore, 100.0f, "Crate"},
        {LayerMask::Everything(), QueryTriggers::Collide, 100.0f, "Fog"},
        {~LayerMask::Of(3), QueryTriggers::Ignore, 100.0f, "Wall"},
        {LayerMask::Of(5), QueryTriggers::Collide, 100.0f, "Far"},
        {LayerMask::Of(3) | LayerMask::Of(5), QueryTriggers::Ignore, 100.0f, "Crate"},
        {LayerMask::Nothing(), QueryTriggers::Collide, 100.0f, "nothing"},
        {LayerMask::Everything(), QueryTriggers::Ignore, 3.4f, "nothing"},
        {LayerMask::Everything(), QueryTriggers::Ignore, 3.6f, "Crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(NameOf(world.Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers)), c.expected);
    }
}

TEST_F(RaycastTest, AHitGivesThePointNormalDistanceAndBody) {
    const auto hit = physics::Physics::Raycast({0.0f, 0.2f, 0.0f}, {2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit->rigidbody, hit->collider->attachedRigidbody());
    EXPECT_NE(hit->rigidbody, nullptr);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction, no hit";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f));
}

TEST_F(RaycastTest, RaycastAllGivesEveryColliderNearestFirst) {
    std::vector<std::string> names;
    for (const auto& hit : physics::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, physics::Physics::kInfinity,
                                                        LayerMask::Everything(), QueryTriggers::Collide))
        names.push_back(hit.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Fog", "Crate", "Wall", "Far"}));
}

TEST_F(RaycastTest, ADisabledColliderIsMissedAtOnceAndAnAddedOneAfterTheNextStep) {
    engine.Find("Crate")->GetComponent<physics::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(NameOf(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f)), "Wall");
    Box("Near", {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(NameOf(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f)), "Wall");
    Steps(1);
    EXPECT_EQ(NameOf(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f)), "Near");
}

TEST_F(PhysicsTest, RaysMeetTurnedAndOffsetBoxesOnTheirFacesAndMissFromInside) {
    // A 2 m box turned 45 degrees about y: its corner points at the ray, at x = 10 - sqrt(2).
    auto& diamond = Box("Diamond", {10.0f, 0.0f, 0.0f}, Vec3(2.0f));
    diamond.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    // A box whose collider sits 3 m above its object.
    auto& shelf = Box("Shelf", {0.0f, 0.0f, 10.0f});
    shelf.center = {0.0f, 3.0f, 0.0f};
    Steps(1);
    const auto corner = world.Raycast({0.0f, 0.0f, 0.1f}, {1, 0, 0}, 100.0f);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->point.x, 10.0f - std::sqrt(2.0f) + 0.1f, 1e-3f);
    EXPECT_NEAR(glm::length(corner->normal), 1.0f, 1e-5f);
    EXPECT_LT(corner->normal.x, -0.5f);
    EXPECT_GT(corner->normal.z, 0.5f) << "the face on the ray's side of the corner, towards -x and +z";

    EXPECT_FALSE(world.Raycast({0.0f, 0.0f, 8.0f}, {0, 0, 1}, 100.0f)) << "under the shelf";
    const auto top = world.Raycast({0.0f, 10.0f, 10.0f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 3.5f, 1e-4f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-5f);

    EXPECT_FALSE(world.Raycast({10.0f, 0.0f, 0.0f}, {1, 0, 0}, 100.0f)) << "from inside the diamond";
}

physics::TriangleMesh Ground() {
    // Two triangles: a 10 m square at y = -1.
    return {{{-5, -1, -5}, {5, -1, -5}, {5, -1, 5}, {-5, -1, 5}}, {0, 2, 1, 0, 3, 2}};
}

TEST_F(PhysicsTest, MeshCollidersFromCodeAndByNameAreHitAndCarryBodies) {
    auto& fromCode = Object("Terrain", {0.0f, 0.0f, 0.0f}).AddComponent<physics::MeshCollider>();
    physics::TriangleMesh ground = Ground();
    fromCode.SetMesh(ground.vertices, ground.indices);
    world.meshes().Add("hill", Ground());
    auto& byName = Object("Hill", {20.0f, 0.0f, 0.0f}).AddComponent<physics::MeshCollider>();
    byName.mesh = "hill";
    byName.transform().localScale = {1.0f, 2.0f, 1.0f};
    auto& ball = Sphere("Ball", {0.0f, 2.0f, 0.0f});
    BodyOn(ball);
    Steps(120);
    EXPECT_NEAR(ball.transform().localPosition.y, -0.5f, 0.03f);
    const auto hit = world.Raycast({20.0f, 5.0f, 0.0f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &byName);
    EXPECT_NEAR(hit->point.y, -2.0f, 1e-3f) << "scaled by its object";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(PhysicsTest, ABadMeshIsAnErrorNamingTheObjectAndTheColliderStaysEmpty) {
    auto& missing = Object("Rock", {0.0f, 0.0f, 0.0f}).AddComponent<physics::MeshCollider>();
    missing.mesh = "boulder";
    auto& broken = Object("Ruin", {5.0f, 0.0f, 0.0f}).AddComponent<physics::MeshCollider>();
    broken.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    Steps(3);
    EXPECT_EQ(
        Errors(),
        (std::vector<std::string>{
            "MeshCollider on 'Rock': no mesh named 'boulder'",
            "MeshCollider on 'Ruin': the mesh given in code has no triangles or indexes past its vertices",
        }));
    EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 100.0f));

    // Once the loader brings the mesh, the collider takes it at the next step.
    world.meshes().Add("boulder", Ground());
    Steps(1);
    EXPECT_TRUE(world.Raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 100.0f));
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
}  // namespace physicstest
