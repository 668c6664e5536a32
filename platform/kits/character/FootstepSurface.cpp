/*
 * Matches ground names exactly and plays a surface's clips, with PlayRandomClip taking an index
 * from NextIndex and remembering it for the next draw.
 */
#include "platform/kits/character/FootstepSurface.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/media/AudioSet.h"

namespace kits::character {

bool FootstepSurface::Contains(const std::string& textureOrMaterialName) const {
    return std::find(textureOrMaterialNames.begin(), textureOrMaterialNames.end(), textureOrMaterialName) !=
           textureOrMaterialNames.end();
}

int FootstepSurface::NextIndex() {
    const int count = static_cast<int>(audioClips.size());
    if (order) return order->Next(count);
    // A single clip has to leave here, since the modulo below would divide by zero.
    if (count < 2) return 0;
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // One of the others: the last clip is left out of the draw.
    int index = static_cast<int>(random_ % static_cast<uint32_t>(count - 1));
    // Shifts the draw past the last clip: with three clips and 1 played last, the draw gives 0 or
    // 1, and 1 becomes 2.
    if (lastIndex_ >= 0 && index >= lastIndex_) ++index;
    return index;
}

void FootstepSurface::PlayRandomClip() {
    if (audioClips.empty()) return;
    const int index = NextIndex();
    lastIndex_ = index;
    media::AudioSource* player = source.Get();
    if (player == nullptr || player->isPlaying()) return;
    player->clip = audioClips[static_cast<std::size_t>(index)];
    player->loop = false;
    player->Play();
}

}  // namespace kits::character

// The clip order is not among the members read, so it is set from code and not from data.
std::optional<std::string> engine::FieldTraits<kits::character::FootstepSurface>::Read(
    const FieldSource& s, kits::character::FootstepSurface& out) {
    using S = kits::character::FootstepSurface;
    return ReadRecord(
        s, out,
        {Member("name", &S::name), Member("source", &S::source),
         Member("textureOrMaterialNames", &S::textureOrMaterialNames), Member("audioClips", &S::audioClips)});
}
