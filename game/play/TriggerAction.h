#pragma once
// Data on a trigger volume for the character package: what the character does when it acts
// inside it (an automatic action, a message to send, the object it concerns).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class TriggerAction final : public engine::Component {
    POUNCE_COMPONENT(TriggerAction)

  public:
    bool autoAction = false;
    std::string message;
    engine::Ref<engine::GameObject> target;
};

}  // namespace game
