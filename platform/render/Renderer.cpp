#include "platform/render/Renderer.h"

#include <utility>

namespace render {

// Slots after the first keep their materials; a null value is stored too.
void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    if (materials.empty())
        materials.push_back(std::move(value));
    else
        materials.front() = std::move(value);
}

}  // namespace render
