#pragma once
// A decoded sound: 16-bit samples, interleaved when stereo, at the rate of its file. An empty clip
// (no samples, length 0) stands in for a file that could not be read; playing it does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {

class AudioClip {
  public:
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
    static std::shared_ptr<const AudioClip> Empty(std::string name);

    const std::string& name() const { return name_; }
    double length() const { return length_; }     // seconds
    int frequency() const { return frequency_; }  // sample frames per second
    int channels() const { return channels_; }    // 1 or 2; 0 for an empty clip
    int64_t samples() const { return frames_; }   // sample frames per channel
    const std::vector<int16_t>& data() const { return data_; }

  private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<int16_t> data_;
    int64_t frames_;
    double length_;
};

}  // namespace media
