#pragma once
// Plays the hero's footsteps. The feet's triggers send "StepOnTerrain" (with the foot's position)
// and "StepOnMesh" (with the texture or material name of what was stepped on) to the hero's root;
// a mesh step plays the first custom surface that lists the name, anything else the default one.
// Terrain has no texture layers in this engine, so a terrain step is the default surface.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kits/character/FootstepSurface.h"

namespace kits::character {

class FootstepPlayer final : public engine::Component {
    POUNCE_COMPONENT(FootstepPlayer)

  public:
    FootstepSurface defaultSurface;
    std::vector<FootstepSurface> customSurfaces;

    // The surface a mesh step with this name plays.
    FootstepSurface& SurfaceFor(const std::string& textureOrMaterialName);

    void StepOnTerrain(engine::Vec3 footPosition);
    void StepOnMesh(const std::string& textureOrMaterialName);
};

}  // namespace kits::character
