/*
 * Registers the light's authored fields and derives its direction from the transform on each call.
 * No direction is stored, so turning the object turns the light.
 */
#include "platform/render/Light.h"

#include "platform/engine/Transform.h"

namespace render {

const engine::ComponentType& Light::StaticType() {
    static const auto type = engine::TypeBuilder<Light>("Light")
                                 .Field("color", &Light::color)
                                 .Field("intensity", &Light::intensity)
                                 .Field("shadows", &Light::shadows)
                                 .Build();
    return type;
}

engine::Vec3 Light::direction() const {
    return transform().forward();
}

}  // namespace render
