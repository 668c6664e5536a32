#pragma once
// The sound of the running app, wired by the composition root (or a test) like the services: the
// mixer the front end plays on and the cache clips are loaded through. A clip field of a component
// is authored by the sound's name and loaded through the installed cache.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/FieldValue.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioClipCache.h"
#include "platform/media/AudioMixer.h"
#include "platform/services/ScopedRegistry.h"

namespace media {

struct AudioSet {
    static constexpr const char* kRegistry = "audio";
    AudioMixer* mixer = nullptr;
    AudioClipCache* clips = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedAudio = services::ScopedRegistry<AudioSet>;

// Each requires that its entry was wired.
AudioMixer& Mixer();
AudioClipCache& Clips();

}  // namespace media

namespace engine {

// A sound by name ("pickup_coin"); null leaves the field empty. A sound that does not load is a
// problem of the scene too, so --check-content counts it; the field keeps the empty stand-in.
template <>
struct FieldTraits<std::shared_ptr<const media::AudioClip>> {
    static constexpr std::string_view kKind = "sound name";
    static std::optional<std::string> Read(const FieldSource& s,
                                           std::shared_ptr<const media::AudioClip>& out) {
        if (s.value.IsNull()) {
            out = nullptr;
            return std::nullopt;
        }
        const auto name = s.value.AsString();
        if (!name) return "expected the name of a sound";
        out = media::Clips().Get(*name);
        if (out->length() == 0.0) return "the sound '" + *name + "' does not load";
        return std::nullopt;
    }
};

}  // namespace engine
