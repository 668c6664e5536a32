// Which canvas a UI object draws under, and the order canvases draw in.
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace {

// Canvases here are real components on engine objects, because the nearest-canvas lookup depends
// on the object tree and on enabled states. The draw order test needs only their mode and sorting
// order.
class CanvasTest : public testing::Test {
  protected:
    CanvasTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

    ui::Canvas& MakeCanvas(const char* name, int renderMode, int sortingOrder) {
        auto& canvas = engine.CreateGameObject(name).AddComponent<ui::Canvas>();
        canvas.renderMode = renderMode;
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
};

TEST_F(CanvasTest, CameraCanvasesComeFirstThenEachModeBySortingOrderKeepingTies) {
    const ui::Canvas& hud = MakeCanvas("Hud", ui::Canvas::kScreenSpaceOverlay, 5);
    const ui::Canvas& menu = MakeCanvas("Menu", ui::Canvas::kScreenSpaceOverlay, -1);
    const ui::Canvas& world = MakeCanvas("World", ui::Canvas::kScreenSpaceCamera, 10);
    const ui::Canvas& sky = MakeCanvas("Sky", ui::Canvas::kScreenSpaceCamera, 0);
    const ui::Canvas& popup = MakeCanvas("Popup", ui::Canvas::kScreenSpaceOverlay, 5);
    // The mode outranks the sorting order: World at 10 still comes before Menu at -1. Hud and
    // Popup tie at 5 and keep the order they have in the list passed in.
    EXPECT_EQ(ui::Canvas::DrawOrder({&hud, &menu, &world, &sky, &popup}),
              (std::vector<const ui::Canvas*>{&sky, &world, &menu, &hud, &popup}));
}

TEST_F(CanvasTest, ObjectDrawsUnderTheNearestEnabledCanvasAbove) {
    ui::Canvas& outer = MakeCanvas("Outer", 0, 0);
    auto& panel = engine.CreateGameObject("Panel", &outer.transform());
    ui::Canvas& inner = panel.AddComponent<ui::Canvas>();
    auto& label = engine.CreateGameObject("Label", &panel.transform());
    EXPECT_EQ(ui::Canvas::Of(label), &inner);
    // Only the component is disabled. Panel stays active and stays Label's parent, so the search
    // passes over it and goes on up to Outer.
    inner.SetEnabled(false);
    EXPECT_EQ(ui::Canvas::Of(label), &outer);
    // With no canvas on the object or above it the answer is null, which callers have to expect.
    EXPECT_EQ(ui::Canvas::Of(engine.CreateGameObject("Loose")), nullptr);
}

}  // namespace
