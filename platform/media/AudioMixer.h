#pragma once
// Where audio sources play their clips: the window's sound device or its headless twin. Either way
// one TrackingMixer decides what is playing and where each voice is, on the unscaled frame clock
// (Advance, once a frame), so a one-shot ends after its length and game logic hears the same
// thing headless as in a window; a device only outputs what the tracking says.
#include <cstdint>
#include <memory>

#include "platform/media/AudioClip.h"

namespace media {

// A clip playing on the mixer; 0 is none. An id is never reused, so a stale one reads as ended.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioMixer {
  public:
    virtual ~AudioMixer() = default;

    // Starts the clip from its beginning; kNoVoice for an empty clip, which plays nothing.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // A paused voice keeps playing (IsPlaying) but does not advance.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // True from Play until Stop or, when not looping, until the voice reaches its clip's end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 once the voice has ended.
    virtual double TimeOf(VoiceId voice) const = 0;
    // A frame of `seconds` of unscaled time passed; nothing advances while AudioListener::pause.
    virtual void Advance(double seconds) = 0;
};

}  // namespace media
