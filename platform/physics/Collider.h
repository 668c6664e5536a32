#pragma once
// The base of the colliders. A collider joins the physics world of its engine while it is enabled
// on an active object, and leaves when it is disabled, its object is deactivated or it is
// destroyed; the world follows at its next step. It belongs to the nearest enabled Rigidbody on
// its object or a parent; without one it is static. The object's scale applies to its shape.
//
// A trigger (`isTrigger`) collides with nothing: it reports overlaps with bodies (dynamic or
// kinematic) through OnTriggerEnter, OnTriggerStay and OnTriggerExit. Static colliders and other
// triggers never overlap it.
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/ShapeDesc.h"

namespace physics {

class MeshLibrary;
class Rigidbody;

class Collider : public engine::Component {
  public:
    bool isTrigger = false;
    engine::Vec3 center{0.0f};  // in the object's local frame, before its scale

    // The body this collider moves with, as of the last physics step; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The scale a collider's shape takes on `transform`: the product of the scales up the parent
    // chain, rotations left out.
    static engine::Vec3 ShapeScale(const engine::Transform& transform);

    // What the world should build for this collider at the object's world scale `scale`.
    virtual ShapeDesc Describe(const engine::Vec3& scale, const MeshLibrary& meshes) = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // A description of `kind` with the centre at the object's scale, for Describe to fill.
    ShapeDesc ScaledDesc(ShapeDesc::Kind kind, const engine::Vec3& scale) const;

  private:
    friend class PhysicsWorld;
    void* entry_ = nullptr;  // the world's record of this collider, while it is in the world
};

// The start of every collider's type table: its name and the fields all colliders share.
template <class T>
engine::TypeBuilder<T> ColliderTypeBuilder(std::string name) {
    engine::TypeBuilder<T> builder(std::move(name));
    builder.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    return builder;
}

}  // namespace physics
