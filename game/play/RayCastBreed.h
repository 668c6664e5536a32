#pragma once
// A tap on a following ally in the middle of the view readies it to breed: on the camera object,
// a ray through the view's centre each time the primary pointer goes down.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"

namespace game {

class RayCastBreed final : public engine::Component {
    POUNCE_COMPONENT(RayCastBreed)

  public:
    static constexpr float kReach = 6.5f;

    std::string animalBreedTag = "Ally";

    void Start() override;
    void Update() override;

  private:
    engine::Ref<render::Camera> cam_;
};

}  // namespace game
