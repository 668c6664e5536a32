/*
 * Plays clips on a fixed set of SDL_mixer channels while `tracking_` keeps the state of each
 * voice. Open loads the library, starts SDL audio and opens the device; Play then registers a
 * voice, and Start converts its clip and puts it on a free channel. Each Advance moves the
 * tracking on first and then has Follow reconcile every channel with it. `channels_` links the two
 * sides by voice id, and a voice without a channel is tracked all the same. Calls through Mix()
 * need a Mixer() that succeeded, which Open ensures before it constructs an object.
 */
#include "platform/desktop/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/media/AudioListener.h"

namespace desktop {
namespace {

constexpr int kFrequency = 44100;
// At 44100 Hz a buffer of 1024 frames lasts about 23 ms.
constexpr int kChunkFrames = 1024;

// Clamps, then rounds to the nearest of SDL_mixer's steps, 0 to 128: 0.7 gives 89.6 + 0.5, cut to
// 90, and anything above 1 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// SDL_mixer is opened when a window asks for sound, not linked: linked, it would load its codecs'
// and synthesisers' libraries (about a hundred) into every run before main, headless ones too,
// where they are a third of the time to the first frame.
struct MixerApi {
    // decltype takes each signature from the header without referring to the function itself, so
    // the program needs no symbol of the library at link time.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
};

// F is deduced from the field, so the cast follows the header's signature. False means the symbol
// was not found.
template <class F>
bool Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Opened once, kept for the process: its audio thread may outlive a mixer by a moment.
const MixerApi* Mixer(std::string& error) {
    // The lambda runs on the first call only, and a failure is kept like a success: later calls do
    // not try again and, as `error` is no longer filled in here, get the general message below.
    static const MixerApi* api = [&error]() -> const MixerApi* {
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails the open
        // instead of a later call.
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            error = std::string("SDL_mixer: ") + (reason != nullptr ? reason : "cannot be opened");
            return nullptr;
        }
        static MixerApi loaded;
        const bool bound =
            Bind(library, "Mix_OpenAudio", loaded.OpenAudio) &&
            Bind(library, "Mix_CloseAudio", loaded.CloseAudio) &&
            Bind(library, "Mix_QuerySpec", loaded.QuerySpec) &&
            Bind(library, "Mix_AllocateChannels", loaded.AllocateChannels) &&
            Bind(library, "Mix_QuickLoad_RAW", loaded.QuickLoad_RAW) &&
            Bind(library, "Mix_FreeChunk", loaded.FreeChunk) &&
            Bind(library, "Mix_PlayChannel", loaded.PlayChannel) &&
            Bind(library, "Mix_HaltChannel", loaded.HaltChannel) &&
            Bind(library, "Mix_Pause", loaded.Pause) && Bind(library, "Mix_Resume", loaded.Resume) &&
            Bind(library, "Mix_Playing", loaded.Playing) && Bind(library, "Mix_Volume", loaded.Volume) &&
            Bind(library, "Mix_MasterVolume", loaded.MasterVolume);
        if (!bound) {
            error = "SDL_mixer: a function is missing from the library";
            return nullptr;
        }
        return &loaded;
    }();
    if (api == nullptr && error.empty()) error = "SDL_mixer: cannot be opened";
    return api;
}

// Dereferences without a check, so it may be called only once Mixer() has returned a table.
const MixerApi& Mix() {
    std::string unused;
    return *Mixer(unused);
}

}  // namespace

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open(std::string& error) {
    if (Mixer(error) == nullptr) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix().OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        error = std::string("Mix_OpenAudio: ") + SDL_GetError();
        // Undoes the init above, as no mixer exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer marks a paused channel with the tick count of the pause, so a pause in the very
    // first millisecond of SDL's clock (which starts on its first reading) would not hold.
    if (SDL_GetTicks64() == 0) SDL_Delay(1);
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    // The device may run at another rate or channel count than asked for; ChunkOf converts to what
    // is reported here.
    Mix().QuerySpec(&mixer->deviceFrequency_, &mixer->deviceFormat_, &mixer->deviceChannels_);
    Mix().AllocateChannels(kChannels);
    return mixer;
}

SdlAudioMixer::~SdlAudioMixer() {
    // Channels stop before their chunks are freed, and the chunks go before the device closes. The
    // samples belong to `converted_`, which outlives this body.
    Mix().HaltChannel(-1);
    for (auto& [clip, converted] : converted_)
        Mix().FreeChunk(converted.chunk);
    Mix().CloseAudio();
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
    // Following at once silences the channel without waiting for the next Advance. A voice with no
    // channel gives -1, which Follow ignores.
    Follow(ChannelOf(voice));
}

