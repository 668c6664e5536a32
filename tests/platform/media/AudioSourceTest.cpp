// Audio sources on the tracking mixer, stepped by the engine as the game steps them: one-shots
// end after their length, loops go on, activation plays and deactivation stops, the listener's
// pause halts time, and none of it follows the game's time scale.
#include "platform/media/AudioSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioSet.h"
#include "platform/media/MediaComponents.h"
#include "platform/media/TrackingMixer.h"
#include "platform/services/Services.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "tests/platform/media/AudioTestClips.h"

namespace {

using media::AudioSource;
using media_testing::ClipOf;

// One frame at 60 a second. Tests that compare playing times step by 0.1 s instead, so that their
// sums are easy to follow.
constexpr double kFrame = 1.0 / 60.0;

// The order of the members matters: they are built from the top down and destroyed from the bottom
// up. The log sink and sets must exist before the scoped objects that install them, and the
// engine, whose pump uses the mixer, must go before the mixer does.
class AudioSourceTest : public testing::Test {
  protected:
    AudioSourceTest() : scopedServices(serviceSet), scopedAudio(audioSet) {
        media::RegisterComponents(registry);
        // The mixer has no clock of its own here: its voices move on only when the engine steps
        // and runs this pump. The unscaled delta is what keeps sounds going at a time scale of 0.
        engine.AddCompletionPump([this] { mixer.Advance(engine.clock().unscaledDeltaTime); });
    }
    // The pause is static and outlives the fixture. It is cleared here so that a test that stops
    // at a failed assertion while paused does not silence the tests after it.
    ~AudioSourceTest() override { media::AudioListener::pause = false; }

