/*
 * Turns the two step messages into sound by choosing a surface and having it play one clip.
 */
#include "platform/kits/character/FootstepPlayer.h"

namespace kits::character {

const engine::ComponentType& FootstepPlayer::StaticType() {
    static const auto type = engine::TypeBuilder<FootstepPlayer>("FootstepPlayer")
                                 .Field("defaultSurface", &FootstepPlayer::defaultSurface)
                                 .Field("customSurfaces", &FootstepPlayer::customSurfaces)
                                 .Message("StepOnTerrain", &FootstepPlayer::StepOnTerrain)
                                 .Message("StepOnMesh", &FootstepPlayer::StepOnMesh)
                                 .Build();
    return type;
}

// Returns a reference because playing changes the surface's random state and last index, which a
// copy would lose. It holds only until customSurfaces is resized.
FootstepSurface& FootstepPlayer::SurfaceFor(const std::string& textureOrMaterialName) {
    for (FootstepSurface& surface : customSurfaces) {
        if (surface.Contains(textureOrMaterialName)) return surface;
    }
    return defaultSurface;
}

// The position comes with the message but has no bearing on the sound.
void FootstepPlayer::StepOnTerrain(engine::Vec3 /*footPosition*/) {
    defaultSurface.PlayRandomClip();
}

void FootstepPlayer::StepOnMesh(const std::string& textureOrMaterialName) {
    SurfaceFor(textureOrMaterialName).PlayRandomClip();
}

}  // namespace kits::character
