/*
 * Builds small physics scenes and records what happens in them. Object makes the game object, Box
 * and Sphere put a collider on it, and BodyOn and ProbeOn add to the object behind what those
 * return. Steps then runs the engine, during which every probe from ProbeOn writes through Note to
 * the one list the fixture holds, so the order of calls across objects is kept. TakeEvents hands
 * that list over and leaves it empty for the next part of a test.
 */
#include "PhysicsTestSupport.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace physicstest {

const engine::ComponentType& Probe::StaticType() {
    static const auto type = engine::TypeBuilder<Probe>("Probe").Build();
    return type;
}

// A probe added without ProbeOn has no list and records nothing.
void Probe::Note(const char* hook, physics::Collider& other) {
    if (events != nullptr)
        events->push_back(gameObject().name() + "." + hook + "(" + other.gameObject().name() + ")");
}

// Members are built in the order they are declared: the sink, the set that points to it, the
// scope, and only then the engine and world, which therefore start with the capturing log in
// place.
PhysicsTest::PhysicsTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

engine::GameObject& PhysicsTest::Object(const std::string& name, const engine::Vec3& position) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().localPosition = position;
    return object;
}

physics::BoxCollider& PhysicsTest::Floor(float top) {
    // The box is 1 m thick and placed by its centre, so the centre lies 0.5 below the wanted top.
    auto& floor = Box("Floor", {0.0f, top - 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    return floor;
}

physics::BoxCollider& PhysicsTest::Box(const std::string& name, const engine::Vec3& position,
                                       const engine::Vec3& size) {
    auto& box = Object(name, position).AddComponent<physics::BoxCollider>();
    box.size = size;
    return box;
}

physics::SphereCollider& PhysicsTest::Sphere(const std::string& name, const engine::Vec3& position,
                                             float radius) {
    auto& sphere = Object(name, position).AddComponent<physics::SphereCollider>();
    sphere.radius = radius;
    return sphere;
}

physics::Rigidbody& PhysicsTest::BodyOn(engine::Component& collider) {
    return collider.gameObject().AddComponent<physics::Rigidbody>();
}

Probe& PhysicsTest::ProbeOn(engine::GameObject& object) {
    auto& probe = object.AddComponent<Probe>();
    probe.events = &events;
    return probe;
}

void PhysicsTest::Steps(int count) {
    for (int i = 0; i < count; ++i)
        engine.Step(kStep);
}

std::vector<std::string> PhysicsTest::TakeEvents() {
    return std::exchange(events, {});
}

}  // namespace physicstest
