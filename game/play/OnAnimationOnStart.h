#pragma once
// Sets one bool of its object's animator on its first frame: a prop that starts in a pose.
#include <string>

#include "platform/engine/Component.h"

namespace game {

class OnAnimationOnStart final : public engine::Component {
    POUNCE_COMPONENT(OnAnimationOnStart)

  public:
    std::string AnimationName;  // an animator bool parameter

    void Start() override;
};

}  // namespace game
