// The settings sliders, the links, the promotional icon's rotation and the quit dialog.
#include <ostream>
#include <string>
#include <vector>

#include "MenuTestFixture.h"

namespace {

using menutest::MenuTest;
using testing::ElementsAre;
using testing::IsEmpty;

struct QualityCase {
    float slider;
    int level;
};

void PrintTo(const QualityCase& c, std::ostream* os) {
    *os << "slider " << c.slider;
}

class MenuQualityTest : public MenuTest, public testing::WithParamInterface<QualityCase> {};

// Only a value strictly between 0 and 0.5 picks the lower level; 0 itself picks the higher one.
TEST_P(MenuQualityTest, PicksTheLevelFromTheSlider) {
    LoadMenu();
    // The test starts from the level it does not expect, 3 when 2 is due and 2 when 3 is due, so a
    // menu that ignored the slider would fail.
    render::QualitySettings::SetQualityLevel(GetParam().level == 2 ? 3 : 2);
    Object("Canvas/Settings/Quality").GetComponent<ui::Slider>()->SetValue(GetParam().slider);
    engine.Step(kFrame);
    EXPECT_EQ(render::QualitySettings::GetQualityLevel(), GetParam().level);
}

// 0.01 and 0.49 lie just inside the range for level 2; 0 and 0.5 are its excluded ends and give 3.
INSTANTIATE_TEST_SUITE_P(Values, MenuQualityTest,
                         testing::Values(QualityCase{0.0f, 3}, QualityCase{0.01f, 2}, QualityCase{0.25f, 2},
                                         QualityCase{0.49f, 2}, QualityCase{0.5f, 3}, QualityCase{0.75f, 3},
                                         QualityCase{1.0f, 3}));

// The music volume is half its slider's value, so 0.4 gives 0.2 and a full slider gives 0.5, while
// the listener takes the sound slider's value unchanged.
TEST_F(MenuTest, TheMusicAndSoundSlidersSetTheMenuMusicAndTheListener) {
    LoadMenu();
    // As authored: music at 1, sound at 0.8.
    auto* music = Object("MenuMusic").GetComponent<media::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    // The fixture left the listener at 1, so 0.8 shows that loading the menu applied the slider.
    EXPECT_FLOAT_EQ(media::AudioListener::volume, 0.8f);
    const struct {
        float music, sound, musicVolume;
    } moves[] = {{0.4f, 0.3f, 0.2f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.5f}};
    for (const auto& move : moves) {
        Object("Canvas/Settings/Music").GetComponent<ui::Slider>()->SetValue(move.music);
        Object("Canvas/Settings/Sound").GetComponent<ui::Slider>()->SetValue(move.sound);
        engine.Step(kFrame);
        EXPECT_FLOAT_EQ(music->volume, move.musicVolume);
        EXPECT_FLOAT_EQ(media::AudioListener::volume, move.sound);
    }
}

struct LinkCase {
    const char* operation;
    const char* setting;
    std::vector<std::string> journal;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.operation;
}

class MenuLinkTest : public MenuTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(MenuLinkTest, OpensTheLinkThenReports) {
    LoadMenu();
    // Reading the journal also clears it, which drops what the menu asked for while loading.
    Journal();
    Call(GetParam().operation);
    EXPECT_THAT(urlOpener.Opened(), ElementsAre(*settings.Get(GetParam().setting)));
    EXPECT_THAT(Journal(), testing::ElementsAreArray(GetParam().journal));
}

// A link left empty opens nothing; the event is reported all the same.
TEST_P(MenuLinkTest, AnEmptyLinkOpensNothing) {
    // This replaces the link set by the fixture's constructor, and comes before loading so that
    // the menu cannot have read the old one.
    settings.Set(GetParam().setting, "");
    LoadMenu();
    Journal();
    Call(GetParam().operation);
    EXPECT_THAT(urlOpener.Opened(), IsEmpty());
    EXPECT_THAT(Journal(), testing::ElementsAreArray(GetParam().journal));
}

// The operation names become test name suffixes, so they must be unique. PrivacyPolicy expects an
// empty journal: opening it reports no event.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuLinkTest,
    testing::Values(LinkCase{"RateUs", "links.store", {"event rateus-yes"}},
                    LinkCase{"MoreGames", "links.developer", {"event moregames-btn-click"}},
                    LinkCase{"PrivacyPolicy", "links.privacy", {}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.operation); });

TEST_F(MenuTest, ThePromotionalIconRunsOneTwoZeroThreeSecondsEachOnceStarted) {
    LoadMenu();
    // A link lasts three seconds, so a rotation that began at loading would show "one" after 10
    // seconds (9 to 12), not "zero".
    Run(10.0);
    EXPECT_EQ(menu->URLToOpen, "https://apps.test/zero");  // nothing in the menu starts it
    Call("ChangeIcon");
    // The waits add up: the checks fall about 2.9, 3.1, 6.1, 9.1 and 12.1 seconds after
    // ChangeIcon, just before the switch at 3 seconds and then just after those at 3, 6, 9 and 12.
    const struct {
        double after;
        const char* url;
    } timeline[] = {{2.9, "https://apps.test/one"},
                    {0.2, "https://apps.test/two"},
                    {3.0, "https://apps.test/zero"},
                    {3.0, "https://apps.test/one"},
                    {3.0, "https://apps.test/two"}};
    for (const auto& step : timeline) {
        Run(step.after);
        EXPECT_EQ(menu->URLToOpen, step.url);
    }
    Call("OpenURLOfIcon");
    EXPECT_THAT(urlOpener.Opened(), ElementsAre("https://apps.test/two"));
}

// The icon's index runs to 2 whatever the list holds; past its end there is no link to open.
TEST_F(MenuTest, AnIconWithoutALinkOpensNothing) {
    std::string scene = menutest::kMenuScene;
    const std::string urls =
        R"("URLs": ["https://apps.test/zero", "https://apps.test/one", "https://apps.test/two"])";
    // The replacement below would throw on npos, so a scene that spells its list differently fails
    // here instead.
    ASSERT_NE(scene.find(urls), std::string::npos);
    scene.replace(scene.find(urls), urls.size(), R"("URLs": ["https://apps.test/zero"])");
    LoadMenu(true, scene);
    Call("ChangeIcon");
    // ChangeIcon goes to index 1 first, already past the end of a one-link list.
    EXPECT_EQ(menu->URLToOpen, "");
    Call("OpenURLOfIcon");
    EXPECT_THAT(urlOpener.Opened(), IsEmpty());
    // Index 2 takes over at 3 seconds and index 0 at 6, where there is a link again.
    Run(6.1);
    EXPECT_EQ(menu->URLToOpen, "https://apps.test/zero");
}

TEST_F(MenuTest, AnsweringNoClosesTheDialogAfterTheExitWasReported) {
    LoadMenu();
    Journal();
    Call("Quit");
    Call("QuitNo");
    EXPECT_THAT(Journal(), ElementsAre("event exit-btn-click"));
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(MenuTest, AnsweringYesQuitsTheAppAsTheSystemWould) {
    LoadMenu();
    Call("Quit");
    // Drops the exit click that Quit reported, so what follows comes from the answer alone.
    Journal();
    Call("QuitYes");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_THAT(Journal(), ElementsAre("event OnApplicationQuit"));
}

}  // namespace
