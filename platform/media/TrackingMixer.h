#pragma once
// The mixer that plays nothing but keeps what plays and for how long: the headless front end's
// mixer, and the state behind the window's sound device.
#include <vector>

#include "platform/media/AudioMixer.h"

namespace media {

class TrackingMixer final : public AudioMixer {
  public:
    struct Voice {
        VoiceId id = kNoVoice;
        std::shared_ptr<const AudioClip> clip;
        double time = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    TrackingMixer();

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    double TimeOf(VoiceId voice) const override;
    void Advance(double seconds) override;

    // What is playing, in the order it started.
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* Find(VoiceId voice) const;

  private:
    Voice* FindMutable(VoiceId voice);

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace media
