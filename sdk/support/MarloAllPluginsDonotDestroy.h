#pragma once
#include "platform/engine/Component.h"

// Keeps the scene object it sits on alive across scene changes, from its first frame on.
class MarloAllPluginsDonotDestroy : public engine::Component {
    POUNCE_COMPONENT(MarloAllPluginsDonotDestroy)

  public:
    void Start() override;
};
