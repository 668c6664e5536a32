#include "platform/desktop/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/media/AudioListener.h"

namespace desktop {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        error = std::string("Mix_OpenAudio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer marks a paused channel with the tick count of the pause, so a pause in the very
    // first millisecond of SDL's clock (which starts on its first reading) would not hold.
    if (SDL_GetTicks64() == 0) SDL_Delay(1);
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    Mix_QuerySpec(&mixer->deviceFrequency_, &mixer->deviceFormat_, &mixer->deviceChannels_);
    Mix_AllocateChannels(kChannels);
    return mixer;
}

SdlAudioMixer::~SdlAudioMixer() {
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : converted_)
        Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

media::VoiceId SdlAudioMixer::Play(const std::shared_ptr<const media::AudioClip>& clip, bool loop,
                                   float volume) {
    const media::VoiceId voice = tracking_.Play(clip, loop, volume);
    if (voice == media::kNoVoice) return voice;
    // With every channel busy the voice is tracked but not heard, as a device drops voices.
    const auto free = std::find_if(channels_.begin(), channels_.end(),
                                   [](const Channel& c) { return c.voice == media::kNoVoice; });
    if (free != channels_.end()) Start(static_cast<int>(free - channels_.begin()), *tracking_.Find(voice));
    return voice;
}

void SdlAudioMixer::Stop(media::VoiceId voice) {
    tracking_.Stop(voice);
    Follow(ChannelOf(voice));
}

void SdlAudioMixer::SetPaused(media::VoiceId voice, bool paused) {
    tracking_.SetPaused(voice, paused);
    Follow(ChannelOf(voice));
}

void SdlAudioMixer::SetLoop(media::VoiceId voice, bool loop) {
    tracking_.SetLoop(voice, loop);
}

void SdlAudioMixer::SetVolume(media::VoiceId voice, float volume) {
    tracking_.SetVolume(voice, volume);
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioMixer::IsPlaying(media::VoiceId voice) const {
    return tracking_.IsPlaying(voice);
}

double SdlAudioMixer::TimeOf(media::VoiceId voice) const {
    return tracking_.TimeOf(voice);
}

void SdlAudioMixer::Advance(double seconds) {
    tracking_.Advance(seconds);
    if (media::AudioListener::volume != masterVolume_) {
        masterVolume_ = media::AudioListener::volume;
        Mix_MasterVolume(MixVolume(masterVolume_));
    }
    for (int channel = 0; channel < kChannels; ++channel)
        Follow(channel);
}

Mix_Chunk* SdlAudioMixer::ChunkOf(const std::shared_ptr<const media::AudioClip>& clip) {
    if (auto found = converted_.find(clip.get()); found != converted_.end()) return found->second.chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0)
        return nullptr;
    Converted converted{clip, {}, nullptr};
    const size_t bytes = clip->data().size() * sizeof(int16_t);
    converted.pcm.resize(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(converted.pcm.data(), clip->data().data(), bytes);
    cvt.buf = converted.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    converted.pcm.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : bytes);
    converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
    if (converted.chunk == nullptr) return nullptr;
    return converted_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

int SdlAudioMixer::ChannelOf(media::VoiceId voice) const {
    if (voice == media::kNoVoice) return -1;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channels_[channel].voice == voice) return channel;
    }
    return -1;
}

void SdlAudioMixer::Start(int channel, const media::TrackingMixer::Voice& voice) {
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    if (chunk == nullptr || Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) return;
    Mix_Volume(channel, MixVolume(voice.volume));
    channels_[channel] = {voice.id, false};
    Follow(channel);
}

// Brings a channel in line with the tracking of its voice.
void SdlAudioMixer::Follow(int channel) {
    if (channel < 0) return;
    Channel& c = channels_[channel];
    if (c.voice == media::kNoVoice) return;
    const media::TrackingMixer::Voice* voice = tracking_.Find(c.voice);
    if (voice == nullptr) {
        Mix_HaltChannel(channel);
        c = {};
        return;
    }
    const bool paused = media::AudioListener::pause || voice->paused;
    if (paused != c.paused) {
        paused ? Mix_Pause(channel) : Mix_Resume(channel);
        c.paused = paused;
    }
    if (Mix_Playing(channel) != 0) return;
    // The device can finish a clip a moment before the frame clock does; a voice that was made
    // to loop after it started outlives its one play there and starts again.
    c = {};
    if (voice->loop) Start(channel, *voice);
}

}  // namespace desktop
