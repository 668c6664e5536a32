#pragma once
// Draws a static mesh at its object's transform.
#include "platform/render/Renderer.h"

namespace render {

class MeshRenderer final : public Renderer {
    POUNCE_COMPONENT(MeshRenderer)
};

}  // namespace render
