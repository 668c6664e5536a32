// UI components authored in a scene: the registry names them and their fields land, pictures
// loaded by name through the installed cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/services/ImageDecoder.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/PictureSet.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiComponents.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

class UiSceneDataTest : public testing::Test {
  protected:
    // The log sink is put into serviceSet before scopedServices is built from it, which relies on
    // the order in which the members are declared. The component types are registered here so that
    // the scenes given to Load can refer to them by name.
    UiSceneDataTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        ui::RegisterComponents(registry);
    }

    // Loads `text` as scene 0 and runs its first frame.
    void Load(const std::string& text) {
        // "Menu.json" is just a label for the text. It comes back at the front of the problem
        // messages, as the picture test below spells out.
        auto scene = engine::SceneData::FromText(text, "Menu.json", problems);
        // A failed ASSERT returns from Load but not from the test that called it, so after a parse
        // failure the test carries on with no scene loaded.
        ASSERT_TRUE(scene.has_value());
        // The scene data is copied into the lambda because the local variable is gone once Load
        // returns, while the build list keeps the lambda. The registry and the problem list are
        // reached through the fixture, which outlives the call.
        engine.SetBuildList({{"Menu", [this, scene = *scene](engine::Engine& e) {
                                  // Parsing and instantiation report into the same list, so a test
                                  // sees the problems of both steps together, and those of a
                                  // second Load would be added behind them.
                                  scene.Instantiate(e, engine::SceneContext{registry, {}}, problems);
                              }}});
        engine.LoadScene(0);
        engine.Step(0.02);
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::ComponentRegistry registry;
    engine::Engine engine;
    std::vector<std::string> problems;
};

TEST_F(UiSceneDataTest, AuthoredFieldsLand) {
    // Play sets fields on two of its components, while Quit has the same two components with no
    // fields at all. Comparing the two separates values that came from the scene from values the
    // components start with.
    Load(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [12.5, -40], "sizeDelta": [320, 96]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"interactable": false}}]},
            {"name": "Quit", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})");
    // Checked first, so a field that was refused shows its message before the value checks below
    // fail because of it.
    EXPECT_EQ(problems, std::vector<std::string>{});

    engine::GameObject* play = engine.Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    auto* rect = play->GetComponent<ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(12.5f, -40.0f));
    EXPECT_EQ(rect->sizeDelta, engine::Vec2(320.0f, 96.0f));
    ASSERT_NE(play->GetComponent<ui::Image>(), nullptr);
    // An Image with no sprite field is valid: the sprite stays null and no problem is reported.
    EXPECT_EQ(play->GetComponent<ui::Image>()->sprite, nullptr);
    ASSERT_NE(play->GetComponent<ui::Button>(), nullptr);
    EXPECT_FALSE(play->GetComponent<ui::Button>()->interactable);

    // What a scene leaves out keeps the component's own defaults.
    engine::GameObject* quit = engine.Find("Canvas/Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->GetComponent<ui::RectTransform>()->anchoredPosition, engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(quit->GetComponent<ui::RectTransform>()->sizeDelta, engine::Vec2(100.0f, 100.0f));
    EXPECT_TRUE(quit->GetComponent<ui::Button>()->interactable);
}

TEST_F(UiSceneDataTest, ValuesOfTheWrongKindAreReportedAndLeaveTheDefault) {
    Load(R"({"objects": [{"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [1, 2, 3]}},
        {"type": "Button", "fields": {"interactable": "no"}}]}]})");

    // Exactly two problems, one per bad field and in the order of the scene text. The size is
    // asserted because the next lines index into the list.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("'sizeDelta'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("'interactable'"), std::string::npos) << problems[1];
    engine::GameObject* play = engine.Find("Play");
    ASSERT_NE(play, nullptr);
    // A list of three numbers is refused as a whole: its first two are not taken as a size, and
    // the default of 100 by 100 stays.
    EXPECT_EQ(play->GetComponent<ui::RectTransform>()->sizeDelta, engine::Vec2(100.0f, 100.0f));
    EXPECT_TRUE(play->GetComponent<ui::Button>()->interactable);
}

// Scenes name pictures in a folder of their own.
class UiPictureSceneTest : public UiSceneDataTest {
  protected:
    // The members form a chain that depends on declaration order: the cache reads from folder,
    // pictureSet points at the cache, and scopedPictures is built from pictureSet. They are
    // destroyed before the base class's engine, so a scene still loaded at the end of a test
    // outlives the cache.
    UiPictureSceneTest() : scopedPictures(pictureSet) {}

