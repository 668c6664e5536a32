#pragma once
// What a surface looks like: a base colour times the vertex colours and the base texture, lit by
// the scene's light. Renderers share one by reference, so changing it changes every renderer that
// holds it.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Texture2D.h"

namespace render {

struct Material {
    std::string name;
    engine::Vec4 color{1.0f};                    // base colour, linear RGBA
    std::shared_ptr<ui::Texture2D> mainTexture;  // none draws the colour alone
    std::shared_ptr<ui::Texture2D> normalMap;    // optional
};

}  // namespace render
