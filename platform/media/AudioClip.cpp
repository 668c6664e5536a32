/*
 * Derives a clip's frame count and length once, at construction, from its samples.
 */
#include "platform/media/AudioClip.h"

namespace media {

// frames_ reads the moved-in data_, and length_ reads frames_, so the members' declaration order
// matters.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      data_(std::move(samples)),
      frames_(channels_ > 0 ? static_cast<int64_t>(data_.size()) / channels_ : 0),
      length_(frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0) {}

std::shared_ptr<const AudioClip> AudioClip::Empty(std::string name) {
    return std::make_shared<const AudioClip>(std::move(name), 0, 0, std::vector<int16_t>{});
}

}  // namespace media
