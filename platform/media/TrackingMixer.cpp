#include "platform/media/TrackingMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/media/AudioListener.h"

namespace media {

namespace {
// Enough for a busy scene, so steady play never grows the list.
constexpr size_t kTypicalVoices = 64;
}  // namespace

TrackingMixer::TrackingMixer() {
    voices_.reserve(kTypicalVoices);
}

VoiceId TrackingMixer::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    if (!clip || clip->length() <= 0.0) return kNoVoice;
    const VoiceId id = nextId_++;
    voices_.push_back({id, clip, 0.0, volume, loop, false});
    return id;
}

void TrackingMixer::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void TrackingMixer::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = FindMutable(voice)) v->paused = paused;
}

void TrackingMixer::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = FindMutable(voice)) v->loop = loop;
}

void TrackingMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = FindMutable(voice)) v->volume = volume;
}

bool TrackingMixer::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

double TrackingMixer::TimeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->time : 0.0;
}

void TrackingMixer::Advance(double seconds) {
    if (AudioListener::pause) return;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.time += seconds;
        if (v.loop) v.time = std::fmod(v.time, v.clip->length());
    }
    // Frame lengths like 1/60 do not sum exactly; within a microsecond of its end a clip has ended,
    // so it ends on the frame that reaches its length rather than one frame late.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.time >= v.clip->length() - 1e-6; });
}

const TrackingMixer::Voice* TrackingMixer::Find(VoiceId voice) const {
    if (voice == kNoVoice) return nullptr;
    const auto found =
        std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return found != voices_.end() ? &*found : nullptr;
}

TrackingMixer::Voice* TrackingMixer::FindMutable(VoiceId voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

}  // namespace media
