/*
 * Looks up sounds by name and loads each from disk on first request. Get answers from the map when
 * it can; otherwise Load finds the file, has DecodeAudio turn its bytes into samples and wraps
 * them in a clip. Failures are logged in Load and come back as an empty clip.
 */
#include "platform/media/AudioClipCache.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <variant>

#include "platform/services/PlainName.h"
#include "platform/services/Services.h"

namespace media {
namespace {

constexpr const char* kExtensions[] = {".wav", ".ogg"};

}  // namespace

AudioClipCache::AudioClipCache(std::filesystem::path folder, AudioLimits limits)
    : folder_(std::move(folder)), limits_(limits) {}

std::shared_ptr<const AudioClip> AudioClipCache::Get(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    std::string key(name);
    auto clip = Load(key);
    // Empty clips are stored too, so a bad name is logged once and its file is not tried again by
    // this cache.
    clips_.emplace(std::move(key), clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClipCache::Load(const std::string& name) const {
    if (!services::IsPlainName(name)) {
        services::LogError("audio: '" + name + "' is not the name of a sound in " + folder_.string());
        return AudioClip::Empty(name);
    }
    // The first extension with a file decides: a .wav that fails to decode gives an empty clip
    // even if an .ogg lies beside it.
    for (const char* extension : kExtensions) {
        const std::filesystem::path path = folder_ / (name + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        // The file's size is checked before it is read: a huge one is refused, not loaded.
        const auto size = std::filesystem::file_size(path, error);
        // Two bytes per sample plus 1 MiB for headers and other chunks: the default limit of 16 Mi
        // samples allows a file of 33 MiB.
        if (error || size > static_cast<uintmax_t>(limits_.maxSamples) * 2 + 1024 * 1024) {
            services::LogError("audio: " + path.string() + " is too large or unreadable");
            return AudioClip::Empty(name);
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto decoded = DecodeAudio(bytes.str(), limits_);
        if (auto* reason = std::get_if<std::string>(&decoded)) {
            services::LogError("audio: " + path.string() + " " + *reason);
            return AudioClip::Empty(name);
        }
        auto& audio = std::get<DecodedAudio>(decoded);
        return std::make_shared<const AudioClip>(name, audio.frequency, audio.channels,
                                                 std::move(audio.samples));
    }
    services::LogError("audio: no sound '" + name + "' (.wav or .ogg) in " + folder_.string());
    return AudioClip::Empty(name);
}

}  // namespace media
