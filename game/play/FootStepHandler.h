#pragma once
// On a walkable mesh: which of its materials a footstep names, and whether by the material's own
// name or by its main texture's.
#include "platform/engine/Component.h"

namespace game {

class FootStepHandler final : public engine::Component {
    POUNCE_COMPONENT(FootStepHandler)

  public:
    enum class StepHandleType : int { materialName = 0, textureName = 1 };

    int materialIndex = 0;
    StepHandleType stepHandleType = StepHandleType::materialName;

    int material_ID() const { return materialIndex; }
};

}  // namespace game
