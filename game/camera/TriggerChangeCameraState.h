#pragma once
// A trigger volume that asks for a camera state while the player walks through it: entering it
// hands the character controller a custom state (and look point) that stays in force until
// another volume replaces it; one with no state name ends the request. Leaving changes nothing.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class TriggerChangeCameraState final : public engine::Component {
    POUNCE_COMPONENT(TriggerChangeCameraState)

  public:
    bool smoothTransition = true;
    bool keepDirection = true;  // for the controller's movement direction
    std::string cameraState;
    std::string customCameraPoint;
    engine::Vec4 gizmoColor{0.0f, 1.0f, 0.0f, 1.0f};  // the volume's outline in an editor

    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace game