void SdlAudioMixer::SetPaused(media::VoiceId voice, bool paused) {
    tracking_.SetPaused(voice, paused);
    Follow(ChannelOf(voice));
}

void SdlAudioMixer::SetLoop(media::VoiceId voice, bool loop) {
    // The channel keeps the loop count it was started with. Follow makes up the difference: it
    // restarts a voice that now loops and halts an endless one when tracking drops it.
    tracking_.SetLoop(voice, loop);
}

void SdlAudioMixer::SetVolume(media::VoiceId voice, float volume) {
    tracking_.SetVolume(voice, volume);
    if (const int channel = ChannelOf(voice); channel >= 0) Mix().Volume(channel, MixVolume(volume));
}

bool SdlAudioMixer::IsPlaying(media::VoiceId voice) const {
    return tracking_.IsPlaying(voice);
}

double SdlAudioMixer::TimeOf(media::VoiceId voice) const {
    return tracking_.TimeOf(voice);
}

void SdlAudioMixer::Advance(double seconds) {
    tracking_.Advance(seconds);
    // `masterVolume_` starts at -1, outside the normal range, so the first Advance passes the
    // listener's volume on.
    if (media::AudioListener::volume != masterVolume_) {
        masterVolume_ = media::AudioListener::volume;
        Mix().MasterVolume(MixVolume(masterVolume_));
    }
    for (int channel = 0; channel < kChannels; ++channel)
        Follow(channel);
}

// Converts a clip on its first play and keeps the result until the mixer is destroyed. Null means
// it could not be converted.
Mix_Chunk* SdlAudioMixer::ChunkOf(const std::shared_ptr<const media::AudioClip>& clip) {
    if (auto found = converted_.find(clip.get()); found != converted_.end()) return found->second.chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0)
        return nullptr;
    // Holding the clip keeps its address, the map's key, from being reused by another clip.
    Converted converted{clip, {}, nullptr};
    const size_t bytes = clip->data().size() * sizeof(int16_t);
    // Conversion happens in place, so the buffer needs room for its largest stage: 2000 bytes of
    // 22050 Hz mono become about 8000 as 44100 Hz stereo.
    converted.pcm.resize(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(converted.pcm.data(), clip->data().data(), bytes);
    cvt.buf = converted.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // `len_cvt` is set by the conversion alone, so an unconverted clip keeps its own size. The
    // chunk is made after this resize because it points into the buffer.
    converted.pcm.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : bytes);
    converted.chunk = Mix().QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
    if (converted.chunk == nullptr) return nullptr;
    // Moving the vector into the map keeps its buffer, so the chunk's pointer stays valid.
    return converted_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

int SdlAudioMixer::ChannelOf(media::VoiceId voice) const {
    // Free channels hold kNoVoice too, so without this test it would match one of them.
    if (voice == media::kNoVoice) return -1;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channels_[channel].voice == voice) return channel;
    }
    return -1;
}

void SdlAudioMixer::Start(int channel, const media::TrackingMixer::Voice& voice) {
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    // A loop count of -1 repeats endlessly and 0 plays once. On failure the channel stays free and
    // the voice goes on unheard.
    if (chunk == nullptr || Mix().PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) return;
    // A channel keeps the volume of its previous voice, so it is set on every start.
    Mix().Volume(channel, MixVolume(voice.volume));
    channels_[channel] = {voice.id, false};
    // Applies a pause already in force, since the channel has just been recorded as running.
    Follow(channel);
}

// Brings a channel in line with the tracking of its voice.
void SdlAudioMixer::Follow(int channel) {
    if (channel < 0) return;
    Channel& c = channels_[channel];
    if (c.voice == media::kNoVoice) return;
    const media::TrackingMixer::Voice* voice = tracking_.Find(c.voice);
    if (voice == nullptr) {
        Mix().HaltChannel(channel);
        c = {};
        return;
    }
    // The listener's pause and the voice's own are combined, so lifting one does not resume a
    // voice the other still holds.
    const bool paused = media::AudioListener::pause || voice->paused;
    if (paused != c.paused) {
        paused ? Mix().Pause(channel) : Mix().Resume(channel);
        c.paused = paused;
    }
    // Mix_Playing counts paused channels as playing, so a paused voice does not pass for a
    // finished one.
    if (Mix().Playing(channel) != 0) return;
    // The device can finish a clip a moment before the frame clock does; a voice that was made
    // to loop after it started outlives its one play there and starts again.
    c = {};
    if (voice->loop) Start(channel, *voice);
}

}  // namespace desktop
