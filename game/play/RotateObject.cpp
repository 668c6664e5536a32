/*
 * Picks a unit axis from the Axis text and adds one small turn to the local rotation in each
 * Update.
 */
#include "game/play/RotateObject.h"

#include "platform/engine/Transform.h"

namespace game {

const engine::ComponentType& RotateObject::StaticType() {
    static const auto type = engine::TypeBuilder<RotateObject>("RotateObject")
                                 .Field("Axis", &RotateObject::Axis)
                                 .Field("Speed", &RotateObject::Speed)
                                 .Build();
    return type;
}

void RotateObject::Update() {
    engine::Vec3 axis(0.0f);
    if (Axis == "x")
        axis.x = 1.0f;
    else if (Axis == "y")
        axis.y = 1.0f;
    else if (Axis == "z")
        axis.z = 1.0f;
    else
        return;
    engine::Transform& t = transform();
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // parent's. Speed 2 gives 90 degrees after 45 frames.
    t.localRotation = t.localRotation * glm::angleAxis(glm::radians(Speed), axis);
}

}  // namespace game
