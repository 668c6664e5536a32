/*
 * Plays a component's clip and one-shots as voices on the shared mixer. The source keeps only
 * voice ids and the settings it last sent; the mixer knows what still plays. Update compares the
 * public fields with those settings and sends changes on, so setting `volume` or `loop` takes
 * effect at the next Update.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>

#include "platform/media/AudioSet.h"

namespace media {

const engine::ComponentType& AudioSource::StaticType() {
    static const auto type = engine::TypeBuilder<AudioSource>("AudioSource")
                                 .Field("clip", &AudioSource::clip)
                                 .Field("loop", &AudioSource::loop)
                                 .Field("playOnAwake", &AudioSource::playOnAwake)
                                 .Field("volume", &AudioSource::volume)
                                 .Operation("Play", &AudioSource::Play)
                                 .Operation("Stop", &AudioSource::Stop)
                                 .Operation("Pause", &AudioSource::Pause)
                                 .Operation("UnPause", &AudioSource::UnPause)
                                 .Build();
    return type;
}

void AudioSource::Play() {
    AudioMixer& mixer = Mixer();
    // Only the clip's previous voice is replaced; one-shots play on.
    mixer.Stop(voice_);
    playingLoop_ = loop;
    playingVolume_ = volume;
    voice_ = mixer.Play(clip, loop, volume);
}

void AudioSource::Stop() {
    // Returning before Mixer() means a source that has played nothing needs no mixer wired when it
    // is disabled or destroyed. It also makes a second Stop do nothing.
    if (voice_ == kNoVoice && oneShots_.empty()) return;
    AudioMixer& mixer = Mixer();
    mixer.Stop(voice_);
    voice_ = kNoVoice;
    for (const OneShot& shot : oneShots_)
        mixer.Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (voice_ != kNoVoice) Mixer().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_ != kNoVoice) Mixer().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    AudioMixer& mixer = Mixer();
    // Ended one-shots are cleared out here, so the list does not grow with every shot played.
    DropEndedOneShots(mixer);
    const VoiceId shot = mixer.Play(oneShot, false, volume * volumeScale);
    // The scale is kept so that a later volume change can be worked out afresh: a shot scaled 0.5
    // goes from 0.4 to 0.5 when volume goes from 0.8 to 1.
    if (shot != kNoVoice) oneShots_.push_back({shot, volumeScale});
}

bool AudioSource::isPlaying() const {
    if (voice_ == kNoVoice && oneShots_.empty()) return false;
    const AudioMixer& mixer = Mixer();
    return mixer.IsPlaying(voice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&mixer](const OneShot& shot) { return mixer.IsPlaying(shot.voice); });
}

double AudioSource::time() const {
    return voice_ != kNoVoice ? Mixer().TimeOf(voice_) : 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (voice_ == kNoVoice && oneShots_.empty()) return;
    // voice_ keeps its id after the clip has ended, so the settings may go to an ended voice.
    if (loop != playingLoop_ || volume != playingVolume_) ApplySettings(Mixer());
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::ApplySettings(AudioMixer& mixer) {
    mixer.SetLoop(voice_, loop);
    mixer.SetVolume(voice_, volume);
    for (const OneShot& shot : oneShots_)
        mixer.SetVolume(shot.voice, volume * shot.volumeScale);
    playingLoop_ = loop;
    playingVolume_ = volume;
}

void AudioSource::DropEndedOneShots(const AudioMixer& mixer) {
    std::erase_if(oneShots_, [&mixer](const OneShot& shot) { return !mixer.IsPlaying(shot.voice); });
}

}  // namespace media
