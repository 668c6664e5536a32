/*
 * Gives the character package's footstep surface a shuffled clip order and lets the engine fill it
 * from a record. The constructor installs the order, PlayRandomClip makes sure one is present
 * before the base class plays, and the FieldTraits specialisation maps record names to inherited
 * members.
 */
#include "game/play/AudioSurface.h"

#include <memory>

#include "game/play/FisherYatesRandom.h"
#include "platform/engine/GameObject.h"
#include "platform/media/AudioSet.h"

namespace game {

AudioSurface::AudioSurface() {
    order = std::make_shared<FisherYatesRandom>();
}

void AudioSurface::PlayRandomClip() {
    // A new order has no memory of the last clip, so that clip may come up again at once.
    if (!order) order = std::make_shared<FisherYatesRandom>();
    FootstepSurface::PlayRandomClip();
}

}  // namespace game

namespace {

// A member of the surface the game's record reads under its own name.
template <class V>
engine::RecordMember<game::AudioSurface> Member(std::string_view name,
                                                V kits::character::FootstepSurface::*member) {
    // The member pointer is captured by value because the lambda outlives this call.
    return {name, [member](const engine::FieldSource& s, game::AudioSurface& surface) {
                return engine::FieldTraits<V>::Read(s, surface.*member);
            }};
}

}  // namespace

std::optional<std::string> engine::FieldTraits<game::AudioSurface>::Read(const FieldSource& s,
                                                                         game::AudioSurface& out) {
    using S = kits::character::FootstepSurface;
    return ReadRecord<game::AudioSurface>(s, out,
                                          {::Member("name", &S::name), ::Member("source", &S::source),
                                           ::Member("TextureOrMaterialNames", &S::textureOrMaterialNames),
                                           ::Member("audioClips", &S::audioClips)});
}
