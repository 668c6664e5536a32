// Where the world-space canvases fall on the window, worked out without GL: each the camera sees
// at its projected centre and at the size its distance gives, the farthest first; none behind the
// camera, none behind something on another layer than its own, and no screen canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/WorldCanvases.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"

namespace {

using engine::Vec3;

class WorldCanvasesTest : public testing::Test {
  protected:
    WorldCanvasesTest() : serviceSet_{.log = &log_}, scope_(serviceSet_) {
        // At the origin looking along +Z; tan(45) = 1, so a metre at distance d spans 1 / (2 d) of
        // the picture's height.
        auto& camera = engine_.CreateGameObject("Camera").AddComponent<render::Camera>();
        camera.fieldOfView = 90.0f;
        camera.nearClipPlane = 0.1f;
        camera.farClipPlane = 100.0f;
        camera.SetPixelSize(200, 100);
    }

    void Canvas(const std::string& name, const Vec3& at, float unit, int mode = ui::Canvas::kWorldSpace,
                int layer = 0) {
        engine::GameObject& object = engine_.CreateGameObject(name);
        object.transform().localPosition = at;
        object.transform().localScale = Vec3(unit);
        object.SetLayer(layer);
        object.AddComponent<ui::Canvas>().renderMode = mode;
    }

    void Wall(const Vec3& at, int layer) {
        engine::GameObject& object = engine_.CreateGameObject("Wall");
        object.transform().localPosition = at;
        object.SetLayer(layer);
        object.AddComponent<physics::BoxCollider>().size = {4.0f, 4.0f, 0.5f};
    }

    services::CaptureLogSink log_;
    services::ServiceSet serviceSet_;
    services::ScopedServices scope_;
    engine::Engine engine_;
    physics::PhysicsWorld world_{engine_};
};

TEST_F(WorldCanvasesTest, EachSeenCanvasAtItsProjectedCentreAndDistancesSizeFarthestFirst) {
    Canvas("Near", {0.0f, 0.0f, 2.0f}, 0.01f);
    Canvas("Far", {1.0f, 1.0f, 4.0f}, 0.02f);
    Canvas("Behind", {0.0f, 0.0f, -3.0f}, 0.01f);
    Canvas("Walled", {0.0f, 0.0f, 10.0f}, 0.01f, ui::Canvas::kWorldSpace, 5);
    Wall({0.0f, 0.0f, 6.0f}, 0);
    Canvas("OverItsOwnKind", {-20.0f, 0.0f, 40.0f}, 0.01f, ui::Canvas::kWorldSpace, 3);
    Wall({-10.0f, 0.0f, 20.0f}, 3);  // on the canvas's own layer: it does not hide it
    Canvas("Screen", {0.0f, 0.0f, 5.0f}, 1.0f, ui::Canvas::kScreenSpaceOverlay);
    engine_.Step(0.02);  // the walls join the physics world

    // A window half the picture's size: a pixel is half a window point.
    const auto placed = desktop::PlaceWorldCanvases(engine_, 50.0f);
    std::vector<std::string> names;
    for (const auto& p : placed)
        names.push_back(p.canvas->gameObject().name());
    ASSERT_EQ(names, (std::vector<std::string>{"OverItsOwnKind", "Far", "Near"}));

    struct Expected {
        float x, y, scale, distance;
    };
    // Near: the picture's middle; 50 points per 2 m of height at 2 m, a centimetre a unit.
    // Far: a metre right and up at 4 m lands an eighth and a quarter of the way out; the one at
    // 40 m, 20 m to the left, a quarter of the way out on the left.
    const Expected expected[] = {
        {37.5f, 25.0f, 0.00625f, 40.0f}, {56.25f, 18.75f, 0.125f, 4.0f}, {50.0f, 25.0f, 0.125f, 2.0f}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NEAR(placed[i].centre.x, expected[i].x, 1e-3f);
        EXPECT_NEAR(placed[i].centre.y, expected[i].y, 1e-3f);
        EXPECT_NEAR(placed[i].scale, expected[i].scale, 1e-5f);
        EXPECT_NEAR(placed[i].distance, expected[i].distance, 1e-4f);
    }
}

TEST_F(WorldCanvasesTest, WithoutACameraNothingIsPlaced) {
    engine_.Find("Camera")->SetActive(false);
    Canvas("Near", {0.0f, 0.0f, 2.0f}, 0.01f);
    EXPECT_TRUE(desktop::PlaceWorldCanvases(engine_, 50.0f).empty());
}

}  // namespace
