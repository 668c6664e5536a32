// Which camera is the main one, and where its rays and frustum point with the engine's
// conventions (Y up, looking along the transform's forward).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Checks how a camera is chosen and how its rays, matrices and frustum agree with one another.
// Each test creates cameras in a real engine, sets their lens and transform, runs one step and
// then compares results with values worked out by hand. Rays and matrices are also checked against
// each other: a point taken from a ray must project back to the place the ray was asked for. The
// engine runs with a log sink owned by the fixture.
class CameraTest : public testing::Test {
  protected:
    CameraTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

    // Sets only the name and the depth that ranks the camera; it stays at the origin, unturned,
    // until a test moves it. The engine owns the object, so the reference is good only while the
    // component lives.
    render::Camera& CameraAt(const std::string& name, float depth) {
        auto& camera = engine.CreateGameObject(name).AddComponent<render::Camera>();
        camera.depth = depth;
        return camera;
    }

    // The order of these members matters: the set takes the sink's address, the scope takes the
    // set, and the engine is built last, with the services already in place. Destruction runs the
    // other way, so the engine goes first.
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
};

// Compares each component on its own with an absolute tolerance, and names the case in the failure
// message.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(CameraTest, MainIsTheEnabledCameraOnAnActiveObjectWithTheGreatestDepth) {
    // With no camera at all the answer is null, not an error.
    EXPECT_EQ(render::Camera::main(engine), nullptr);
    auto& low = CameraAt("Low", -1.0f);
    auto& high = CameraAt("High", 5.0f);
    auto& middle = CameraAt("Middle", 2.0f);
    engine.Step(0.02);
    EXPECT_EQ(render::Camera::main(engine), &high);

    // No step runs between these changes and the checks, so the choice has to reflect the state at
    // the moment of the call.
    high.SetEnabled(false);
    EXPECT_EQ(render::Camera::main(engine), &middle);
    middle.gameObject().SetActive(false);
    EXPECT_EQ(render::Camera::main(engine), &low);
    high.SetEnabled(true);
    EXPECT_EQ(render::Camera::main(engine), &high);

    // A camera under an inactive parent is not active in the hierarchy either.
    auto& parent = engine.CreateGameObject("Rig");
    auto& child = engine.CreateGameObject("Child", &parent.transform()).AddComponent<render::Camera>();
    // Depth 10 beats High's 5, so only the parent's inactivity can hand the choice back to High.
    child.depth = 10.0f;
    engine.Step(0.02);
    EXPECT_EQ(render::Camera::main(engine), &child);
    parent.SetActive(false);
    EXPECT_EQ(render::Camera::main(engine), &high);
}

TEST_F(CameraTest, RaysRunThroughTheViewportByFieldOfViewAndAspect) {
    auto& camera = CameraAt("Eye", 0.0f);
    camera.fieldOfView = 90.0f;  // tan(45) = 1: corners are one unit up/down per unit ahead
    camera.nearClipPlane = 0.5f;
    camera.SetPixelSize(200, 100);  // aspect 2
    camera.transform().localPosition = {1.0f, 2.0f, 3.0f};
    engine.Step(0.02);

    struct Case {
        Vec2 viewport;
        // Follows from the viewport as ((2x - 1) * aspect, 2y - 1, 1). For (0.75, 0.5) that is
        // (0.5 * 2, 0, 1) = (1, 0, 1).
        Vec3 along;  // in the camera's space before normalising, z = 1
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.0f, 0.0f, 1.0f}},   {{1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}},
        {{0.0f, 0.0f}, {-2.0f, -1.0f, 1.0f}}, {{1.0f, 0.0f}, {2.0f, -1.0f, 1.0f}},
        {{0.0f, 1.0f}, {-2.0f, 1.0f, 1.0f}},  {{0.75f, 0.5f}, {1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const std::string what =
            "viewport " + std::to_string(c.viewport.x) + "," + std::to_string(c.viewport.y);
        const render::Ray ray = camera.ViewportPointToRay(c.viewport);
        ExpectNear(ray.direction, glm::normalize(c.along), what);
        // The ray starts on the near plane, not at the eye. Since along has z = 1, half of it
        // reaches depth 0.5: for the corner (1, 1) the origin is (1, 2, 3) + (1, 0.5, 0.5) = (2,
        // 2.5, 3.5). Adding it unrotated works because the camera is not turned yet.
        ExpectNear(ray.origin, Vec3(1.0f, 2.0f, 3.0f) + c.along * 0.5f, what);
        // Pixels count from the bottom left, y upwards, so viewport (0.75, 0.5) is pixel (150, 50)
        // with no flip.
        const render::Ray screen = camera.ScreenPointToRay(c.viewport * Vec2(200.0f, 100.0f));
        ExpectNear(screen.direction, ray.direction, what + " in pixels");
        // And back: a point on the ray falls on its pixel, as far ahead as it is along forward.
        const Vec3 back = camera.WorldToScreenPoint(screen.origin + c.along * 7.0f);
        // The third component is depth along forward, not distance along the ray: 0.5 to the near
        // plane plus 7 more.
        ExpectNear(back, Vec3(c.viewport * Vec2(200.0f, 100.0f), 0.5f + 7.0f), what + " back to the picture");
    }
    EXPECT_LE(camera.WorldToScreenPoint({1.0f, 2.0f, 1.0f}).z, 0.0f) << "behind the camera";

    // Turned 90 degrees about Y, forward is +X and the centre ray follows it.
    camera.transform().localRotation = engine::QuatFromEuler({0.0f, 90.0f, 0.0f});
    // Read without another step, so the ray must use the transform as it is now.
    ExpectNear(camera.ViewportPointToRay({0.5f, 0.5f}).direction, camera.transform().forward(), "turned");
    ExpectNear(camera.transform().forward(), {1.0f, 0.0f, 0.0f}, "turned forward");
}

