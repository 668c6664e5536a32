#pragma once
// One kind of ground for footsteps: the texture or material names that belong to it, its clips and
// the source they play on. A step picks a clip at random, never the one it played last.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FieldValue.h"
#include "platform/engine/Object.h"
#include "platform/kits/character/ClipOrder.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace kits::character {

class FootstepSurface {
  public:
    std::string name;
    engine::Ref<media::AudioSource> source;
    std::vector<std::string> textureOrMaterialNames;
    std::vector<std::shared_ptr<const media::AudioClip>> audioClips;
    // Draws the clips in its own order instead; copies of the surface share it.
    std::shared_ptr<ClipOrder> order;

    bool Contains(const std::string& textureOrMaterialName) const;
    // Plays the next clip once, unless the source is still playing the last step; the index is
    // drawn either way, so a fast run skips clips rather than queueing them.
    void PlayRandomClip();

  private:
    int NextIndex();

    uint32_t random_ = 0x9E3779B9u;  // xorshift state: the same steps give the same clips in every run
    int lastIndex_ = -1;
};

}  // namespace kits::character

template <>
struct engine::FieldTraits<kits::character::FootstepSurface> {
    static constexpr std::string_view kKind = "object {name, source, textureOrMaterialNames, audioClips}";
    static std::optional<std::string> Read(const FieldSource& s, kits::character::FootstepSurface& out);
};
