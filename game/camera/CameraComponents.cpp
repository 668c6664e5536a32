#include "game/camera/CameraComponents.h"

#include "game/camera/TPCamera.h"

namespace game {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
    registry.Add(TPCamera::StaticType());
}

}  // namespace game
