// The window's sound device on SDL's dummy driver (as in CI): what plays is decided by the frame
// clock's tracking alone, exactly as headless, whatever the device has output meanwhile.
#include "platform/desktop/SdlAudioMixer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/AudioListener.h"

namespace {

std::shared_ptr<const media::AudioClip> ClipOf(double seconds, int rate, int channels) {
    return std::make_shared<const media::AudioClip>(
        "tone", rate, channels, std::vector<int16_t>(static_cast<size_t>(seconds * rate * channels), 1000));
}

class SdlAudioMixerTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        mixer_ = desktop::SdlAudioMixer::Open(error);
        ASSERT_NE(mixer_, nullptr) << error;
    }
    void TearDown() override {
        media::AudioListener::pause = false;
        media::AudioListener::volume = 1.0f;
    }

    std::unique_ptr<desktop::SdlAudioMixer> mixer_;
};

TEST_F(SdlAudioMixerTest, PlayingFollowsTheFrameClockNotTheDevice) {
    // Mono at 22050 Hz and stereo at the device's rate: both are converted for the device.
    for (const auto& clip : {ClipOf(0.2, 22050, 1), ClipOf(0.2, 44100, 2)}) {
        const media::VoiceId voice = mixer_->Play(clip, false, 1.0f);
        ASSERT_NE(voice, media::kNoVoice);
        // Far past the clip's length on the wall clock, but no frame has passed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        mixer_->Advance(0.0);
        EXPECT_TRUE(mixer_->IsPlaying(voice));
        mixer_->Advance(0.1);
        EXPECT_TRUE(mixer_->IsPlaying(voice));
        EXPECT_NEAR(mixer_->TimeOf(voice), 0.1, 1e-9);
        mixer_->Advance(0.1);
        EXPECT_FALSE(mixer_->IsPlaying(voice));
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

// The device's channel follows: paused with the listener or the voice, halted when it stops.
TEST_F(SdlAudioMixerTest, LoopsPausesAndStopsAsTracked) {
    const media::VoiceId voice = mixer_->Play(ClipOf(0.2, 22050, 1), true, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer_->Advance(0.5);
    EXPECT_TRUE(mixer_->IsPlaying(voice));
    EXPECT_NEAR(mixer_->TimeOf(voice), 0.1, 1e-9);

    media::AudioListener::pause = true;
    mixer_->Advance(1.0);
    EXPECT_NEAR(mixer_->TimeOf(voice), 0.1, 1e-9);
    EXPECT_EQ(Mix_Paused(-1), 1);
    media::AudioListener::pause = false;
    mixer_->Advance(0.0);
    EXPECT_EQ(Mix_Paused(-1), 0);

    mixer_->SetPaused(voice, true);
    mixer_->Advance(1.0);
    EXPECT_TRUE(mixer_->IsPlaying(voice));
    EXPECT_NEAR(mixer_->TimeOf(voice), 0.1, 1e-9);
    EXPECT_EQ(Mix_Paused(-1), 1);

    mixer_->Stop(voice);
    EXPECT_FALSE(mixer_->IsPlaying(voice));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(mixer_->Play(media::AudioClip::Empty("broken"), false, 1.0f), media::kNoVoice);
}

// The voice's volume is its channel's; the listener's is the device's master volume.
TEST_F(SdlAudioMixerTest, VolumesReachTheDevice) {
    const media::VoiceId voice = mixer_->Play(ClipOf(1.0, 22050, 1), false, 0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    mixer_->SetVolume(voice, 0.25f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);

    media::AudioListener::volume = 0.5f;
    mixer_->Advance(0.0);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
    media::AudioListener::volume = 0.0f;
    mixer_->Advance(0.0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

// More voices than the device has channels are still tracked, and all end on time.
TEST_F(SdlAudioMixerTest, VoicesBeyondTheChannelsAreTracked) {
    std::vector<media::VoiceId> voices;
    for (int i = 0; i < 40; ++i)
        voices.push_back(mixer_->Play(ClipOf(0.1, 22050, 1), false, 1.0f));
    for (const media::VoiceId voice : voices)
        EXPECT_TRUE(mixer_->IsPlaying(voice));
    mixer_->Advance(0.1);
    for (const media::VoiceId voice : voices)
        EXPECT_FALSE(mixer_->IsPlaying(voice));
    // The channels are free again.
    EXPECT_TRUE(mixer_->IsPlaying(mixer_->Play(ClipOf(0.1, 22050, 1), false, 1.0f)));
}

}  // namespace
