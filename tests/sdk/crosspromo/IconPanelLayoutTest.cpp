// The promotion icon of the shipped scene follows each screen's placement: the button fills the
// panel at the placement's size, the badge and the hide control keep to the panel's corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/FlowComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/MediaComponents.h"
#include "platform/services/Services.h"
#include "platform/ui/PictureSet.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/UiComponents.h"
#include "sdk/SdkComponents.h"
#include "sdk/crosspromo/CrossPromoClientController.h"

namespace {

using engine::Vec2;

class IconPanelLayoutTest : public testing::Test {
  protected:
    IconPanelLayoutTest() : serviceSet{.log = &log}, scope(serviceSet) {
        ui::RegisterComponents(registry);
        media::RegisterComponents(registry);
        sdk::RegisterComponents(registry);
        // The shipped first scene also holds the game's splash.
        game::RegisterFlowComponents(registry);
        const auto file = std::filesystem::path(POUNCE_CONTENT_DIR) / "scenes" / "Splash.json";
        auto scene = engine::SceneData::FromFile(file, problems);
        const engine::SceneContext context{registry, {}};
        if (scene) engine.BuildDormant([&](engine::Engine& e) { scene->Instantiate(e, context, problems); });
    }

    const ui::RectTransform& Rect(const std::string& path) const {
        return *engine.FindIncludingInactive("CrossPromoCanvas/CrossPromoPanel" + path)
                    ->GetComponent<ui::RectTransform>();
    }

    services::CaptureLogSink log;
    services::ServiceSet serviceSet;
    services::ScopedServices scope;
    // The splash names its pictures, which load as the scene's fields are read.
    ui::PictureCache pictureCache{std::filesystem::path(POUNCE_CONTENT_DIR) / "textures"};
    ui::PictureSet pictures{&pictureCache};
    ui::ScopedPictures scopedPictures{pictures};
    engine::ComponentRegistry registry;
    engine::Engine engine;
    std::vector<std::string> problems;
};

TEST_F(IconPanelLayoutTest, TheIconTakesTheSizeOfEachScreensPlacement) {
    ASSERT_TRUE(problems.empty()) << problems.front();
    auto* controller =
        engine.FindIncludingInactive("CrossPromoCanvas")->GetComponent<CrossPromoClientController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->_crossPromoModel.size(), 4u);
    for (const CrossPromoModel& placement : controller->_crossPromoModel) {
        SCOPED_TRACE(static_cast<int>(placement._screenName));
        controller->ShowIcons(placement._screenName);
        const ui::RectPlacement panel = ui::RectPlacement::Of(Rect(""), {1280, 720});
        EXPECT_EQ(panel.centre, Vec2(placement.iconPosition.x, placement.iconPosition.y));
        EXPECT_EQ(panel.size, placement.iconSize);

        const ui::RectPlacement button = ui::RectPlacement::Of(Rect("/IconButton"), panel.size);
        EXPECT_EQ(button.centre, Vec2(0, 0));
        EXPECT_EQ(button.size, placement.iconSize);
        // The badge hangs inside the top right corner, the hide control inside the top left.
        const Vec2 half = placement.iconSize * 0.5f;
        const ui::RectPlacement badge = ui::RectPlacement::Of(Rect("/Badge"), panel.size);
        EXPECT_EQ(badge.centre, half - Vec2(20, 20));
        EXPECT_EQ(badge.size, Vec2(40, 40));
        const ui::RectPlacement hide = ui::RectPlacement::Of(Rect("/HideButton"), panel.size);
        EXPECT_EQ(hide.centre, Vec2(-half.x + 15, half.y - 15));
        EXPECT_EQ(hide.size, Vec2(36, 36));
    }
}

}  // namespace
