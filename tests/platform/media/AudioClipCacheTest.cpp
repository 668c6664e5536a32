// Clips by name from a folder: each decoded once; a file that does not decode, or a name with no
// file, is one error line naming it and an empty clip.
#include "platform/media/AudioClipCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Services.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

// Each test gets a cache over its own empty folder, with the log captured. The sink comes before
// the service set that points to it, and the folder before the cache that takes its path.
class AudioClipCacheTest : public testing::Test {
  protected:
    AudioClipCacheTest() : scopedServices(serviceSet) {}

    void Write(const std::string& file, const std::string& bytes) {
        testing_support::WriteFile(folder.Path() / file, bytes);
    }
    std::string PathOf(const std::string& file) const { return (folder.Path() / file).string(); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    testing_support::TempDir folder;
    media::AudioClipCache cache{folder.Path()};
};

TEST_F(AudioClipCacheTest, DecodesEachClipOnce) {
    // 12000 * 2 * 3 / 4 is 18000 samples, which over two channels are 9000 per channel, or 0.75 s
    // at 12000 Hz.
    Write("meow.wav", media::EncodeWav({12000, 2, std::vector<int16_t>(12000 * 2 * 3 / 4, 7)}));
    const auto clip = cache.Get("meow");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "meow");
    EXPECT_DOUBLE_EQ(clip->length(), 0.75);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 12000);

    // The file is not read again: the cache answers with the same clip.
    Write("meow.wav", "gone bad");
    EXPECT_EQ(cache.Get("meow"), clip);
    EXPECT_TRUE(logSink.Lines().empty());
}

TEST_F(AudioClipCacheTest, WhatDoesNotDecodeIsAnErrorLineAndAnEmptyClip) {
    const std::string wav = media::EncodeWav({8000, 1, std::vector<int16_t>(800, 1)});
    // 800 mono samples of 16 bits are 1600 bytes of data. Behind a 44-byte header the file has
    // 1644 bytes, so half of it is 822 and 778 bytes of data are left, while the chunk still
    // announces 1600.
    Write("truncated.wav", wav.substr(0, wav.size() / 2));
    // The text opens with the marker of an Ogg page, but no Vorbis stream follows it.
    Write("garbage.ogg", "OggS and then nothing a decoder would take for Vorbis");
    struct Case {
        const char* name;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"truncated", "audio: " + PathOf("truncated.wav") +
                          " is truncated: its 'data' chunk says 1600 bytes, " +
                          std::to_string(wav.size() / 2 - 44) + " are left"},
        {"garbage", "audio: " + PathOf("garbage.ogg") + " is not a readable Ogg Vorbis file (error -132)"},
        {"missing", "audio: no sound 'missing' (.wav or .ogg) in " + folder.Path().string()},
        {"../escape", "audio: '../escape' is not the name of a sound in " + folder.Path().string()},
        {"", "audio: '' is not the name of a sound in " + folder.Path().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logSink.Clear();
        const auto clip = cache.Get(c.name);
        ASSERT_NE(clip, nullptr);
        // The empty clip keeps the name that was asked for, even one refused as a name, so its
        // user can still tell which sound is absent.
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->length(), 0.0);
        EXPECT_TRUE(clip->data().empty());
        EXPECT_EQ(logSink.Texts(services::LogLevel::Error), std::vector<std::string>{c.error});

        // Reported once: later uses get the same stand-in quietly.
        EXPECT_EQ(cache.Get(c.name), clip);
        // Counted after the second Get, so a repeated report would make it 2.
        EXPECT_EQ(logSink.Lines().size(), 1u);
    }
}

}  // namespace
