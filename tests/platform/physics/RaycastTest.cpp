// Ray casts: the nearest hit, layer masks, whether triggers count, every hit in order, mesh
// colliders, from code and by name, and bundles of rays cast together.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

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
    // The boxes are 1 m cubes placed by their centres, so the ray meets their near faces at 1.5,
    // 3.5, 5.5 and 7.5. The step at the end is needed because colliders added since the last step
    // are not yet found by rays.
    RaycastTest() {
        Box("Fog", {2.0f, 0.0f, 0.0f}).isTrigger = true;
        auto& crate = Box("Crate", {4.0f, 0.0f, 0.0f});
        crate.gameObject().SetLayer(3);
        // Without gravity the crate stays on the ray's line through the steps.
        BodyOn(crate).useGravity = false;
        Box("Wall", {6.0f, 0.0f, 0.0f});
        Box("Far", {8.0f, 0.0f, 0.0f}).gameObject().SetLayer(5);
        Steps(1);
    }

    std::string NameOf(const std::optional<physics::RaycastHit>& hit) const {
        // A miss becomes a word, so hits and misses can be compared in one table.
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
    // The last two rows lie on either side of the crate's near face at 3.5: a reach of 3.4 falls
    // short and 3.6 gets there. Asking for layer 5 with triggers counted still gives the far wall,
    // because the mask applies to triggers too.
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
    // The direction has length 2, yet the distance below is 3.5 and not 1.75: distances are in
    // metres, whatever the direction's length. The call names no world and still reaches the
    // fixture's.
    const auto hit = physics::Physics::Raycast({0.0f, 0.2f, 0.0f}, {2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit->rigidbody, hit->collider->attachedRigidbody());
    EXPECT_NE(hit->rigidbody, nullptr);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction, no hit";
    // The boxes are all on the other side of the origin, and a ray does not look backwards.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f));
}

TEST_F(RaycastTest, RaycastAllGivesEveryColliderNearestFirst) {
    std::vector<std::string> names;
    // Triggers are counted here, so the fog comes first in the list.
    for (const auto& hit : physics::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, physics::Physics::kInfinity,
                                                        LayerMask::Everything(), QueryTriggers::Collide))
        names.push_back(hit.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Fog", "Crate", "Wall", "Far"}));
}

TEST_F(RaycastTest, ADisabledColliderIsMissedAtOnceAndAnAddedOneAfterTheNextStep) {
    // No step is run between this and the next cast, so a disabled collider has to be skipped by
    // the cast itself.
    engine.Find("Crate")->GetComponent<physics::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(NameOf(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f)), "Wall");
    Box("Near", {1.0f, 0.0f, 0.0f});
    // The new box's face is at 0.5, nearer than the wall's, but it is not found until a step has
    // taken it in.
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
    // The ray runs 0.1 m to the side of the corner, so it meets one face and not the edge shared
    // by two. That face slopes at 45 degrees, which puts the hit 0.1 m further along x.
    const auto corner = world.Raycast({0.0f, 0.0f, 0.1f}, {1, 0, 0}, 100.0f);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->point.x, 10.0f - std::sqrt(2.0f) + 0.1f, 1e-3f);
    EXPECT_NEAR(glm::length(corner->normal), 1.0f, 1e-5f);
    EXPECT_LT(corner->normal.x, -0.5f);
    EXPECT_GT(corner->normal.z, 0.5f) << "the face on the ray's side of the corner, towards -x and +z";

    // The object is at y = 0 but its collider spans 2.5 to 3.5, so a ray at y = 0 passes below it.
    // A box placed without its centre offset would be hit.
    EXPECT_FALSE(world.Raycast({0.0f, 0.0f, 8.0f}, {0, 0, 1}, 100.0f)) << "under the shelf";
    // The top face is at 3 + 0.5 = 3.5.
    const auto top = world.Raycast({0.0f, 10.0f, 10.0f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 3.5f, 1e-4f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-5f);

    // The ray starts at the box's centre and crosses a face only on its way out, which is no hit.
    EXPECT_FALSE(world.Raycast({10.0f, 0.0f, 0.0f}, {1, 0, 0}, 100.0f)) << "from inside the diamond";
}

