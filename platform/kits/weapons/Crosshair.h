#pragma once
// The aim mark at the centre of the screen: red while the view's centre rests on a living enemy
// within `range` (an object tagged `enemyTag`, or under one, whose hit points if it has any are
// not spent), white otherwise. Drawn in the GUI pass, except while the game clock is stopped.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"

namespace kits::weapons {

class Crosshair final : public engine::Component {
    POUNCE_COMPONENT(Crosshair)

  public:
    float range = 100.0f;
    std::string enemyTag = "Enemy";
    int size = 32;  // font size of the mark
    engine::Vec4 whiteColor{1.0f, 1.0f, 1.0f, 0.9f};
    engine::Vec4 redColor{1.0f, 0.15f, 0.1f, 1.0f};

    bool overEnemy() const { return overEnemy_; }
    engine::Vec4 color() const { return overEnemy_ ? redColor : whiteColor; }

    void Update() override;
    void OnGUI() override;

  private:
    bool overEnemy_ = false;
    engine::Ref<render::Camera> camera_;
};

}  // namespace kits::weapons
