/*
 * Forwards the volume's authored camera request to the character controller when an object tagged
 * "Player" enters. It never touches the camera itself; the controller receives the state name, the
 * point name and both flags in one call.
 */
#include "game/camera/TriggerChangeCameraState.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/physics/Collider.h"

namespace game {

const engine::ComponentType& TriggerChangeCameraState::StaticType() {
    static const auto type = engine::TypeBuilder<TriggerChangeCameraState>("TriggerChangeCameraState")
                                 .Field("smoothTransition", &TriggerChangeCameraState::smoothTransition)
                                 .Field("keepDirection", &TriggerChangeCameraState::keepDirection)
                                 .Field("cameraState", &TriggerChangeCameraState::cameraState)
                                 .Field("customCameraPoint", &TriggerChangeCameraState::customCameraPoint)
                                 .Field("gizmoColor", &TriggerChangeCameraState::gizmoColor)
                                 .Build();
    return type;
}

void TriggerChangeCameraState::OnTriggerEnter(physics::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // With no controller at the moment of entry the request is dropped, not kept for later; the
    // next chance is another entry.
    if (auto* controller = kits::character::ThirdPersonController::Instance())
        controller->SetCustomCameraState(cameraState, customCameraPoint, smoothTransition, keepDirection);
}

}  // namespace game