    // A source on its own active object, with the fixture's half-second clip. The object is
    // inactive while the fields are set, because activation is when playOnAwake takes effect: on
    // an active object the source could wake before its clip was there.
    AudioSource& SourceOn(const std::string& name, bool playOnAwake = false) {
        engine::GameObject& object = engine.CreateGameObject(name);
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        source.playOnAwake = playOnAwake;
        source.clip = clip;
        object.SetActive(true);
        return source;
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    testing_support::TempDir sounds;
    media::AudioClipCache clips{sounds.Path()};
    media::TrackingMixer mixer;
    media::AudioSet audioSet{&mixer, &clips};
    media::ScopedAudio scopedAudio;
    engine::ComponentRegistry registry;
    engine::Engine engine;
    std::shared_ptr<const media::AudioClip> clip = ClipOf("roar", 0.5);
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthThenStops) {
    const auto shot = ClipOf("shot", 0.5);
    struct Case {
        const char* name;
        void (*play)(AudioSource&, const std::shared_ptr<const media::AudioClip>&);
    };
    // Play takes the source's own clip and PlayOneShot the one it is handed. Both last 0.5 s, so
    // the same timings hold for both. The lambdas capture nothing, which is what lets them become
    // plain function pointers.
    const Case cases[] = {
        {"Play", [](AudioSource& s, const auto&) { s.Play(); }},
        {"PlayOneShot", [](AudioSource& s, const auto& oneShot) { s.PlayOneShot(oneShot); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = SourceOn(c.name);
        c.play(source, shot);
        EXPECT_TRUE(source.isPlaying());
        // 0.45 s is 27 frames and the 0.05 s below is 3 more: 30 / 60 = 0.5 s, the clip's length.
        engine.RunFor(0.45, kFrame);
        EXPECT_TRUE(source.isPlaying());
        engine.RunFor(0.05, kFrame);  // the frame that reaches 0.5 s ends it
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.time(), 0.0);
        // A finished voice leaves the mixer by itself, so the next case starts with none.
        EXPECT_TRUE(mixer.voices().empty());
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    AudioSource& source = SourceOn("Music");
    source.loop = true;
    source.Play();
    // Four whole passes of 0.5 s make 2.0 s, which leaves 0.2 s into the fifth.
    engine.RunFor(2.2, 0.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 1e-6);

    // Looping turned off while playing: it ends at the end of the pass it is in.
    source.loop = false;
    // From 0.2 s this reaches 0.4 s, still within the pass; the next 0.1 s reaches the clip's end
    // at 0.5 s.
    engine.RunFor(0.2, 0.1);
    EXPECT_TRUE(source.isPlaying());
    engine.RunFor(0.1, 0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    AudioSource& source = SourceOn("Growl", true);
    EXPECT_TRUE(source.isPlaying());
    source.PlayOneShot(ClipOf("step", 1.0));
    // One voice for the clip that activation started and one for the one-shot. Deactivation has to
    // end both.
    ASSERT_EQ(mixer.voices().size(), 2u);

    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.voices().empty());

    // Every activation starts the clip again from its beginning.
    engine.RunFor(0.1, kFrame);
    // The clip had not run out when it was stopped, so a time of 0 shows a fresh start and not a
    // resumed one.
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);

    // Disabling only the component follows the same rule as deactivating its whole object.
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());

    // Without playOnAwake, activation plays nothing.
    AudioSource& quiet = SourceOn("Quiet", false);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(mixer.voices().size(), 1u);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource& source = SourceOn("Cat", true);
    source.PlayOneShot(clip);
    engine.Destroy(source.gameObject());
    // The voices are looked at after a step, which gives the engine a frame to carry out the
    // destruction. Both sounds last longer than that frame, so neither can have ended by itself.
    engine.Step(kFrame);
    EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(AudioSourceTest, StopEndsOneShotsAndPauseHoldsTheClip) {
    AudioSource& source = SourceOn("Gun");
    // The clip is only 0.5 s long. Looping keeps it from running out, so that whatever ends it is
    // the call under test.
    source.loop = true;
    source.Play();
    source.PlayOneShot(ClipOf("shot", 1.0));
    source.PlayOneShot(ClipOf("shot", 1.0));
    engine.RunFor(0.2, 0.1);

    // The clip is held at 0.2 s and still counts as playing, while the one-shots run on from 0.2
    // to 0.5 s. Voice 0 is the clip, started first; voice 1 is the first one-shot.
    source.Pause();
    engine.RunFor(0.3, 0.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    EXPECT_NEAR(mixer.voices()[1].time, 0.5, 1e-6);  // one-shots go on
    source.UnPause();
    engine.RunFor(0.1, 0.1);
    EXPECT_NEAR(source.time(), 0.3, 1e-6);

    // The one-shots are at 0.6 of their 1.0 s, so an empty mixer is the work of Stop and not of
    // their running out.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(AudioSourceTest, ListenerPauseHaltsTimeButNotPlaying) {
    AudioSource& source = SourceOn("Roar");
    source.Play();
    engine.RunFor(0.2, 0.1);
    media::AudioListener::pause = true;
    // Six times the clip's length: if time went on during the pause, the clip would be over.
    // Afterwards it goes on from 0.2 s to 0.4 s and ends at 0.5 s, as if the pause had not been.
    engine.RunFor(3.0, 0.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    media::AudioListener::pause = false;
    engine.RunFor(0.2, 0.1);
    EXPECT_NEAR(source.time(), 0.4, 1e-6);
    engine.RunFor(0.1, 0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SoundsPlayOnTheUnscaledClock) {
    AudioSource& source = SourceOn("Menu");
    source.Play();
    // Game time stands still from here on, so 0.3 s can only come from the unscaled delta the
    // fixture's pump hands to the mixer.
    engine.clock().timeScale = 0.0;
    engine.RunFor(0.3, 0.1);
    EXPECT_NEAR(source.time(), 0.3, 1e-6);
}

TEST_F(AudioSourceTest, VolumeChangesReachWhatPlays) {
    AudioSource& source = SourceOn("Engine");
    source.volume = 0.5f;
    source.Play();
    // The one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25. It keeps its 0.5
    // for as long as it plays, so raising the source to 1.0 gives 0.5. These values are exact in
    // binary, so they can be compared with EXPECT_EQ.
    source.PlayOneShot(clip, 0.5f);
    EXPECT_EQ(mixer.voices()[0].volume, 0.5f);
    EXPECT_EQ(mixer.voices()[1].volume, 0.25f);
    source.volume = 1.0f;
    // A volume set on a playing source reaches its voices with the next step.
    engine.Step(kFrame);
    EXPECT_EQ(mixer.voices()[0].volume, 1.0f);
    EXPECT_EQ(mixer.voices()[1].volume, 0.5f);
}

TEST_F(AudioSourceTest, EmptyOrMissingClipPlaysNothing) {
    AudioSource& source = SourceOn("Mute");
    // Three ways to have nothing to play: no clip on the source, no clip handed over, and a clip
    // that exists but holds no samples.
    source.clip = nullptr;
    source.Play();
    source.PlayOneShot(nullptr);
    source.PlayOneShot(media::AudioClip::Empty("broken"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(AudioSourceTest, ClipIsAuthoredByNameAndPlaysWhenTheSceneLoads) {
    // 4000 samples at 8000 a second last 0.5 s, the length expected below. They are not silence,
    // but only the length is looked at here.
    testing_support::WriteFile(sounds.Path() / "purr.wav",
                               media::EncodeWav({8000, 1, std::vector<int16_t>(4000, 100)}));
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [
            {"name": "Cat", "components": [
                {"type": "AudioSource", "fields": {"clip": "purr", "loop": true, "volume": 0.8}}]},
            {"name": "Ghost", "components": [
                {"type": "AudioSource", "fields": {"clip": "nothing_here", "playOnAwake": true}}]},
            {"name": "Odd", "components": [{"type": "AudioSource", "fields": {"clip": 5}}]}]})",
        "Level.json", problems);
    ASSERT_TRUE(scene.has_value());
    // The lambda holds `scene`, `problems` and the registry by reference, so they must outlive the
    // load. Instantiating adds to the same list that parsing filled, which is why one comparison
    // covers both.
    engine.SetBuildList({{"Level", [&](engine::Engine& e) {
                              scene->Instantiate(e, engine::SceneContext{registry, {}}, problems);
                          }}});
    engine.LoadScene(0);
    engine.Step(kFrame);

    // One bad field costs neither its object nor the scene: the problems come in the order of the
    // objects, and Cat has none.
    EXPECT_EQ(problems, (std::vector<std::string>{"Level.json: object 'Ghost': AudioSource: field 'clip' "
                                                  "(sound name): the sound 'nothing_here' does not load",
                                                  "Level.json: object 'Odd': AudioSource: field 'clip' "
                                                  "(sound name): expected the name of a sound"}));
    auto* cat = engine.Find("Cat")->GetComponent<AudioSource>();
    ASSERT_NE(cat->clip, nullptr);
    EXPECT_EQ(cat->clip->name(), "purr");
    EXPECT_DOUBLE_EQ(cat->clip->length(), 0.5);
    // Cat's fields do not mention playOnAwake, so its playing shows that the default is on.
    EXPECT_TRUE(cat->isPlaying());
    EXPECT_FLOAT_EQ(mixer.voices()[0].volume, 0.8f);

    // A sound that is not there is an error line, a problem of the scene, and an empty clip that
    // plays nothing.
    auto* ghost = engine.Find("Ghost")->GetComponent<AudioSource>();
    // Code that reads an authored clip gets an object even when the sound failed to load; its
    // length of 0 is what tells.
    ASSERT_NE(ghost->clip, nullptr);
    EXPECT_EQ(ghost->clip->length(), 0.0);
    EXPECT_FALSE(ghost->isPlaying());
    // Only the sound that was looked for and not found is logged. The number given to Odd is a
    // problem of the scene alone.
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
              std::vector<std::string>{"audio: no sound 'nothing_here' (.wav or .ogg) in " +
                                       sounds.Path().string()});
}

}  // namespace
