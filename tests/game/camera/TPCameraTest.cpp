// The third-person camera: its formulas with numbers worked by hand, the selection of states and
// points, and the follow and fixed-point steps in a small headless scene with physics.
#include "game/camera/TPCamera.h"

#include "game/camera/CharacterTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorControllerCache.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec3;
using game::TPCamera;
using game::TPCameraMode;
using game::TPCameraState;

// Checks the third-person camera at three levels: static formulas with worked numbers, state and
// look point selection, and whole steps in a scene where the placed camera is measured. The scene
// tests share a fixture with a hero, its guns and four camera states, and advance it by stepping
// the engine. Where an exact position matters they switch smoothing off, since a blended step
// covers just part of the way. The last tests parse the hero's camera list and character template
// as data, with no scene.
constexpr double kStep = 0.02;  // one frame is one physics step

// Compares each component to within 0.001, which leaves room for rounding in rotations and
// physics, and prints both vectors when they differ.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what = "") {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-3f)))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Wrapping comes before clamping: 390 within -40 to 80 becomes 30, where clamping first would give
// 80. Exactly 360 or -360 is not wrapped, and 725 loses two turns to give 5.
TEST(TPCameraFormulaTest, ClampAngleWrapsOnceAFullTurnIsPassedThenClamps) {
    const struct {
        float angle, min, max, expected;
    } cases[] = {
        {370.0f, -360.0f, 360.0f, 10.0f},    {-370.0f, -360.0f, 360.0f, -10.0f},
        {725.0f, -360.0f, 360.0f, 5.0f},     {360.0f, -360.0f, 360.0f, 360.0f},
        {-360.0f, -360.0f, 360.0f, -360.0f}, {100.0f, -40.0f, 80.0f, 80.0f},
        {-50.0f, -40.0f, 80.0f, -40.0f},     {390.0f, -40.0f, 80.0f, 30.0f},
        {-400.0f, -40.0f, 80.0f, -40.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(TPCamera::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// Blending 5% of the remaining way per step: 1.5 toward 3.5 is 1.6, then 1.695; the mode, zoom
// flag and points switch at once.
TEST(TPCameraFormulaTest, SlerpCoversTheGivenShareOfTheRemainingWay) {
    // The first argument of Slerp is the one changed and the second is the goal, so this state
    // starts with the default numbers and moves toward Aim.
    TPCameraState to("Default");
    TPCameraState from("Aim");
    from.defaultDistance = 3.5f;
    from.fixedAngle = {20.0f, -10.0f};
    from.cullingMinDist = 1.1f;
    from.useZoom = true;
    from.cameraMode = TPCameraMode::FixedAngle;
    from.lookPoints = {{"door", {1, 2, 3}, {}, false}};

    TPCamera::Slerp(to, from, 0.05f);
    EXPECT_EQ(to.Name, "Aim");
    EXPECT_FLOAT_EQ(to.defaultDistance, 1.6f);
    // Angles blend like the other numbers, from 0: 5% of 20 is 1 and 5% of -10 is -0.5.
    EXPECT_FLOAT_EQ(to.fixedAngle.x, 1.0f);
    EXPECT_FLOAT_EQ(to.fixedAngle.y, -0.5f);
    // From 0.1 toward 1.1 the remaining way is 1, so 5% of it adds 0.05.
    EXPECT_FLOAT_EQ(to.cullingMinDist, 0.15f);
    EXPECT_FLOAT_EQ(to.forward, -1.0f);  // equal on both sides: unchanged
    EXPECT_TRUE(to.useZoom);
    EXPECT_EQ(to.cameraMode, TPCameraMode::FixedAngle);
    ASSERT_EQ(to.lookPoints.size(), 1u);
    TPCamera::Slerp(to, from, 0.05f);
    // The share applies to what is left, not to the original gap: 1.6 + 0.05 * (3.5 - 1.6) =
    // 1.695.
    EXPECT_NEAR(to.defaultDistance, 1.695f, 1e-5f);
    TPCamera::Slerp(to, from, 7.0f);  // clamped to the whole way
    EXPECT_FLOAT_EQ(to.defaultDistance, 3.5f);
}

// The pivot-height factor of the follow step's height test: 0 while the distance is within 0.2
// above cullingMinDist, 1 once it is below it, and the share in between beyond.
TEST(TPCameraFormulaTest, CullingHeightFactorIsZeroJustAboveTheMinimumAndOneBelowIt) {
    const struct {
        float distance, minDist, expected;
    } cases[] = {
        {0.25f, 0.1f, 0.0f},                       // 0.15 above: within 0.2
        {0.3f, 0.1f, 0.0f},                        // exactly 0.2 above
        {0.5f, 0.1f, 0.5f},                        // (0.5 - 0.2 - 0.1) / (0.5 - 0.1)
        {2.1f, 0.1f, 0.9f},  {0.05f, 0.1f, 1.0f},  // below the minimum
        {0.1f, 0.1f, 0.0f},                        // at it: nothing to divide
    };
    // For 2.1 over a minimum of 0.1 the share is (2.1 - 0.2 - 0.1) / (2.1 - 0.1) = 1.8 / 2 = 0.9.
    // The row with equal values guards the division, whose divisor would be 0.
    for (const auto& c : cases)
        EXPECT_NEAR(TPCamera::CullingHeightFactor(c.distance, c.minDist), c.expected, 1e-5f) << c.distance;
}

// A small scene with the hero at the origin facing +z, the guns as its child and the camera on its
// own object. The pointers refer to objects the engine owns, so they are valid just as long as the
// engine member and the object itself.
class TPCameraTest : public testing::Test {
  protected:
    TPCameraTest() : scopedServices(serviceSet) {
        auto list = std::make_shared<game::TPCameraListData>();
        TPCameraState aim("Aim");
        // Both numbers differ from Default's 1.5 and 0.35, so a test can tell which state has been
        // taken.
        aim.defaultDistance = 1.0f;
        aim.right = 0.6f;
        TPCameraState zoom("Zoom");
        zoom.useZoom = true;
        TPCameraState fixed("Gate");
        fixed.cameraMode = TPCameraMode::FixedPoint;
        // Point A has its last flag off and makes the camera look at the character; B has it on
        // and uses its own angles, pitch 30 and yaw 180.
        fixed.lookPoints = {{"A", {10, 5, 0}, {}, false}, {"B", {0, 5, 10}, {30, 180, 0}, true}};
        list->tpCameraStates.push_back(aim);
        list->tpCameraStates.push_back(zoom);
        list->tpCameraStates.push_back(fixed);
        // The finished list holds Default first, as a new list does, then Aim, Zoom and Gate. It
        // is shared as const, so blending has to work on the camera's own copy.
        states = list;

        hero = &engine.CreateGameObject("Hero");
        guns = &engine.CreateGameObject("Guns", &hero->transform());
        engine::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
        // The camera stays inactive while its target, guns and state list are assigned, so it does
        // not start up half wired.
        cameraObject.SetActive(false);
        view = &cameraObject.AddComponent<render::Camera>();
        view->nearClipPlane = 0.3f;
        camera = &cameraObject.AddComponent<TPCamera>();
        camera->target = hero;
        camera->GorillaPlayer = hero;
        camera->Guns = guns;
        camera->CameraStateList = states;
        cameraObject.SetActive(true);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kStep);
    }

    services::CaptureLogSink logSink;
    // Declared before scopedServices, which is constructed from it, and before the engine, so that
    // logging still has its sink while the engine is torn down.
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
    std::shared_ptr<const game::TPCameraListData> states;
    engine::GameObject* hero = nullptr;
    engine::GameObject* guns = nullptr;
    render::Camera* view = nullptr;
    TPCamera* camera = nullptr;
};

TEST_F(TPCameraTest, InitStartsInTheDefaultStateAtItsDistanceAndHeight) {
    // The camera has set itself up by the end of one step, which is why the tests that call
    // ChangeState take a step first.
    Steps(1);
    EXPECT_EQ(camera->currentStateName, "Default");
    EXPECT_EQ(camera->currentState.Name, "Default");
    EXPECT_FLOAT_EQ(camera->distance, 1.5f);
    EXPECT_FLOAT_EQ(camera->targetHeight, 1.5f);
    EXPECT_TRUE(camera->useSmooth);
    // The camera creates this helper object itself; nothing in the fixture makes it.
    ASSERT_TRUE(camera->targetLookAt);
    EXPECT_EQ(camera->targetLookAt->name(), "targetLookAt");
    EXPECT_EQ(TPCamera::instance(), camera);
}

TEST_F(TPCameraTest, TheSameStateAgainChangesNothingAndAnUnknownOneFallsBackToTheFirst) {
    Steps(1);
    camera->ChangeState("Aim", true);
    // The zoom takes Aim's distance of 1 at once, while the working copy of the state still has to
    // blend toward it.
    EXPECT_FLOAT_EQ(camera->currentZoom, 1.0f);
    Steps(1);  // the working copy takes the selected state's name as it blends
    EXPECT_EQ(camera->currentState.Name, "Aim");
    // 2.5 and 3 are markers that a real change of state would overwrite. Both survive the repeated
    // request, and so does smoothing although false is passed, so the call leaves everything as it
    // was.
    camera->currentZoom = 2.5f;
    camera->indexLookPoint = 3;
    camera->ChangeState("Aim", false);
    EXPECT_FLOAT_EQ(camera->currentZoom, 2.5f);
    EXPECT_EQ(camera->indexLookPoint, 3);
    EXPECT_TRUE(camera->useSmooth);

    // The first pass comes from Aim, the second from Default. The second shows that an unknown
    // name counts as a change each time, even when the fallback is already the current state.
    for (int i = 0; i < 2; ++i) {
        // A marker that has to give way to Default's distance of 1.5, which shows that the change
        // really ran.
        camera->currentZoom = 9.0f;
        camera->ChangeState("Sneak", true);
        EXPECT_EQ(camera->currentStateName, "Default") << "the first state stands in, under its own name";
        EXPECT_FLOAT_EQ(camera->currentZoom, 1.5f);
        EXPECT_EQ(camera->indexList, 0);
        Steps(1);  // the working copy is "Default" now, and "Sneak" still matches nothing
    }
}

TEST_F(TPCameraTest, AChangeWithoutSmoothingCopiesTheStateButKeepsTheCurrentAngles) {
    Steps(1);
    // Angles Aim does not have, so the checks below can tell the camera's current view from the
    // state's own fixedAngle.
    camera->mouseX = 40.0f;
    camera->mouseY = 12.0f;
    camera->ChangeState("Aim", false);
    EXPECT_EQ(camera->currentState.Name, "Aim");
    EXPECT_FLOAT_EQ(camera->currentState.defaultDistance, 1.0f);
    EXPECT_FLOAT_EQ(camera->currentState.right, 0.6f);
    // The copied state gets the current yaw and pitch in its fixedAngle, so the switch does not
    // swing the view.
    EXPECT_FLOAT_EQ(camera->currentState.fixedAngle.x, 40.0f);
    EXPECT_FLOAT_EQ(camera->currentState.fixedAngle.y, 12.0f);
    EXPECT_FALSE(camera->useSmooth);
}

TEST_F(TPCameraTest, LookPointsAreSelectedByNameOrFallBackToTheFirst) {
    Steps(1);
    camera->ChangeState("Gate", "B", false);
    EXPECT_EQ(camera->currentState.cameraMode, TPCameraMode::FixedPoint);
    EXPECT_EQ(camera->indexLookPoint, 1);
    // An unknown name selects index 0 rather than keeping index 1, the point selected before.
    camera->ChangePoint("nowhere");
    EXPECT_EQ(camera->indexLookPoint, 0);
    camera->ChangePoint("B");
    EXPECT_EQ(camera->indexLookPoint, 1);
    camera->ChangeState("Gate", "A", true);  // same state: only the point and smoothing change
    EXPECT_EQ(camera->indexLookPoint, 0);
    EXPECT_TRUE(camera->useSmooth);
    // Gate has two points, with indices 0 and 1, so 2 is the first index past the end.
    camera->indexLookPoint = 2;
    EXPECT_FALSE(camera->isValidFixedPoint());
}

TEST_F(TPCameraTest, LookInputFollowsTheModeAndZoomOnlyCountsWithUseZoom) {
    Steps(1);
    camera->mouseX = 0.0f;
    camera->mouseY = 0.0f;
    // Input is scaled by 3, and vertical input is subtracted: 2 gives a yaw of 6 and 5 gives a
    // pitch of -15.
    camera->RotateCamera(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(camera->mouseX, 6.0f);
    EXPECT_FLOAT_EQ(camera->mouseY, -15.0f);
    // 20 would bring the pitch to -15 - 60 = -75, which the lower limit cuts to -40.
    camera->RotateCamera(0.0f, 20.0f);
    EXPECT_FLOAT_EQ(camera->mouseY, -40.0f);  // clamped at yMinLimit

    // The current state is Default, which has no useZoom, so after a step the zoom matches the
    // distance again.
    camera->Zoom(0.1f);
    Steps(1);
    EXPECT_NEAR(camera->currentZoom, camera->distance, 1e-6f)
        << "without useZoom the distance follows the state";

    camera->ChangeState("Zoom", false);
    camera->Zoom(-0.1f);  // 1.5 + 1 = 2.5
    Steps(1);
    EXPECT_FLOAT_EQ(camera->currentZoom, 2.5f);
    // The input is multiplied by -10, so this asks for 2.5 + 10 = 12.5 and ends at the limit of 3.
    camera->Zoom(-1.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(camera->currentZoom, 3.0f);  // clamped at maxDistance

    TPCameraState angled("Angled");
    angled.cameraMode = TPCameraMode::FixedAngle;
    angled.fixedAngle = {90.0f, 10.0f};
    // Written straight into the working copy, as no state in the fixture's list has the
    // fixed-angle mode.
    camera->currentState = angled;
    camera->RotateCamera(5.0f, 5.0f);
    // In this mode the look input is ignored and the yaw and pitch come from the state's
    // fixedAngle.
    EXPECT_FLOAT_EQ(camera->mouseX, 90.0f);
    EXPECT_FLOAT_EQ(camera->mouseY, 10.0f);
}

// Unsmoothed, one step puts the camera behind the shoulder: the pivot 1.5 m over the character,
// the camera 1.5 m along normalize(-forward + 0.35 right), looking along the pivot's forward.
TEST_F(TPCameraTest, TheFollowStepPlacesTheCameraBehindTheShoulderAndAimsOnlyTheGuns) {
    hero->transform().localPosition = {2.0f, 0.0f, 3.0f};
    camera->offSetPlayerPivot = 0.5f;
    Steps(1);
    // With smoothing on, the camera would cover a part of the way per step, and the exact
    // positions below would not be reached in one.
    camera->useSmooth = false;
    camera->RotateCamera(0.0f, 5.0f);  // pitch -15: the guns aim up, the camera stays level
    Steps(1);
    // The height is the hero's 0 plus the target height of 1.5 plus the pivot offset of 0.5; x and
    // z are the hero's own.
    const Vec3 pivot{2.0f, 2.0f, 3.0f};
    ExpectNear(camera->cPos, pivot, "pivot");
    // The hero faces +z, so behind is -z and the shoulder offset of 0.35 lies along +x.
    // Normalizing keeps the camera 1.5 from the pivot whatever the offset.
    const Vec3 dir = glm::normalize(Vec3(0.35f, 0.0f, -1.0f));
    ExpectNear(camera->transform().position(), pivot + dir * 1.5f, "camera");
    ExpectNear(camera->transform().forward(), {0.0f, 0.0f, 1.0f}, "looks along the pivot");
    // The expected direction is +z pitched by -15 degrees, the angle the look input left.
    ExpectNear(guns->transform().forward(), engine::QuatFromEuler({-15.0f, 0.0f, 0.0f}) * Vec3(0, 0, 1),
               "guns");
}

// A wall 1 m behind the pivot: the camera pulls in to the nearest hit of its four rays.
TEST_F(TPCameraTest, AnObstacleBehindPullsTheCameraIn) {
    auto& wall = engine.CreateGameObject("Wall").AddComponent<physics::BoxCollider>();
    // The wall is 1 thick and centred at z = -1.5, so its near face is at -1. Unobstructed, the
    // camera would be about 1.42 behind the pivot, inside the wall.
    wall.transform().localPosition = {0.0f, 1.5f, -1.5f};
    wall.size = {10.0f, 10.0f, 1.0f};
    Steps(2);
    camera->useSmooth = false;
    Steps(1);
    // A range rather than exactly 1, because the rays run to the four near-plane corners and the
    // line to the camera slants toward the shoulder.
    EXPECT_LT(camera->distance, 1.2f);
    EXPECT_GT(camera->distance, 0.8f);
    EXPECT_GT(camera->transform().position().z, -1.0f) << "in front of the wall's face";
}

// Pressed right up to the pivot the camera would show the inside of the character: its renderers
// are off while the camera is that close, and on again once it draws back.
TEST_F(TPCameraTest, ACameraPressedIntoTheCharacterHidesItUntilItDrawsBack) {
    // The renderer sits on a child of the hero, so the camera has to look below the character
    // object to find what to hide.
    engine::GameObject& body = engine.CreateGameObject("Body", &hero->transform());
    auto& skin = body.AddComponent<render::SkinnedMeshRenderer>();
    auto& wall = engine.CreateGameObject("Wall").AddComponent<physics::BoxCollider>();
    wall.transform().localPosition = {0.0f, 1.5f, -0.7f};  // its face 0.2 m behind the pivot
    wall.size = {10.0f, 10.0f, 1.0f};
    Steps(2);
    camera->useSmooth = false;
    Steps(1);
    // The hiding depends on this closeness, so the test stops here if the camera was not pressed
    // in far enough.
    ASSERT_LT(camera->distance, 0.6f);
    EXPECT_FALSE(skin.enabled());
    // Removing the wall, rather than moving the hero, lets the camera draw back to its full
    // distance with nothing else changed.
    engine.Destroy(wall.gameObject());
    Steps(2);
    EXPECT_GT(camera->distance, 1.0f);
    EXPECT_TRUE(skin.enabled());
}

// The first ray's hit replaces desiredDistance even when it is longer; later rays only shorten it.
TEST_F(TPCameraTest, CullingRayCastTakesTheFirstRaysHitEvenWhenLonger) {
    auto& wall = engine.CreateGameObject("Wall").AddComponent<physics::BoxCollider>();
    wall.transform().localPosition = {0.0f, 0.0f, -2.6f};
    wall.size = {10.0f, 10.0f, 1.0f};  // its face at z = -2.1
    Steps(1);
    TPCamera::ClipPlanePoints corners;
    // Aims the rays straight back along -z, so those that hit meet the wall's face 2.1 away.
    corners.LowerLeft = corners.LowerRight = corners.UpperLeft = corners.UpperRight = {0.0f, 0.0f, -5.0f};
    corners.UpperRight = {0.0f, 0.0f, 5.0f};  // the last ray points away and hits nothing
    // Set shorter than the hit on purpose: if the first ray could only shorten the distance, it
    // would stay at 2.0.
    camera->desiredDistance = 2.0f;
    EXPECT_TRUE(camera->CullingRayCast({0, 0, 0}, corners, 2.2f, physics::LayerMask::Everything()));
    EXPECT_NEAR(camera->desiredDistance, 2.1f, 1e-4f);
    // Rays 2.0 long end 0.1 before the face, so nothing is hit.
    EXPECT_FALSE(camera->CullingRayCast({0, 0, 0}, corners, 2.0f, physics::LayerMask::Everything()));
    // The length is enough here, but a mask without layers leaves the wall out of the search.
    EXPECT_FALSE(camera->CullingRayCast({0, 0, 0}, corners, 2.2f, physics::LayerMask::Nothing()));
}

// Near-plane corners for a 90-degree camera at aspect 2: h = tan(45) * n = n, w = 2n; the margin
// multiplies both.
TEST_F(TPCameraTest, NearClipPlanePointsScaleByTheMarginAsAFactor) {
    view->fieldOfView = 90.0f;
    view->nearClipPlane = 1.0f;
    // 200 by 100 pixels gives the aspect of 2 that makes the half width twice the half height.
    view->SetPixelSize(200, 100);
    // A margin of 0.5 multiplies by 1.5: the half height goes from 1 to 1.5 and the half width
    // from 2 to 3, while the depth stays at the near plane.
    const struct {
        float margin;
        Vec3 upperLeft, lowerRight;
    } cases[] = {
        {0.0f, {-2.0f, 1.0f, 1.0f}, {2.0f, -1.0f, 1.0f}},
        {0.5f, {-3.0f, 1.5f, 1.0f}, {3.0f, -1.5f, 1.0f}},
    };
    for (const auto& c : cases) {
        const auto points = TPCamera::NearClipPlanePoints(*view, {0, 0, 0}, c.margin);
        ExpectNear(points.UpperLeft, c.upperLeft, "upper left");
        ExpectNear(points.LowerRight, c.lowerRight, "lower right");
        // The remaining corners need no columns of their own: each takes its x from one given
        // corner and its y from the other.
        ExpectNear(points.UpperRight, {c.lowerRight.x, c.upperLeft.y, 1.0f}, "upper right");
        ExpectNear(points.LowerLeft, {c.upperLeft.x, c.lowerRight.y, 1.0f}, "lower left");
    }
}

TEST_F(TPCameraTest, AStandingCharacterTurnsToTheYawAndAMovingOneDoesNot) {
    media::AnimatorControllerCache controllers(std::string(POUNCE_CONTENT_DIR) + "/animators");
    // The hero is inactive while it gets its animator, so the animator becomes active with its
    // controller already set.
    hero->SetActive(false);
    auto& animator = hero->AddComponent<media::Animator>();
    animator.controller = controllers.Get("hero");
    hero->SetActive(true);
    Steps(1);
    camera->useSmooth = false;
    camera->mouseX = 90.0f;
    // The running case comes first, while the hero still faces +z. After the standing case it
    // would already be turned and the check would prove nothing.
    animator.SetFloat("Speed", 3.0f);
    Steps(1);
    ExpectNear(hero->transform().forward(), {0, 0, 1}, "running: not turned");
    animator.SetFloat("Speed", 0.0f);
    Steps(1);
    // A yaw of 90 degrees turns the forward direction from +z to +x.
    ExpectNear(hero->transform().forward(), {1, 0, 0}, "standing: turned");
}

TEST_F(TPCameraTest, AFixedPointHoldsTheCameraThereLookingAtTheCharacterOrAtItsOwnAngles) {
    Steps(1);
    // Without smoothing the camera reaches the point within the next step, so its exact position
    // can be checked.
    camera->ChangeState("Gate", "A", false);
    Steps(1);
    ExpectNear(camera->transform().position(), {10, 5, 0}, "at A");
    const Vec3 t0{0.0f, 1.5f, 0.0f};  // character + height
    ExpectNear(camera->transform().forward(), glm::normalize(t0 - Vec3(10, 5, 0)), "looks at the character");

    camera->ChangePoint("B");
    Steps(1);
    ExpectNear(camera->transform().position(), {0, 5, 10}, "at B");
    ExpectNear(camera->transform().forward(), engine::QuatFromEuler({30, 180, 0}) * Vec3(0, 0, 1),
               "own angles");

    // No valid point: the camera stays, the pivot still follows the character.
    camera->indexLookPoint = 5;
    // Moving the hero separates the two results: the pivot goes to x = 4 with the height of 1.5,
    // while the camera keeps B's position.
    hero->transform().localPosition = {4, 0, 0};
    Steps(1);
    ExpectNear(camera->transform().position(), {0, 5, 10}, "stays");
    ExpectNear(camera->cPos, {4, 1.5f, 0}, "pivot follows");
}

TEST_F(TPCameraTest, ALockedTargetTurnsTheCameraTowardItWhileItFollows) {
    engine::GameObject& enemy = engine.CreateGameObject("Enemy");
    enemy.transform().localPosition = {20.0f, 1.0f, 5.0f};
    camera->lockTarget = &enemy;
    // 400 steps are 8 seconds, long enough for the gradual turn to settle within the tolerance of
    // 0.001.
    Steps(400);
    // Measured from where the camera ended up, since it moves around the hero as it turns and its
    // direction to the enemy changes with it.
    const Vec3 toEnemy = glm::normalize(enemy.transform().position() - camera->transform().position());
    ExpectNear(camera->transform().forward(), toEnemy, "facing the locked target");
}

TEST_F(TPCameraTest, SetTargetFollowsAnotherObjectAndReturnsToTheTargetWhenGivenNone) {
    Steps(1);
    engine::GameObject& ragdoll = engine.CreateGameObject("Ragdoll");
    // Changes currentTarget and leaves target alone, which is what lets a later null return the
    // camera to the hero.
    camera->SetTarget(&ragdoll.transform());
    EXPECT_EQ(camera->currentTarget.Get(), &ragdoll);
    camera->SetTarget(nullptr);
    EXPECT_EQ(camera->currentTarget.Get(), hero);
}

// The hero's list as it ships: every state the controller asks for, and a fixed-point state.
TEST(TPCameraListDataTest, TheHerosListParsesWithTheStatesTheControllerAsksFor) {
    const auto text = services::FolderResources(std::string(POUNCE_CONTENT_DIR) + "/resources")
                          .LoadText("HeroCameraStates");
    ASSERT_TRUE(text);
    auto parsed = game::TPCameraListData::Parse(*text);
    // The message is streamed only on failure, so reading the string alternative does not throw
    // when the list parsed.
    ASSERT_TRUE(std::holds_alternative<game::TPCameraListData>(parsed)) << std::get<std::string>(parsed);
    const auto& list = std::get<game::TPCameraListData>(parsed);
    std::vector<std::string> names;
    for (const auto& state : list.tpCameraStates)
        names.push_back(state.Name);
    // The order is checked as well as the names, because the first state stands in for an unknown
    // one.
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Crouch", "Aim", "Corridor", "Overlook"}));
    EXPECT_EQ(list.tpCameraStates.back().cameraMode, TPCameraMode::FixedPoint);
    EXPECT_EQ(list.tpCameraStates.back().lookPoints.size(), 2u);
    EXPECT_FLOAT_EQ(list.tpCameraStates[1].xMaxLimit, 360.0f) << "unauthored numbers keep their defaults";
}

TEST(TPCameraListDataTest, AListIsRefusedWithItsReason) {
    // An unknown member is refused rather than skipped, so a misspelled name in a camera list
    // cannot silently leave a default in place.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{\"tpCameraStates\": []}", "holds no camera state"},
        {"{\"tpCameraStates\": [{\"Name\": \"A\", \"cameraMode\": 3}]}", "'cameraMode'"},
        {"{\"tpCameraStates\": [{\"Name\": \"A\", \"zoom\": 1}]}", "unknown member 'zoom'"},
        {"[1, 2]", "expected an object"},
        {"{", "is not JSON"},
    };
    for (const auto& c : cases) {
        auto parsed = game::TPCameraListData::Parse(c.json);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.json;
        EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
            << std::get<std::string>(parsed);
    }
    // A list built in code starts with Default and so has a state to fall back to, whereas parsed
    // text with an empty array is refused. If the list were empty, at would throw and fail the
    // test.
    EXPECT_EQ(game::TPCameraListData{}.tpCameraStates.at(0).Name, "Default") << "a new list holds Default";
}

TEST(CharacterTemplateTest, TheHerosTemplateNamesItsPartsAndABadKindIsRefused) {
    const auto text =
        services::FolderResources(std::string(POUNCE_CONTENT_DIR) + "/resources").LoadText("HeroTemplate");
    ASSERT_TRUE(text);
    auto parsed = game::CharacterTemplate::Parse(*text);
    ASSERT_TRUE(std::holds_alternative<game::CharacterTemplate>(parsed)) << std::get<std::string>(parsed);
    const auto& hero = std::get<game::CharacterTemplate>(parsed);
    EXPECT_EQ(hero.templateType, game::TemplateType::ThirdPerson);
    EXPECT_EQ(hero.animatorController, "hero");
    // This is the resource name the camera list test above loads, so the template and the list
    // file have to be renamed together.
    EXPECT_EQ(hero.cameraStateList, "HeroCameraStates");
    // 2 is not an accepted kind, and Parse answers with the string alternative, its error, instead
    // of a template.
    EXPECT_TRUE(std::holds_alternative<std::string>(game::CharacterTemplate::Parse("{\"templateType\": 2}")));
}

}  // namespace
