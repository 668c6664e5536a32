#pragma once
// A headless engine with a physics world, shorthands for small scenes of boxes, spheres and
// floors, and a Probe that writes every contact and trigger call it receives to the fixture's
// event list as "Object.Hook(Other)".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace physicstest {

class Probe final : public engine::Component {
    POUNCE_COMPONENT(Probe)
  public:
    void OnTriggerEnter(physics::Collider& other) override { Note("OnTriggerEnter", other); }
    void OnTriggerStay(physics::Collider& other) override { Note("OnTriggerStay", other); }
    void OnTriggerExit(physics::Collider& other) override { Note("OnTriggerExit", other); }
    void OnCollisionEnter(const physics::Collision& collision) override {
        Note("OnCollisionEnter", *collision.collider);
        lastCollision = collision;
    }
    void OnCollisionExit(const physics::Collision& collision) override {
        Note("OnCollisionExit", *collision.collider);
    }

    std::vector<std::string>* events = nullptr;
    physics::Collision lastCollision;

  private:
    void Note(const char* hook, physics::Collider& other);
};

class PhysicsTest : public testing::Test {
  protected:
    static constexpr double kStep = 0.02;  // one frame is one fixed step

    PhysicsTest();

    engine::GameObject& Object(const std::string& name, const engine::Vec3& position);
    // A static box collider, its top face at `top`, 20 m square and 1 m thick.
    physics::BoxCollider& Floor(float top = 0.0f);
    physics::BoxCollider& Box(const std::string& name, const engine::Vec3& position,
                              const engine::Vec3& size = engine::Vec3(1.0f));
    physics::SphereCollider& Sphere(const std::string& name, const engine::Vec3& position,
                                    float radius = 0.5f);
    physics::Rigidbody& BodyOn(engine::Component& collider);
    Probe& ProbeOn(engine::GameObject& object);
    void Steps(int count);
    std::vector<std::string> TakeEvents();
    std::vector<std::string> Errors() const { return logSink.Texts(services::LogLevel::Error); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    std::vector<std::string> events;
};

}  // namespace physicstest
