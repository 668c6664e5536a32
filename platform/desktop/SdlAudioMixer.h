#pragma once
// The window's sound device (SDL2_mixer): it outputs what its TrackingMixer says is playing. The
// tracking alone decides whether a voice plays and where it is, as headless; each frame the
// device's channels follow it (ended voices halted, pauses and the listener's volume applied), so
// game logic cannot tell the device from its absence.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/TrackingMixer.h"

struct Mix_Chunk;

namespace desktop {

class SdlAudioMixer final : public media::AudioMixer {
  public:
    // The mixer on the default device (SDL_AUDIODRIVER picks it), or nothing with `error` saying
    // why there is none.
    static std::unique_ptr<SdlAudioMixer> Open(std::string& error);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    media::VoiceId Play(const std::shared_ptr<const media::AudioClip>& clip, bool loop,
                        float volume) override;
    void Stop(media::VoiceId voice) override;
    void SetPaused(media::VoiceId voice, bool paused) override;
    void SetLoop(media::VoiceId voice, bool loop) override;
    void SetVolume(media::VoiceId voice, float volume) override;
    bool IsPlaying(media::VoiceId voice) const override;
    double TimeOf(media::VoiceId voice) const override;
    void Advance(double seconds) override;

  private:
    static constexpr int kChannels = 32;

    // A clip in the device's format; the chunk points into `pcm`.
    struct Converted {
        std::shared_ptr<const media::AudioClip> clip;
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    struct Channel {
        media::VoiceId voice = media::kNoVoice;
        bool paused = false;
    };

    SdlAudioMixer() = default;
    Mix_Chunk* ChunkOf(const std::shared_ptr<const media::AudioClip>& clip);
    int ChannelOf(media::VoiceId voice) const;
    void Start(int channel, const media::TrackingMixer::Voice& voice);
    void Follow(int channel);

    media::TrackingMixer tracking_;
    std::map<const media::AudioClip*, Converted> converted_;
    std::array<Channel, kChannels> channels_{};
    int deviceFrequency_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    float masterVolume_ = -1.0f;
};

}  // namespace desktop
