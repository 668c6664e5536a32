// The game's footstep ground on the character package's footstep player: clips in shuffled passes,
// none skipped into a step still sounding, and authored under the game's member names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/play/AudioSurface.h"
#include "game/play/FisherYatesRandom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/kits/character/FootstepPlayer.h"
#include "platform/media/AudioSet.h"
#include "platform/media/AudioSource.h"
#include "platform/media/TrackingMixer.h"
#include "platform/services/Json.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

// At 8000 samples a second, 800 mono samples last 0.1 s. The two step lengths used below are
// chosen around that: 0.2 s outlasts the clip, 0.01 s leaves it sounding.
std::shared_ptr<const media::AudioClip> Clip(const std::string& name) {
    // 0.1 s of silence at 8 kHz.
    return std::make_shared<const media::AudioClip>(name, 8000, 1, std::vector<int16_t>(800));
}

class AudioSurfaceTest : public testing::Test {
  protected:
    // The seed comes before any draw, so the shuffles repeat from run to run. The mixer moves only
    // through the completion pump, by the unscaled time of each engine step, so stepping the
    // engine is what ends a clip.
    AudioSurfaceTest() : scopedServices(serviceSet), scopedAudio(audioSet) {
        engine::Random::InitState(21);
        engine.AddCompletionPump([this] { mixer.Advance(engine.clock().unscaledDeltaTime); });
        surface.name = "Grass";
        surface.source = &engine.CreateGameObject("Grass steps").AddComponent<media::AudioSource>();
        surface.textureOrMaterialNames = {"grass_albedo"};
        for (const char* name : {"grass1", "grass2", "grass3"})
            surface.audioClips.push_back(Clip(name));
    }

    // The clip a step starts, or "" when none starts; `letFinish` lets the step's sound end.
    std::string Step(bool letFinish = true) {
        // The name is read before the engine steps, because a step of 0.2 s would already have
        // ended the sound. When an earlier clip still sounds and nothing new starts, the source is
        // playing all the same, and the earlier clip's name comes back.
        surface.PlayRandomClip();
        const media::AudioSource* source = surface.source.Get();
        const std::string playing = source->isPlaying() ? source->clip->name() : "";
        engine.Step(letFinish ? 0.2 : 0.01);
        return playing;
    }
    // Casting to a reference throws if the surface holds another kind of order, so a wrong type
    // fails the test instead of reading garbage.
    const game::FisherYatesRandom& Order() const {
        return dynamic_cast<const game::FisherYatesRandom&>(*surface.order);
    }

    // Members are built from top to bottom and destroyed in reverse. Each scope follows the set it
    // installs, and the engine and the surface come last, so they go while the services and the
    // audio are still in place.
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    media::TrackingMixer mixer;
    media::AudioClipCache clips{"/nonexistent"};
    media::AudioSet audioSet{&mixer, &clips};
    media::ScopedAudio scopedAudio;
    engine::Engine engine;
    game::AudioSurface surface;
};

// Twelve steps over three clips make four passes; pass 2, for example, is played[6] to played[8].
// Sorting each pass proves that it holds every clip once, while the search for equal neighbours
// also covers the seams between passes, such as played[2] and played[3].
TEST_F(AudioSurfaceTest, EveryPassPlaysEachClipOnceAndNoneTwiceRunning) {
    std::vector<std::string> played;
    for (int i = 0; i < 12; ++i)
        played.push_back(Step());
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<std::string> clipsOfPass(played.begin() + pass * 3, played.begin() + pass * 3 + 3);
        std::sort(clipsOfPass.begin(), clipsOfPass.end());
        EXPECT_EQ(clipsOfPass, (std::vector<std::string>{"grass1", "grass2", "grass3"})) << "pass " << pass;
    }
    EXPECT_EQ(std::adjacent_find(played.begin(), played.end()), played.end());
}

// The index counts draws, not sounds: two steps bring it to 2 though only one clip was heard, and
// the third wraps it to 0, the end of a pass of three. The third clip differs from the first
// because both belong to that pass.
TEST_F(AudioSurfaceTest, AStepOverASoundingOneUsesItsDrawUp) {
    const std::string first = Step(false);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Step(), first) << "the first step still sounds: nothing new starts";
    EXPECT_EQ(Order().randomIndex, 2) << "the skipped step drew its clip all the same";
    const std::string third = Step();
    EXPECT_NE(third, first);
    EXPECT_EQ(Order().randomIndex, 0);
}

// A prevValue of -1 means that no clip has been drawn yet.
TEST_F(AudioSurfaceTest, AGroundWithoutClipsPlaysNothingAndDrawsNothing) {
    surface.audioClips.clear();
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Order().prevValue, -1);
}

// The player holds a copy of the surface, yet both copies must share one order object. The check
// on the last clip shows it: "grass2" gives 2 after its five letters are cut, so the fixture's own
// order must report index 1.
TEST_F(AudioSurfaceTest, TheFootstepPlayerPlaysItInTheShuffledOrder) {
    auto& player = engine.CreateGameObject("Hero").AddComponent<kits::character::FootstepPlayer>();
    player.customSurfaces.push_back(surface);
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i) {
        player.gameObject().SendMessage("StepOnMesh", std::string("grass_albedo"));
        played.push_back(surface.source->clip->name());
        engine.Step(0.2);
    }
    EXPECT_EQ(Order().prevValue, std::stoi(played.back().substr(5)) - 1)
        << "the held copy draws from the same order";
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"grass1", "grass2", "grass3"}));
}

// The key starts with a capital T, unlike the member it fills. An empty result from Read means no
// error, and the shuffled order must still be there after reading, since no key sets it.
TEST_F(AudioSurfaceTest, ItIsAuthoredUnderTheGamesMemberNames) {
    const auto json = services::JsonValue::Parse(
        R"({"name": "Mud", "source": null, "TextureOrMaterialNames": ["mud", "swamp"], "audioClips": []})");
    ASSERT_TRUE(json);
    const engine::NoObjects objects;
    game::AudioSurface authored;
    EXPECT_EQ(engine::FieldTraits<game::AudioSurface>::Read({*json, objects}, authored), std::nullopt);
    EXPECT_EQ(authored.name, "Mud");
    EXPECT_TRUE(authored.Contains("swamp"));
    ASSERT_NE(dynamic_cast<const game::FisherYatesRandom*>(authored.order.get()), nullptr);
}

}  // namespace
