#pragma once
// A sound on an object. Its clip plays with Play (from the beginning, once or looping) and stops
// with Stop; one-shots (PlayOneShot) play over it, never loop, and stop with it. A source with
// playOnAwake starts its clip whenever it is enabled on an active object; disabling it or
// deactivating its object stops everything it plays. isPlaying and time follow the mixer's
// tracking, so they read the same headless as in a window.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioMixer.h"

namespace media {

class AudioSource : public engine::Component {
    POUNCE_COMPONENT(AudioSource)

  public:
    std::shared_ptr<const AudioClip> clip;  // authored by the sound's name
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1.0f;  // 0..1, under the listener's volume

    void Play();
    void Stop();
    // Holds the clip where it is (isPlaying stays true) until UnPause; one-shots go on.
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);

    // The clip or a one-shot is playing (a paused clip counts).
    bool isPlaying() const;
    // Seconds into the clip; 0 when it is not playing.
    double time() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    void ApplySettings(AudioMixer& mixer);
    void DropEndedOneShots(const AudioMixer& mixer);

    VoiceId voice_ = kNoVoice;
    std::vector<OneShot> oneShots_;
    // What the mixer was last told, so a change to the fields reaches what plays.
    bool playingLoop_ = false;
    float playingVolume_ = 1.0f;
};

}  // namespace media
