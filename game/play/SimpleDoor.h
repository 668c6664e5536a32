#pragma once
// A door that swings open away from whoever walks up to it and closes behind them. Lives on the
// door's trigger volume and turns the leaf's hinge (`pivot`) about its local y axis.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace game {

class SimpleDoor final : public engine::Component {
    POUNCE_COMPONENT(SimpleDoor)

  public:
    engine::Ref<engine::GameObject> pivot;  // the leaf's hinge; without it the door turns itself off
    bool autoOpen = true;
    bool autoClose = true;
    float angleOfOpen = 90.0f;
    float angleToInvert = 30.0f;  // the opening side may change only this near closed
    float speedClose = 2.0f;      // x 100 degrees per second
    float speedOpen = 2.0f;
    float timeToClose = 1.0f;
    std::vector<std::string> tagsToOpen{"Player"};
    bool isOpen = false;
    bool isInTransition = false;
    engine::Vec3 currentAngle{0.0f};
    float forwardDotVelocity = 0.0f;
    bool invertAngle = false;
    bool canOpen = false;
    bool stop = false;

    void Start() override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

  private:
    bool Operates(const physics::Collider& other) const;
    float OpenAngle() const { return invertAngle ? -angleOfOpen : angleOfOpen; }
    void Turn();
    engine::Routine Open();
    engine::Routine Close();
};

}  // namespace game
