#pragma once
// Clips of a known length for the audio tests: silence at a low rate, so a second costs little.
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioClip.h"

namespace media_testing {

inline std::shared_ptr<const media::AudioClip> ClipOf(const std::string& name, double seconds) {
    constexpr int kRate = 8000;
    return std::make_shared<const media::AudioClip>(
        name, kRate, 1, std::vector<int16_t>(static_cast<size_t>(seconds * kRate)));
}

}  // namespace media_testing
