#pragma once
// Decoding of sound files into 16-bit samples: WAV (PCM, 8 or 16 bits) and Ogg Vorbis (libvorbisfile),
// told apart by their signatures. Mono or stereo, at any rate in the limits. A truncated, corrupt or
// hostile file is an error outcome, never a crash; sizes are checked against the file and the
// decoded size against the limits before and while samples are taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace media {

struct AudioLimits {
    int minFrequency = 8000;
    int maxFrequency = 96000;
    int64_t maxSamples = 16 * 1024 * 1024;  // 32 MB of decoded samples, both channels counted
};

struct DecodedAudio {
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved when stereo
};

// The sound, or the reason it could not be decoded.
std::variant<DecodedAudio, std::string> DecodeAudio(std::string_view bytes, const AudioLimits& limits = {});

// A PCM WAV file of the samples, 16 bits or (keeping each sample's high byte) 8, for generated
// sounds, fuzz seeds and test fixtures.
std::string EncodeWav(const DecodedAudio& audio, int bits = 16);

}  // namespace media
