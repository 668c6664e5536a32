// The same scripted scene, run twice in two engines, ends in the same world bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physicstest {
namespace {

using engine::Vec3;

// FNV-1a over the bytes of every float.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    // Works on the bit pattern and not the value, so even 0.0 and -0.0 hash differently, as a bit
    // for bit comparison needs.
    void Add(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        // Bytes are taken from the lowest up by shifting, so the order does not depend on how the
        // machine stores them.
        for (int i = 0; i < 4; ++i) {
            value ^= (bits >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

// Boxes dropped onto a floor and a ramp, spheres rolling down it, one pushed mid-run.
uint64_t RunScene(int steps) {
    // The engine is declared before the world that refers to it and so is destroyed after it. Both
    // are local, so no state of theirs passes from one run to the next.
    engine::Engine engine;
    physics::PhysicsWorld world(engine);
    std::vector<physics::Rigidbody*> bodies;
    auto& floor = engine.CreateGameObject("Floor").AddComponent<physics::BoxCollider>();
    floor.size = {30.0f, 1.0f, 30.0f};
    floor.transform().localPosition = {0.0f, -0.5f, 0.0f};
    auto& ramp = engine.CreateGameObject("Ramp").AddComponent<physics::BoxCollider>();
    ramp.size = {6.0f, 0.5f, 4.0f};
    ramp.transform().localPosition = {-4.0f, 1.5f, 0.0f};
    ramp.transform().SetLocalEulerAngles({0.0f, 0.0f, -20.0f});
    // Three layers of four boxes, each turned differently so that they land on edges and corners.
    // Box 5, for example, starts at x = 1.1, y = 3.2, z = 0.6, turned by 35 and 55 degrees.
    for (int i = 0; i < 12; ++i) {
        auto& box = engine.CreateGameObject("Box").AddComponent<physics::BoxCollider>();
        box.transform().localPosition = {static_cast<float>(i % 4) * 1.1f,
                                         2.0f + static_cast<float>(i / 4) * 1.2f,
                                         static_cast<float>(i % 3) * 0.3f};
        box.transform().SetLocalEulerAngles(
            {static_cast<float>(i) * 7.0f, static_cast<float>(i) * 11.0f, 0.0f});
        // Bodies are kept in order of creation, boxes at 0 to 11 and balls at 12 to 15. Both the
        // push and the hash rely on this order.
        bodies.push_back(&box.gameObject().AddComponent<physics::Rigidbody>());
    }
    for (int i = 0; i < 4; ++i) {
        auto& sphere = engine.CreateGameObject("Ball").AddComponent<physics::SphereCollider>();
        sphere.radius = 0.3f;
        sphere.transform().localPosition = {-6.0f + static_cast<float>(i) * 0.7f, 4.0f,
                                            -1.0f + static_cast<float>(i) * 0.6f};
        bodies.push_back(&sphere.gameObject().AddComponent<physics::Rigidbody>());
    }
    for (int i = 0; i < steps; ++i) {
        // The push comes just before the 61st step and goes to the fourth box; a run of 60 steps
        // or fewer never gets it.
        if (i == 60) bodies[3]->AddImpulse({2.0f, 3.0f, 0.0f});
        // A constant step keeps the clock out of the result.
        engine.Step(0.02);
    }
    Hash hash;
    // Each body adds 13 floats: position, the four parts of its rotation, velocity and angular
    // velocity. A difference in motion shows even where the positions still agree.
    for (const physics::Rigidbody* body : bodies) {
        hash.Add(body->transform().localPosition);
        const engine::Quat q = body->transform().localRotation;
        hash.Add(Vec3(q.x, q.y, q.z));
        hash.Add(q.w);
        hash.Add(body->velocity());
        hash.Add(body->angularVelocity());
    }
    return hash.value;
}

TEST(PhysicsDeterminismTest, TheSameSceneRunTwiceHashesTheSame) {
    const uint64_t first = RunScene(200);
    EXPECT_EQ(first, RunScene(200));
    // Guards against a hash that is equal because it ignores the scene.
    EXPECT_NE(first, RunScene(199)) << "the hash sees a single step";
}

TEST(PhysicsDeterminismTest, EnginesRunSideBySideKeepTheirOwnWorlds) {
    engine::Engine first;
    physics::PhysicsWorld firstWorld(first);
    engine::Engine second;
    physics::PhysicsWorld secondWorld(second);
    EXPECT_EQ(physics::PhysicsWorld::Of(first), &firstWorld);
    EXPECT_EQ(physics::PhysicsWorld::Of(second), &secondWorld);
    auto& box = first.CreateGameObject("Box").AddComponent<physics::BoxCollider>();
    box.gameObject().AddComponent<physics::Rigidbody>();
    // Only the first engine gets a box and a step. The same ray then hits in its world and misses
    // in the other, which would fail if the two shared colliders.
    first.Step(0.02);
    EXPECT_TRUE(firstWorld.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    EXPECT_FALSE(secondWorld.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

}  // namespace
}  // namespace physicstest
