#pragma once
// The game's kind of footstep ground: the character package's surface, authored with the game's
// member names, whose clips play in a non-repeating shuffled order (FisherYatesRandom), pass after
// pass. The footstep player holds it as one of its surfaces.
#include <optional>
#include <string>

#include "platform/engine/FieldValue.h"
#include "platform/kits/character/FootstepSurface.h"

namespace game {

class AudioSurface : public kits::character::FootstepSurface {
  public:
    AudioSurface();

    // Draws the next clip of the shuffled order, made anew if it was taken away, and plays it
    // once unless the source still sounds the last step.
    void PlayRandomClip();
};

}  // namespace game

template <>
struct engine::FieldTraits<game::AudioSurface> {
    static constexpr std::string_view kKind = "object {name, source, TextureOrMaterialNames, audioClips}";
    static std::optional<std::string> Read(const FieldSource& s, game::AudioSurface& out);
};
