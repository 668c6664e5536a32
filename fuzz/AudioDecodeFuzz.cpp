// Sound files (WAV and Ogg Vorbis) through the decoder, under limits small enough that the fuzzer
// reaches them, and into the clip the cache would make of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz/FuzzFixture.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioDecoder.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const media::AudioLimits limits{.maxSamples = 1 << 20};
    auto decoded = media::DecodeAudio(fuzz::AsText(data, size), limits);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        Require(!reason->empty());
        return 0;
    }
    auto& audio = std::get<media::DecodedAudio>(decoded);
    Require(audio.channels == 1 || audio.channels == 2);
    Require(audio.frequency >= limits.minFrequency && audio.frequency <= limits.maxFrequency);
    Require(static_cast<int64_t>(audio.samples.size()) <= limits.maxSamples);
    Require(audio.samples.size() % static_cast<size_t>(audio.channels) == 0);
    const size_t samples = audio.samples.size();
    const media::AudioClip clip("fuzzed", audio.frequency, audio.channels, std::move(audio.samples));
    Require(clip.samples() * clip.channels() == static_cast<int64_t>(samples));
    Require(clip.length() >= 0.0 && clip.length() * clip.frequency() <= static_cast<double>(samples) + 1e-6);
    return 0;
}