// Both triangles are wound so that their normals point up. For 0, 2, 1 the edges (10, 0, 10) and
// (10, 0, 0) have a cross product along +y.
physics::TriangleMesh Ground() {
    // Two triangles: a 10 m square at y = -1.
    return {{{-5, -1, -5}, {5, -1, -5}, {5, -1, 5}, {-5, -1, 5}}, {0, 2, 1, 0, 3, 2}};
}

TEST_F(PhysicsTest, MeshCollidersFromCodeAndByNameAreHitAndCarryBodies) {
    auto& fromCode = Object("Terrain", {0.0f, 0.0f, 0.0f}).AddComponent<physics::MeshCollider>();
    physics::TriangleMesh ground = Ground();
    fromCode.SetMesh(ground.vertices, ground.indices);
    // The name is in the library before the first step, so the collider that asks for it finds its
    // mesh without an error.
    world.meshes().Add("hill", Ground());
    auto& byName = Object("Hill", {20.0f, 0.0f, 0.0f}).AddComponent<physics::MeshCollider>();
    byName.mesh = "hill";
    // Doubling the height takes the ground from y = -1 to -2, the height checked by the ray below.
    byName.transform().localScale = {1.0f, 2.0f, 1.0f};
    auto& ball = Sphere("Ball", {0.0f, 2.0f, 0.0f});
    BodyOn(ball);
    // 2.4 seconds, time for the ball to fall and settle. With a radius of 0.5 on ground at -1, its
    // centre rests at -0.5.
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
    // Two vertices only, so index 2 is one past the last.
    broken.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    // Three steps are run but one error per collider is expected: a bad mesh is reported once and
    // not again at each step.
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
    // The count is still two: taking the late mesh logs nothing, and the broken one is not
    // reported again.
    EXPECT_EQ(Errors().size(), 2u);
}

// A bumpy 16 m square of ground, 8 by 8 cells, as a mesh in its own space.
physics::TriangleMesh BumpyGround() {
    physics::TriangleMesh mesh;
    constexpr int kCells = 8;
    // Both loops include the last value, since 8 cells need 9 corners on a side, 81 in all. They
    // run from -8 to 8 in steps of 2 m.
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const float height = 0.6f * std::sin(1.3f * x) * std::cos(0.9f * z);
            mesh.vertices.push_back({2.0f * x - 8.0f, height, 2.0f * z - 8.0f});
        }
    }
    for (uint32_t z = 0; z < kCells; ++z) {
        for (uint32_t x = 0; x < kCells; ++x) {
            // Vertices lie row by row, 9 to a row. For x = 2, z = 1 the corner is 11 and the one
            // in the next row 20, giving the triangles 11, 20, 12 and 12, 20, 21, wound to face
            // up.
            const uint32_t corner = z * (kCells + 1) + x;
            const uint32_t above = corner + kCells + 1;
            mesh.indices.insert(mesh.indices.end(),
                                {corner, above, corner + 1, corner + 1, above, above + 1});
        }
    }
    return mesh;
}

