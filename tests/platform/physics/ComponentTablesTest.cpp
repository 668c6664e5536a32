// The scenes can name every physics type and author its fields through its table.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/FieldValue.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/services/Json.h"

namespace physicstest {
namespace {

// A field source needs a resolver, but no value authored here names an object, so this one finds
// nothing.
class NoObjects final : public engine::ObjectResolver {
  public:
    engine::GameObject* FindObject(std::string_view) const override { return nullptr; }
};

// Applies `json` to the field `name` of `component`, as a scene does.
void Author(engine::Component& component, const std::string& name, const std::string& json) {
    // A failed assertion here leaves only this function. The calling test goes on, and its own
    // check of the field's value then fails as well.
    const engine::FieldBinding* field = component.Type().FindField(name);
    ASSERT_NE(field, nullptr) << component.Type().name << "." << name;
    const auto value = services::JsonValue::Parse(json);
    ASSERT_TRUE(value);
    const NoObjects objects;
    // An empty optional means that the field took the value; anything else is the reason it was
    // refused.
    EXPECT_EQ(field->apply(component, engine::FieldSource{*value, objects}), std::nullopt) << name;
}

TEST_F(PhysicsTest, EveryTypeIsRegisteredAndItsFieldsAreAuthored) {
    engine::ComponentRegistry registry;
    // The registry is local and starts without these types, so the lookups below depend on this
    // call alone.
    physics::RegisterComponents(registry);
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        EXPECT_NE(registry.Find(name), nullptr) << name;

    // All the components share one object and no step is run: the test reads the fields back and
    // simulates nothing.
    auto& object = Object("Authored", {0.0f, 0.0f, 0.0f});
    auto& body = object.AddComponent<physics::Rigidbody>();
    Author(body, "mass", "2.5");
    Author(body, "isKinematic", "true");
    Author(body, "freezeRotationY", "true");
    // 2.5 has an exact binary form, so plain equality holds after parsing.
    EXPECT_EQ(body.mass, 2.5f);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_TRUE(body.freezeRotationY);

    auto& capsule = object.AddComponent<physics::CapsuleCollider>();
    Author(capsule, "isTrigger", "true");
    Author(capsule, "center", "[0, 1, 0]");
    Author(capsule, "direction", "2");
    EXPECT_TRUE(capsule.isTrigger);
    EXPECT_EQ(capsule.center, engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(capsule.direction, 2);

    auto& mesh = object.AddComponent<physics::MeshCollider>();
    // The inner quotes make the value a JSON string; the bare word would not parse. No mesh of
    // that name has to exist, since only the field is read back.
    Author(mesh, "mesh", "\"cliff\"");
    Author(mesh, "center", "[1, 0, 0]");
    EXPECT_EQ(mesh.mesh, "cliff");
    EXPECT_EQ(mesh.center, engine::Vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace physicstest