    // A flat picture of that size.
    void Write(const std::string& name, uint32_t width, uint32_t height) {
        // Each pixel takes four bytes, all of them 90 including alpha. The content is the same for
        // every name, so tests tell pictures apart by their size.
        testing_support::WriteFile(
            folder.Path() / (name + ".png"),
            services::EncodePng({width, height, std::vector<uint8_t>(width * height * 4, 90)}));
    }

    testing_support::TempDir folder;
    ui::PictureCache cache{folder.Path()};
    ui::PictureSet pictureSet{&cache};
    ui::ScopedPictures scopedPictures;
};

TEST_F(UiPictureSceneTest, ScenesNamePicturesAndShareThem) {
    // The sizes 4 and 2 differ so that the widths checked below show which file each sprite came
    // from.
    Write("ui/panel", 4, 4);
    Write("ui/knob", 2, 2);
    // The scene covers the ways a sprite field can be given: a name used three times across two
    // component types, another name, an explicit null, a name with no file, and a number where a
    // name belongs.
    Load(R"({"objects": [
        {"name": "Panel", "components": [{"type": "Image", "fields": {"sprite": "ui/panel"}}]},
        {"name": "Again", "components": [{"type": "Image", "fields": {"sprite": "ui/panel"}}]},
        {"name": "Volume", "components": [{"type": "Slider", "fields": {
            "trackSprite": "ui/panel", "handleSprite": "ui/knob", "fillSprite": null}}]},
        {"name": "Ghost", "components": [{"type": "Image", "fields": {"sprite": "ui/nowhere"}}]},
        {"name": "Odd", "components": [{"type": "Slider", "fields": {"fillSprite": 3}}]}]})");

    // The whole list is compared, so this also proves that the null fillSprite on Volume is
    // accepted without a word, unlike the number 3 on Odd.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Menu.json: object 'Ghost': Image: field 'sprite' (picture name): the picture "
                            "'ui/nowhere' does not load",
                            "Menu.json: object 'Odd': Slider: field 'fillSprite' (picture name): expected "
                            "the name of a picture"}));
    const auto panel = engine.Find("Panel")->GetComponent<ui::Image>()->sprite;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->texture()->width(), 4u);
    // This compares pointers, not pixels: both images must hold the very same sprite, not a second
    // decoded copy.
    EXPECT_EQ(engine.Find("Again")->GetComponent<ui::Image>()->sprite, panel);
    const auto* volume = engine.Find("Volume")->GetComponent<ui::Slider>();
    EXPECT_EQ(volume->trackSprite, panel);
    ASSERT_NE(volume->handleSprite, nullptr);
    EXPECT_EQ(volume->handleSprite->texture()->width(), 2u);
    EXPECT_EQ(volume->fillSprite, nullptr);
    EXPECT_EQ(engine.Find("Ghost")->GetComponent<ui::Image>()->sprite, nullptr);
    // The missing file is told twice, as a scene problem that names the object and as one log line
    // with the path and the system's reason. Odd adds nothing to the log, since its value never
    // was a picture name.
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error),
              std::vector<std::string>{"pictures: " + (folder.Path() / "ui/nowhere.png").string() +
                                       ": No such file or directory"});
}

// The cache keeps a picture only while a scene uses it: leaving the scene frees it, the next
// scene to name it decodes it again, and a picture that did not load is not tried again.
TEST_F(UiPictureSceneTest, PicturesNoSceneUsesAreFreedAndLoadAgain) {
    Write("ui/panel", 4, 4);
    const std::string scene = R"({"objects": [
        {"name": "Panel", "components": [{"type": "Image", "fields": {"sprite": "ui/panel"}}]},
        {"name": "Ghost", "components": [{"type": "Image", "fields": {"sprite": "ui/nowhere"}}]}]})";
    Load(scene);
    // A weak pointer watches the sprite without keeping it alive. Holding a shared pointer here
    // would itself be a use, and the check for expiry below could not pass.
    const std::weak_ptr<const ui::Sprite> first = engine.Find("Panel")->GetComponent<ui::Image>()->sprite;
    ASSERT_FALSE(first.expired());

    // An empty scene takes the old one's place. By the end of its first frame the old Image must
    // be gone, and with it the last owner of the sprite.
    Load(R"({"objects": []})");
    EXPECT_TRUE(first.expired());

    Load(scene);
    const auto again = engine.Find("Panel")->GetComponent<ui::Image>()->sprite;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->texture()->width(), 4u);
    // Ghost was named in two loads but the log holds one error, so the failure is remembered
    // across scenes, while the freed panel picture is read again.
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error).size(), 1u);
}

}  // namespace
