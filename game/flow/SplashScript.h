#pragma once
// The first scene's timer: the splash shows for six seconds of game time, then the menu replaces it.
#include "platform/engine/Component.h"

class SplashScript : public engine::Component {
    POUNCE_COMPONENT(SplashScript)

  public:
    static constexpr double kSeconds = 6.0;

    void Start() override;
    // Loads the menu by its name.
    void MyFun();
};