TEST_F(CameraTest, TheMatricesPutWhatIsAheadInTheMiddleOfThePicture) {
    auto& camera = CameraAt("Eye", 0.0f);
    camera.transform().localPosition = {0.0f, 1.0f, -5.0f};
    camera.transform().localRotation = engine::QuatFromEuler({0.0f, 30.0f, 0.0f});
    engine.Step(0.02);
    // The view matrix applies first, taking world to camera space, then the projection.
    const engine::Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const auto project = [&](const Vec3& world) {
        const engine::Vec4 clip = viewProjection * engine::Vec4(world, 1.0f);
        // The division by w turns clip space into the picture's range of -1 to 1; it needs a point
        // that is not in the camera's own plane.
        return Vec3(clip) / clip.w;
    };
    const Vec3 ahead = camera.transform().position() + camera.transform().forward() * 10.0f;
    const Vec3 centre = project(ahead);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);
    // Right and up in the world stay right and up on screen.
    EXPECT_GT(project(ahead + camera.transform().right()).x, 0.0f);
    EXPECT_GT(project(ahead + camera.transform().up()).y, 0.0f);
    // A ray through a viewport point lands on that point of the picture.
    const render::Ray ray = camera.ViewportPointToRay({0.8f, 0.3f});
    const Vec3 onScreen = project(ray.origin + ray.direction * 20.0f);
    // The viewport's 0 to 1 maps to -1 to 1: 2 * 0.8 - 1 = 0.6 and 2 * 0.3 - 1 = -0.4.
    EXPECT_NEAR(onScreen.x, 0.6f, 1e-4f);
    EXPECT_NEAR(onScreen.y, -0.4f, 1e-4f);
}

TEST_F(CameraTest, FrustumCullingKeepsWhatMayBeSeenAndDropsTheRest) {
    auto& camera = CameraAt("Eye", 0.0f);
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 100.0f;
    camera.SetPixelSize(100, 100);
    engine.Step(0.02);
    // The matrix includes the view, so the frustum is in world space and boxes are tested by their
    // world placement.
    const render::Frustum frustum =
        render::Frustum::FromMatrix(camera.projectionMatrix() * camera.worldToCameraMatrix());

    struct Case {
        const char* what;
        Vec3 position;
        Vec3 scale;
        float yaw;
        bool visible;
    };
    // With 60 degrees and a square picture, the view reaches 10 * tan(30), about 5.77, to each
    // side at z = 10. The box at x = -20 scaled by 30 spans -35 to -5 and gets in; the long box
    // turned spans -24 to -4, but unturned ends at -13.5, outside even at z = 20, where the half
    // width is 11.5. The box at the camera only reaches z = 0.5, the near plane, so touching
    // counts as visible.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, Vec3(1), 0, true},
        {"behind", {0, 0, -10}, Vec3(1), 0, false},
        {"straddling the camera", {0, 0, 0}, Vec3(1), 0, true},
        {"left, out of view", {-20, 0, 10}, Vec3(1), 0, false},
        {"above, out of view", {0, 20, 10}, Vec3(1), 0, false},
        {"beyond the far plane", {0, 0, 102}, Vec3(1), 0, false},
        {"across the far plane", {0, 0, 100.2f}, Vec3(1), 0, true},
        {"left but scaled into view", {-20, 0, 10}, {30, 1, 1}, 0, true},
        {"a long box turned into view", {-14, 0, 10}, {1, 1, 20}, 90, true},
        {"the same box not turned", {-14, 0, 10}, {1, 1, 20}, 0, false},
    };
    for (const Case& c : cases) {
        const engine::Mat4 placed =
            engine::ComposeTrs(c.position, engine::QuatFromEuler({0, c.yaw, 0}), c.scale);
        EXPECT_EQ(frustum.Intersects(Vec3(-0.5f), Vec3(0.5f), placed), c.visible) << c.what;
    }
}

}  // namespace
