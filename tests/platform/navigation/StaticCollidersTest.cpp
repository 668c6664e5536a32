// A level's navigation mesh from its colliders: what stands still and is solid walks, the rest is
// left out.
#include "platform/navigation/StaticColliders.h"

#include "platform/navigation/NavMeshSurface.h"

#include "NavigationTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace navtest {
namespace {

class StaticCollidersTest : public NavigationTest {
  protected:
    physics::BoxCollider& Box(const char* name, const engine::Vec3& at, const engine::Vec3& size) {
        engine::GameObject& object = engine.CreateGameObject(name);
        object.transform().SetPosition(at);
        auto& box = object.AddComponent<physics::BoxCollider>();
        box.size = size;
        return box;
    }
    // Whether the mesh has a walkable point within half a metre of `point`.
    bool Walkable(const engine::Vec3& point) const {
        return world->NearestPoint(point, engine::Vec3(0.5f)).has_value();
    }

    physics::PhysicsWorld physicsWorld{engine};
};

TEST_F(StaticCollidersTest, StaticSolidBoxesAndMeshesWalkAndNothingElse) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    // Scaled by its object: 4 m x 1 m x 4 m, its top at y = 3.
    Box("Platform", {6.0f, 2.5f, 6.0f}, {2.0f, 0.5f, 2.0f}).transform().localScale = {2.0f, 2.0f, 2.0f};
    Box("Trigger", {-6.0f, 2.5f, 6.0f}, {4.0f, 1.0f, 4.0f}).isTrigger = true;
    Box("Crate", {-6.0f, 2.5f, -6.0f}, {4.0f, 1.0f, 4.0f})
        .gameObject()
        .AddComponent<physics::Rigidbody>()
        .isKinematic = true;
    Box("Switched off", {6.0f, 2.5f, -6.0f}, {4.0f, 1.0f, 4.0f}).SetEnabled(false);
    engine::GameObject& ramp = engine.CreateGameObject("Deck");
    ramp.transform().SetPosition({0.0f, 5.0f, 0.0f});
    ramp.AddComponent<physics::MeshCollider>().SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                                       {0, 2, 1, 0, 3, 2});
    engine.Step(kFrame * 2);  // one physics step: which collider rides a body is known after it

    navigation::NavGeometry geometry;
    EXPECT_EQ(navigation::AddStaticColliders(engine, geometry), 3);
    ASSERT_TRUE(world->Build(geometry));
    EXPECT_TRUE(Walkable({0.0f, 0.0f, -8.0f}));    // the floor
    EXPECT_TRUE(Walkable({6.0f, 3.0f, 6.0f}));     // on the scaled platform
    EXPECT_TRUE(Walkable({0.0f, 5.0f, 0.0f}));     // on the mesh
    EXPECT_FALSE(Walkable({-6.0f, 3.0f, 6.0f}));   // a trigger is no ground
    EXPECT_FALSE(Walkable({-6.0f, 3.0f, -6.0f}));  // nor a box on a body
    EXPECT_FALSE(Walkable({6.0f, 3.0f, -6.0f}));   // nor one switched off
    EXPECT_TRUE(Errors().empty());
}

// A level's map part switched on builds the mesh of what is then active, once, in its first
// physics step: the parts left off and what rides a body stay out.
TEST_F(StaticCollidersTest, ASurfaceBuildsTheMeshOfTheMapPartSwitchedOn) {
    engine::GameObject& part = engine.CreateGameObject("Level0");
    part.SetActive(false);
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}).transform().SetParent(&part.transform());
    Box("Crate", {4.0f, 0.5f, 4.0f}, {2.0f, 1.0f, 2.0f})
        .gameObject()
        .AddComponent<physics::Rigidbody>()
        .isKinematic = true;
    engine::GameObject& other = engine.CreateGameObject("Level1");
    other.SetActive(false);
    Box("Far ground", {100.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}).transform().SetParent(&other.transform());
    auto& surface = part.AddComponent<navigation::NavMeshSurface>();
    engine.Step(kFrame * 2);
    EXPECT_FALSE(surface.built());  // an inactive part builds nothing
    EXPECT_EQ(world->mesh(), nullptr);

    part.SetActive(true);
    engine.Step(kFrame * 2);
    ASSERT_TRUE(surface.built());
    ASSERT_NE(world->mesh(), nullptr);
    EXPECT_TRUE(Walkable({0.0f, 0.0f, -8.0f}));
    EXPECT_TRUE(Walkable({4.0f, 0.0f, 4.0f}));     // the crate on a body is no obstacle
    EXPECT_FALSE(Walkable({100.0f, 0.0f, 0.0f}));  // the part left off
    EXPECT_TRUE(Errors().empty());
}

// The mesh goes with the surface that built it, as its level is left; a surface whose mesh was
// since replaced by another's leaves that one alone.
TEST_F(StaticCollidersTest, TheMeshGoesWithTheSurfaceThatBuiltIt) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    engine::GameObject& first = engine.CreateGameObject("First");
    first.AddComponent<navigation::NavMeshSurface>();
    engine.Step(kFrame * 2);
    ASSERT_NE(world->mesh(), nullptr);
    engine::GameObject& second = engine.CreateGameObject("Second");
    second.AddComponent<navigation::NavMeshSurface>();
    engine.Step(kFrame * 2);
    const navigation::NavMesh* rebuilt = world->mesh();
    ASSERT_NE(rebuilt, nullptr);

    engine.Destroy(first);
    engine.Step(kFrame);
    EXPECT_EQ(world->mesh(), rebuilt) << "the first surface's mesh was already replaced";
    engine.Destroy(second);
    engine.Step(kFrame);
    EXPECT_EQ(world->mesh(), nullptr);
    EXPECT_FALSE(Walkable({0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace navtest
