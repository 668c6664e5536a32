#pragma once
// Plays the landing once: the first time its object's trigger meets the level's "Land Cube", the
// animator's "Land" flag goes up and the falling body is taken off, so the model stays put.
#include "platform/engine/Component.h"

namespace game {

class GorillaLand final : public engine::Component {
    POUNCE_COMPONENT(GorillaLand)

  public:
    void Start() override { flag_ = true; }
    void OnTriggerEnter(physics::Collider& other) override;
    bool landed() const { return !flag_; }

  private:
    bool flag_ = false;  // the landing has not happened yet
};

}  // namespace game
