/*
 * Hands the registry the static type of the rigid body and of four collider shapes. A further
 * component class needs its own line here for this function to register it.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(Rigidbody::StaticType());
    registry.Add(BoxCollider::StaticType());
    registry.Add(SphereCollider::StaticType());
    registry.Add(CapsuleCollider::StaticType());
    registry.Add(MeshCollider::StaticType());
}

}  // namespace physics
