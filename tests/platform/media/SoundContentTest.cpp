// The game's committed sounds (content/sounds/, made by tools/make_sounds.sh): every one decodes
// through the cache the game uses, is as long as it should be, and is neither silent nor clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/media/AudioClipCache.h"
#include "platform/services/Services.h"

namespace {

// Both bounds are allowed values.
struct Expected {
    double minSeconds;
    double maxSeconds;
};

// Each sound with the length range it must have.
const std::map<std::string, Expected>& Sounds() {
    // Built at the first call and kept for the whole run, so the reference handed out stays valid
    // for both tests.
    static const std::map<std::string, Expected> sounds = {
        {"footstep_grass", {0.1, 0.4}}, {"footstep_dirt", {0.1, 0.4}},  {"footstep_wood", {0.1, 0.4}},
        {"footstep_stone", {0.1, 0.4}}, {"walk_loop", {0.8, 1.5}},      {"run_loop", {0.4, 1.0}},
        {"gunshot_pistol", {0.3, 1.0}}, {"gunshot_rifle", {0.5, 1.5}},  {"hit_flesh", {0.1, 0.5}},
        {"hit_ground", {0.1, 0.5}},     {"pickup_coin", {0.2, 0.6}},    {"pickup_health", {0.3, 1.0}},
        {"death_animal", {0.8, 2.5}},   {"button_click", {0.03, 0.15}}, {"parachute_open", {0.6, 2.0}},
        {"parachute_wind", {1.0, 4.0}}, {"music_menu", {10.0, 40.0}},
    };
    return sounds;
}

// The sink catches what loading the sounds logs, so that a test can demand that nothing was said.
// It must be declared before the set that points to it.
class SoundContentTest : public testing::Test {
  protected:
    SoundContentTest() : scopedServices(serviceSet) {}

    const std::filesystem::path folder = std::filesystem::path(POUNCE_CONTENT_DIR) / "sounds";
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
};

TEST_F(SoundContentTest, EverySoundDecodesWithItsLengthAndLevel) {
    media::AudioClipCache cache(folder);
    for (const auto& [name, expected] : Sounds()) {
        SCOPED_TRACE(name);
        // Each minimum in the table is above 0, so a clip without samples fails on its length.
        const auto clip = cache.Get(name);
        EXPECT_GE(clip->length(), expected.minSeconds);
        EXPECT_LE(clip->length(), expected.maxSeconds);
        int peak = 0;
        // Widened to int before taking the absolute value, as -32768 has no positive counterpart
        // in 16 bits. It counts as 32768 and so fails the clipping check, like 32767.
        for (const int16_t sample : clip->data())
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        // 16383, half of full scale, must be reached by at least one sample.
        EXPECT_GE(peak, 32767 / 2) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
    }
    EXPECT_TRUE(logSink.Lines().empty());
}

TEST_F(SoundContentTest, EveryFileIsAKnownSound) {
    std::set<std::string> files;
    // Names are compared without their extension and in both directions: a file missing from the
    // table fails, and so does a table entry without a file. Anything else lying directly in the
    // folder counts as a sound too.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().stem().string());
    std::set<std::string> known;
    for (const auto& [name, expected] : Sounds())
        known.insert(name);
    EXPECT_EQ(files, known);
}

}  // namespace
