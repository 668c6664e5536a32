// Footsteps: the step messages of the feet pick a surface by the name of what was stepped on and
// play one of its clips, never the same one twice in a row, and never over a step still sounding.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/character/FootstepPlayer.h"
#include "platform/media/AudioSet.h"
#include "platform/media/AudioSource.h"
#include "platform/media/TrackingMixer.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using kits::character::FootstepPlayer;
using kits::character::FootstepSurface;

// The name is what matters: the tests read it back from the source to learn which clip was played.
std::shared_ptr<const media::AudioClip> Clip(const std::string& name) {
    // 0.1 s of silence at 8 kHz.
    return std::make_shared<const media::AudioClip>(name, 8000, 1, std::vector<int16_t>(800));
}

// Builds a player with a default surface and two custom ones and reports what a step made audible.
// The engine is declared after the mixer and the audio set, so it is destroyed before them, and
// the pump that uses the mixer goes with it.
class FootstepTest : public testing::Test {
  protected:
    FootstepTest() : scopedServices(serviceSet), scopedAudio(audioSet) {
        // Ties the sound to engine time: the mixer advances by each frame's unscaled delta, so a
        // step of 0.2 s plays a clip of 0.1 s to its end.
        engine.AddCompletionPump([this] { mixer.Advance(engine.clock().unscaledDeltaTime); });
        engine::GameObject& hero = engine.CreateGameObject("Hero");
        player = &hero.AddComponent<FootstepPlayer>();
        player->defaultSurface = Surface("Dirt", {}, {"dirt1", "dirt2", "dirt3"});
        // The tests address these by index: 0 is Grass and 1 is Wood.
        player->customSurfaces = {Surface("Grass", {"grass_albedo", "Meadow"}, {"grass1", "grass2"}),
                                  Surface("Wood", {"planks"}, {"wood1"})};
    }

    FootstepSurface Surface(const std::string& name, std::vector<std::string> names,
                            const std::vector<std::string>& clips) {
        // Each surface gets a source of its own on its own object, so the surfaces can be told
        // apart by which source is playing.
        engine::GameObject& object = engine.CreateGameObject(name + " steps");
        FootstepSurface surface;
        surface.name = name;
        surface.source = &object.AddComponent<media::AudioSource>();
        surface.textureOrMaterialNames = std::move(names);
        for (const std::string& clip : clips)
            surface.audioClips.push_back(Clip(clip));
        return surface;
    }
    // What the surface's source plays after a step, and the step's sound let finish.
    std::string Step(const std::string& message, const std::string& name) {
        // The terrain message carries a position instead of a name, so the name argument is
        // ignored for it.
        if (message == "StepOnTerrain")
            player->gameObject().SendMessage(message, engine::Vec3(1.0f, 0.0f, 2.0f));
        else
            player->gameObject().SendMessage(message, name);
        std::string playing;
        // Looked up before time moves on, as the clip is over after the engine step below. The
        // result stays empty if nothing plays, and a surface without a source is passed over.
        for (const FootstepSurface* surface : AllSurfaces()) {
            if (surface->source && surface->source->isPlaying()) playing = surface->source->clip->name();
        }
        // Twice the length of a clip, so the next step does not meet a sound still playing.
        engine.Step(0.2);
        return playing;
    }
    std::vector<const FootstepSurface*> AllSurfaces() const {
        // Pointers into the player's own surfaces, good only until customSurfaces is changed.
        std::vector<const FootstepSurface*> all{&player->defaultSurface};
        for (const FootstepSurface& surface : player->customSurfaces)
            all.push_back(&surface);
        return all;
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    media::TrackingMixer mixer;
    // No file is needed from this folder, since the clips are made in memory by Clip().
    media::AudioClipCache clips{"/nonexistent"};
    media::AudioSet audioSet{&mixer, &clips};
    media::ScopedAudio scopedAudio;
    engine::Engine engine;
    FootstepPlayer* player = nullptr;
};

// Clip names begin with their surface in lower case, so the start of the name tells which surface
// was chosen, whichever of its clips came up.
TEST_F(FootstepTest, AStepPlaysTheSurfaceThatListsWhatWasSteppedOn) {
    const struct {
        const char* message;
        const char* name;
        const char* surface;
    } cases[] = {
        {"StepOnMesh", "grass_albedo", "grass"},
        {"StepOnMesh", "Meadow", "grass"},
        {"StepOnMesh", "planks", "wood"},
        {"StepOnMesh", "meadow", "dirt"},  // names are exact
        {"StepOnMesh", "", "dirt"},
        {"StepOnTerrain", "", "dirt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.name);
        // rfind from position 0 tests for a prefix: "grass2" with "grass" gives 0. Silence gives
        // npos and fails too.
        EXPECT_EQ(Step(c.message, c.name).rfind(c.surface, 0), 0u);
    }
}

// Sixty steps over three clips make 20 each on average; more than 10 leaves room for chance but
// not for a clip that is hardly picked.
TEST_F(FootstepTest, ClipsComeInNoRepeatedPairsAndAllGetPlayed) {
    std::map<std::string, int> counts;
    std::string last;
    for (int i = 0; i < 60; ++i) {
        const std::string played = Step("StepOnTerrain", "");
        // As last starts out empty, the first step also has to make a sound.
        EXPECT_NE(played, last) << "step " << i;
        last = played;
        ++counts[played];
    }
    EXPECT_EQ(counts.size(), 3u);
    for (const auto& [clip, count] : counts)
        EXPECT_GT(count, 10) << clip;
    // With a single clip the rule against repeats has to give way, or every second step would be
    // silent.
    EXPECT_EQ(Step("StepOnMesh", "planks"), "wood1") << "one clip repeats";
    EXPECT_EQ(Step("StepOnMesh", "planks"), "wood1");
}

TEST_F(FootstepTest, AStepWhileTheLastOneStillSoundsIsSkipped) {
    // Sent directly, because the Step helper would let the sound finish before returning.
    player->gameObject().SendMessage("StepOnMesh", std::string("planks"));
    media::AudioSource& source = *player->customSurfaces[1].source;
    ASSERT_TRUE(source.isPlaying());
    // Half of the clip's 0.1 s, so it is in the middle when the second step arrives; a restart
    // would set its time back to 0.
    engine.Step(0.05);
    const double time = source.time();
    player->gameObject().SendMessage("StepOnMesh", std::string("planks"));
    EXPECT_NEAR(source.time(), time, 1e-9) << "not restarted";
}

// A surface that matches but cannot play stays silent: "Meadow" does not fall back to the Dirt
// clips, and neither gap is logged as an error.
TEST_F(FootstepTest, ASurfaceWithoutClipsOrSourcePlaysNothing) {
    player->customSurfaces[0].audioClips.clear();
    player->customSurfaces[1].source = nullptr;
    EXPECT_EQ(Step("StepOnMesh", "Meadow"), "");
    EXPECT_EQ(Step("StepOnMesh", "planks"), "");
    EXPECT_TRUE(logSink.Texts(services::LogLevel::Error).empty());
}

}  // namespace
