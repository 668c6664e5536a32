/*
 * Adds the component types of TPCamera and TriggerChangeCameraState to the registry the caller
 * passes in.
 */
#include "game/camera/CameraComponents.h"

#include "game/camera/TPCamera.h"
#include "game/camera/TriggerChangeCameraState.h"

namespace game {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
    registry.Add(TPCamera::StaticType());
    registry.Add(TriggerChangeCameraState::StaticType());
}

}  // namespace game
