#pragma once
// A UI image: draws its sprite while the component is enabled and its object active.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Sprite.h"

namespace ui {

class Image : public engine::Component {
    POUNCE_COMPONENT(Image)

  public:
    std::shared_ptr<const Sprite> sprite;
};

}  // namespace ui
