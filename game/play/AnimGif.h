#pragma once
// A flip-book on five UI images at once: the frame is picked from the game time, so it halts
// while the game clock does.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace game {

class AnimGif final : public engine::Component {
    POUNCE_COMPONENT(AnimGif)

  public:
    std::vector<std::shared_ptr<const ui::Sprite>> frames;
    float fps = 10.0f;
    engine::Ref<ui::Image> Grass1;
    engine::Ref<ui::Image> Grass2;
    engine::Ref<ui::Image> Grass3;
    engine::Ref<ui::Image> Grass4;
    engine::Ref<ui::Image> Grass5;

    void Update() override;
};

}  // namespace game
