// UI components authored in a scene: the registry names them and their fields land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace {

class UiSceneDataTest : public testing::Test {
  protected:
    UiSceneDataTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        ui::RegisterComponents(registry);
    }

    // Loads `text` as scene 0 and runs its first frame.
    void Load(const std::string& text) {
        auto scene = engine::SceneData::FromText(text, "Menu.json", problems);
        ASSERT_TRUE(scene.has_value());
        engine.SetBuildList({{"Menu", [this, scene = *scene](engine::Engine& e) {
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
    Load(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [12.5, -40], "sizeDelta": [320, 96]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"interactable": false}}]},
            {"name": "Quit", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})");
    EXPECT_EQ(problems, std::vector<std::string>{});

    engine::GameObject* play = engine.Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    auto* rect = play->GetComponent<ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(12.5f, -40.0f));
    EXPECT_EQ(rect->sizeDelta, engine::Vec2(320.0f, 96.0f));
    ASSERT_NE(play->GetComponent<ui::Image>(), nullptr);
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

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("'sizeDelta'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("'interactable'"), std::string::npos) << problems[1];
    engine::GameObject* play = engine.Find("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<ui::RectTransform>()->sizeDelta, engine::Vec2(100.0f, 100.0f));
    EXPECT_TRUE(play->GetComponent<ui::Button>()->interactable);
}

}  // namespace