TEST_F(PhysicsTest, ABundleOfRaysFindsWhatEachRayFindsAlone) {
    // Turned, scaled and raised ground; a turned box and one whose collider is off its object; a
    // ball on a body; a trigger; a box on layer 3.
    auto& ground = Object("Ground", {1.0f, -1.0f, 0.5f}).AddComponent<physics::MeshCollider>();
    const physics::TriangleMesh bumps = BumpyGround();
    ground.SetMesh(bumps.vertices, bumps.indices);
    ground.transform().SetLocalEulerAngles({4.0f, 30.0f, 0.0f});
    ground.transform().localScale = {1.5f, 2.0f, 1.0f};
    Box("Turned", {3.0f, 0.5f, 2.0f}, {1.0f, 2.0f, 1.5f})
        .transform()
        .SetLocalEulerAngles({0.0f, 35.0f, 10.0f});
    Box("Shelf", {-3.0f, 0.0f, 2.0f}).center = {0.0f, 1.5f, 0.0f};
    // Gravity is off so that the ball stays where the rays are aimed.
    BodyOn(Sphere("Ball", {0.0f, 1.0f, 3.5f}, 0.7f)).useGravity = false;
    Box("Fog", {-2.0f, 1.0f, -3.0f}, Vec3(2.0f)).isTrigger = true;
    Box("Crate", {2.5f, 0.5f, -2.5f}).gameObject().SetLayer(3);
    Steps(1);

    // Eighty rays from two points close together, fanned over every way down and sideways, cast
    // in bundles of ten and of all eighty.
    std::vector<physics::RayQuery> rays;
    for (const Vec3 origin : {Vec3(0.2f, 2.5f, 0.1f), Vec3(-0.3f, 2.0f, -0.4f)}) {
        // Forty turns of 0.157 make one full circle. The dip, its factor and the reach repeat
        // every 7, 3 and 9 rays, so they keep combining anew. Ray 10, for example, points along
        // +z, goes down by 0.3 * 2 = 0.6 and reaches 3.25 m.
        for (int i = 0; i < 40; ++i) {
            const float turn = 0.157f * i;
            const float dip = 0.15f + 0.05f * (i % 7);
            rays.push_back(
                {origin, {std::cos(turn), -dip * (1 + i % 3), std::sin(turn)}, 3.0f + 0.25f * (i % 9)});
        }
    }
    // This ray and the next sit among ordinary ones in the first bundle, which also shows that a
    // ray with nothing to meet does not disturb its neighbours.
    rays[5].direction = Vec3(0.0f);  // no direction: meets nothing, as alone
    rays[6].maxDistance = 0.0f;

    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
    };
    const Case cases[] = {{LayerMask::Everything(), QueryTriggers::Ignore},
                          {LayerMask::Everything(), QueryTriggers::Collide},
                          {~LayerMask::Of(3), QueryTriggers::Ignore}};
    std::set<std::string> met;
    for (const Case& c : cases) {
        // Both sizes divide the 80 rays evenly. This matters because subspan needs the whole count
        // to be there; a size such as 30 would run past the end in the last bundle.
        for (const std::size_t bundle : {std::size_t{10}, rays.size()}) {
            // Made anew for each bundle size, so a hit left from an earlier pass cannot stand in
            // for one that was not written.
            std::vector<std::optional<physics::RaycastHit>> hits(rays.size());
            for (std::size_t first = 0; first < rays.size(); first += bundle) {
                world.RaycastBundle(std::span(rays).subspan(first, bundle),
                                    std::span(hits).subspan(first, bundle), c.mask, c.triggers);
            }
            for (std::size_t i = 0; i < rays.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "ray " << i << " in bundles of " << bundle);
                const auto alone =
                    world.Raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, c.mask, c.triggers);
                // Stops the test on a mismatch, since the lines below read both hits.
                ASSERT_EQ(hits[i].has_value(), alone.has_value());
                if (!alone) continue;
                // The collider and body must be the very same objects, while distance, point and
                // normal may differ by rounding.
                EXPECT_EQ(hits[i]->collider, alone->collider);
                EXPECT_EQ(hits[i]->rigidbody, alone->rigidbody);
                EXPECT_NEAR(hits[i]->distance, alone->distance, 1e-5f);
                EXPECT_NEAR(glm::distance(hits[i]->point, alone->point), 0.0f, 1e-5f);
                EXPECT_NEAR(glm::distance(hits[i]->normal, alone->normal), 0.0f, 1e-5f);
                met.insert(alone->collider->gameObject().name());
            }
        }
    }
    // Without this the comparison could pass on misses alone. The fog can appear only through the
    // case that counts triggers.
    EXPECT_EQ(met, (std::set<std::string>{"Ball", "Crate", "Fog", "Ground", "Shelf", "Turned"}))
        << "the fan reaches every kind of collider";

    // Fewer places than rays: only those are filled.
    std::optional<physics::RaycastHit> one;
    // Eighty rays go in with room for one result. Mask and triggers are left at their defaults in
    // both calls, so the two answers can be compared.
    physics::Physics::RaycastBundle(rays, std::span(&one, 1));
    EXPECT_EQ(one.has_value(),
              world.Raycast(rays[0].origin, rays[0].direction, rays[0].maxDistance).has_value());
}

}  // namespace
}  // namespace physicstest
