/*
 * Moves a camera once per physics step, either around a followed object or to fixed look points.
 * Init creates a pivot object, takes the starting angles from the target and selects the first
 * state; FixedUpdate does nothing until a pivot and a selected state exist. Selecting a state
 * points lerpState at an entry of the state list, and each step brings currentState toward that
 * entry before the camera is placed. RotateCamera and Zoom just store values for the next step.
 * While following, rays cast from the pivot shorten the distance and lower the height when
 * something is in the way.
 */
#include "game/camera/TPCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/media/Animator.h"
#include "platform/physics/LayerMaskField.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Renderer.h"

namespace game {
namespace {

constexpr float kRayExtra = 0.2f;       // extra length of the obstacle rays
constexpr float kStandingSpeed = 0.1f;  // animator speed below which the character is turned
// Pressed this close to the pivot (against a wall) the camera would look out from inside the
// character's body: the character's renderers are hidden until it draws back.
constexpr float kInsideCharacter = 0.6f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr engine::Vec3 kUp{0.0f, 1.0f, 0.0f};

// Every renderer of the object and below it.
void ShowRenderers(engine::GameObject& object, bool shown) {
    for (const auto& component : object.components()) {
        if (auto* renderer = dynamic_cast<render::Renderer*>(component.get())) renderer->SetEnabled(shown);
    }
    for (engine::Transform* child : object.transform().children())
        ShowRenderers(child->gameObject(), shown);
}

// The share is clamped so that a long step lands on b instead of passing it. Callers pass a rate
// times dt: a rate of 2 with a step of 0.02 covers 4% of the remaining gap.
float Blend(float a, float b, float f) {
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

engine::Vec3 Blend(const engine::Vec3& a, const engine::Vec3& b, float f) {
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

// glm's slerp takes the shorter way round, so a yaw going from 350 to 10 degrees turns by 20 and
// not by 340.
engine::Quat Turn(const engine::Quat& a, const engine::Quat& b, float f) {
    return glm::slerp(a, b, std::clamp(f, 0.0f, 1.0f));
}

}  // namespace

const engine::ComponentType& TPCamera::StaticType() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const auto type = engine::TypeBuilder<TPCamera>("TPCamera")
                                 .Field("target", &TPCamera::target)
                                 .Field("xMouseSensitivity", &TPCamera::xMouseSensitivity)
                                 .Field("yMouseSensitivity", &TPCamera::yMouseSensitivity)
                                 .Field("smoothBetweenState", &TPCamera::smoothBetweenState)
                                 .Field("smoothCameraRotation", &TPCamera::smoothCameraRotation)
                                 .Field("scrollSpeed", &TPCamera::scrollSpeed)
                                 .Field("lockTarget", &TPCamera::lockTarget)
                                 .Field("cullingLayer", &TPCamera::cullingLayer)
                                 .Field("clipPlaneMargin", &TPCamera::clipPlaneMargin)
                                 .Field("showGizmos", &TPCamera::showGizmos)
                                 .Field("indexList", &TPCamera::indexList)
                                 .Field("indexLookPoint", &TPCamera::indexLookPoint)
                                 .Field("offSetPlayerPivot", &TPCamera::offSetPlayerPivot)
                                 .Field("currentStateName", &TPCamera::currentStateName)
                                 .Field("currentState", &TPCamera::currentState)
                                 .Field("CameraStateList", &TPCamera::CameraStateList)
                                 .Field("GorillaPlayer", &TPCamera::GorillaPlayer)
                                 .Field("Guns", &TPCamera::Guns)
                                 .Field("distance", &TPCamera::distance)
                                 .Field("mouseX", &TPCamera::mouseX)
                                 .Field("mouseY", &TPCamera::mouseY)
                                 .Field("currentZoom", &TPCamera::currentZoom)
                                 .Field("desiredDistance", &TPCamera::desiredDistance)
                                 .Field("oldDistance", &TPCamera::oldDistance)
                                 .Field("targetHeight", &TPCamera::targetHeight)
                                 .Field("useSmooth", &TPCamera::useSmooth)
                                 .Build();
    return type;
}

// ---------------------------------------------------------------------------------------------
// Start-up and the shared camera

TPCamera* TPCamera::instance() {
    // The first camera the engine finds is cached. A failed search is not, so a call made before
    // the camera exists does no harm to later ones.
    if (instance_ == nullptr) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (engine == nullptr) return nullptr;
        const auto cameras = engine->FindObjectsOfType<TPCamera>();
        if (!cameras.empty()) instance_ = cameras.front();
    }
    return instance_;
}

void TPCamera::OnDestroy() {
    // Another camera's end must not clear the cached one. Once cleared, the next instance() call
    // searches again.
    if (instance_ == this) instance_ = nullptr;
}

void TPCamera::Start() {
    Init();
}

void TPCamera::Init() {
    engine::GameObject* followed = target.Get();
    // Without a target no pivot is made, and the guard in FixedUpdate then keeps the camera still.
    if (followed == nullptr) return;
    camera_ = gameObject().GetComponent<render::Camera>();
    currentTarget = followed;
    const engine::Transform& targetTransform = followed->transform();
    // Starting at the target's own position keeps the first eased steps from sweeping in from the
    // origin.
    currentTargetPos = targetTransform.position() + kUp * offSetPlayerPivot;
    engine::GameObject& pivot = engine::Engine::Current().CreateGameObject("targetLookAt");
    pivot.transform().SetPosition(targetTransform.position());
    pivot.transform().SetRotation(targetTransform.rotation());
    targetLookAt = &pivot;
    // The target's pitch and yaw become the stored angles, so the first step does not swing the
    // view away from its heading.
    const engine::Vec3 angles = engine::EulerFromQuat(targetTransform.rotation());
    mouseY = angles.x;
    mouseX = angles.y;
    // This must come before the lines below, which read the distance and height out of
    // currentState.
    ChangeState("Default", false);
    currentZoom = distance = currentState.defaultDistance;
    targetHeight = currentState.height;
    // The unsmoothed state change above switched smoothing off; the steps that follow are meant to
    // ease.
    useSmooth = true;
}

void TPCamera::SetTarget(engine::Transform* newTarget) {
    // Null goes back to the target set in the component's fields.
    currentTarget = newTarget != nullptr ? &newTarget->gameObject() : target.Get();
}

// ---------------------------------------------------------------------------------------------
// Selecting states and points

void TPCamera::ChangeState(std::string_view stateName, bool hasSmooth) {
    // Asking again for the active state leaves zoom, look point and smoothing untouched. After a
    // smoothed change the name in currentState follows with the next blend, so until then a
    // repeated call selects the state once more.
    if (currentState.Name == stateName) return;
    const auto found = [&]() -> int {
        if (!CameraStateList) return -1;
        const auto& states = CameraStateList->tpCameraStates;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].Name == stateName) return static_cast<int>(i);
        // An unknown name falls back to the first state; -1 is left for a missing or empty list.
        return states.empty() ? -1 : 0;
    }();
    if (found < 0) return;  // no list: the camera keeps its state
    SelectState(found, hasSmooth);
    useSmooth = hasSmooth;
}

void TPCamera::ChangeState(std::string_view stateName, std::string_view pointName, bool hasSmooth) {
    // Taken even when the named state is already active, unlike in the overload above, so that a
    // call can move to another look point with or without easing.
    useSmooth = hasSmooth;
    if (currentState.Name != stateName && CameraStateList && !CameraStateList->tpCameraStates.empty()) {
        const auto& states = CameraStateList->tpCameraStates;
        int found = 0;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].Name == stateName) {
                found = static_cast<int>(i);
                break;
            }
        SelectState(found, hasSmooth);
    }
    if (currentState.cameraMode == TPCameraMode::FixedPoint) SelectLookPoint(pointName);
}

void TPCamera::SelectState(int index, bool hasSmooth) {
    // The selected state lives in the list: keep the list while the state is in use.
    selectedList_ = CameraStateList;
    const TPCameraState& state = selectedList_->tpCameraStates[static_cast<size_t>(index)];
    currentStateName = state.Name;
    // The mode switches at once, even for a smoothed change, because FixedUpdate chooses its
    // branch by it before the blend runs.
    currentState.cameraMode = state.cameraMode;
    // Points into the list instead of copying, which is why selectedList_ has to hold the same
    // list for as long as this pointer is used.
    lerpState = &state;
    if (!hasSmooth) CopyState(currentState, state);
    indexList = index;
    currentZoom = state.defaultDistance;
    // A blend toward a fixed angle starts from the angles the camera has now.
    currentState.fixedAngle = {mouseX, mouseY};
    indexLookPoint = 0;
}

void TPCamera::ChangePoint(std::string_view pointName) {
    if (currentState.cameraMode != TPCameraMode::FixedPoint || currentState.lookPoints.empty()) return;
    SelectLookPoint(pointName);
}

// The first point with the name wins, and an unknown name gives point 0.
void TPCamera::SelectLookPoint(std::string_view pointName) {
    indexLookPoint = 0;
    const auto& points = currentState.lookPoints;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].pointName == pointName) {
            indexLookPoint = static_cast<int>(i);
            return;
        }
}

// The index is checked at each use because a blend replaces lookPoints, and the new list can be
// shorter than the one the index was chosen from.
bool TPCamera::isValidFixedPoint() const {
    return currentState.cameraMode == TPCameraMode::FixedPoint && !currentState.lookPoints.empty() &&
           indexLookPoint >= 0 && indexLookPoint < static_cast<int>(currentState.lookPoints.size());
}

render::Ray TPCamera::ScreenPointToRay(const engine::Vec2& point) const {
    // Without a camera component the ray runs along the object's forward axis, whatever the screen
    // point.
    if (const render::Camera* camera = camera_.Get()) return camera->ScreenPointToRay(point);
    return {transform().position(), transform().forward()};
}

// ---------------------------------------------------------------------------------------------
// The blends

void TPCamera::CopyState(TPCameraState& to, const TPCameraState& from) {
    to = from;
}

// The share applies per call and is not scaled by the step's length: with 0.1, a value going from
// 0 to 10 reads 1, then 1.9, then 2.71, so it closes in on the goal ever more slowly.
void TPCamera::Slerp(TPCameraState& to, const TPCameraState& from, float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    to.Name = from.Name;
    // A float added to TPCameraState has to be listed here as well, or a smoothed change leaves it
    // at its old value while CopyState carries it over.
    for (float TPCameraState::*number :
         {&TPCameraState::forward, &TPCameraState::right, &TPCameraState::defaultDistance,
          &TPCameraState::maxDistance, &TPCameraState::minDistance, &TPCameraState::height,
          &TPCameraState::smoothFollow, &TPCameraState::yMinLimit, &TPCameraState::yMaxLimit,
          &TPCameraState::xMinLimit, &TPCameraState::xMaxLimit, &TPCameraState::cullingHeight,
          &TPCameraState::cullingMinDist})
        to.*number = to.*number + (from.*number - to.*number) * t;
    to.fixedAngle = to.fixedAngle + (from.fixedAngle - to.fixedAngle) * t;
    // The mode, the zoom switch and the list of points have no halfway value, so they are taken
    // over whole on the first blend.
    to.cameraMode = from.cameraMode;
    to.useZoom = from.useZoom;
    to.lookPoints = from.lookPoints;
}

// Dereferences lerpState, which FixedUpdate has checked before either movement method gets here.
void TPCamera::BlendState() {
    if (useSmooth)
        Slerp(currentState, *lerpState, smoothBetweenState);
    else
        CopyState(currentState, *lerpState);
}

// ---------------------------------------------------------------------------------------------
// Input

float TPCamera::ClampAngle(float angle, float min, float max) {
    // Whole turns are removed until the angle lies within -360 to 360, so 370 becomes 10. An angle
    // already inside that range is not unwrapped: 300 with limits -40 and 80 gives 80, not -40.
    // The lower limit must not exceed the upper one, as std::clamp requires.
    while (angle < -360.0f)
        angle += 360.0f;
    while (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// Gives the share of the height difference to keep when the view is blocked. With a minimum of 1,
// a distance of 3 gives 1.8 / 2 = 0.9, and a distance of 1.2 gives 0.
float TPCamera::CullingHeightFactor(float distance, float cullingMinDist) {
    // At the minimum itself the share is -0.2 / 0, minus infinity: clamped, no height to keep.
    return std::clamp((distance - kRayExtra - cullingMinDist) / (distance - cullingMinDist), 0.0f, 1.0f);
}

void TPCamera::RotateCamera(float x, float y) {
    switch (currentState.cameraMode) {
        case TPCameraMode::FixedPoint:
            return;
        // Input is ignored here. The angles copy the state's angle, which BlendState moves step by
        // step, so the view eases toward the fixed angle.
        case TPCameraMode::FixedAngle:
            mouseX = currentState.fixedAngle.x;
            mouseY = currentState.fixedAngle.y;
            return;
        case TPCameraMode::FreeDirectional:
            mouseX =
                ClampAngle(mouseX + xMouseSensitivity * x, currentState.xMinLimit, currentState.xMaxLimit);
            // Moving the input up lowers the pitch, which raises the aim.
            mouseY =
                ClampAngle(mouseY - yMouseSensitivity * y, currentState.yMinLimit, currentState.yMaxLimit);
            return;
    }
}

void TPCamera::Zoom(float scroolValue) {
    // Positive input brings the camera nearer. The value is left unbounded here: CameraMovement
    // clamps it for a state that zooms and overwrites it for one that does not.
    currentZoom -= scrollSpeed * scroolValue;
}

// ---------------------------------------------------------------------------------------------
// Obstacles

TPCamera::ClipPlanePoints TPCamera::NearClipPlanePoints(const render::Camera& camera, const engine::Vec3& pos,
                                                        float clipPlaneMargin) {
    const float n = camera.nearClipPlane;
    // Half the height of the near plane, from the vertical field of view: 60 degrees with a near
    // plane at 0.3 gives tan(30°) * 0.3, about 0.17. The margin then widens both half sizes, so
    // 0.1 makes the tested rectangle 10% larger.
    const float h = std::tan(camera.fieldOfView / 2.0f * kDegreesToRadians) * n;
    const float w = h * camera.aspect();
    const float H = (1.0f + clipPlaneMargin) * h;
    const float W = (1.0f + clipPlaneMargin) * w;
    // The axes come from the camera's present rotation, while pos is the place being tested.
    // CameraMovement turns the camera at its end, so the rotation used is the one from before this
    // step's turn.
    const engine::Transform& t = camera.transform();
    const engine::Vec3 right = t.right();
    const engine::Vec3 up = t.up();
    const engine::Vec3 forward = t.forward();
    return {pos - right * W + up * H + forward * n, pos + right * W + up * H + forward * n,
            pos - right * W - up * H + forward * n, pos + right * W - up * H + forward * n};
}

bool TPCamera::CullingRayCast(const engine::Vec3& from, const ClipPlanePoints& to, float distance,
                              physics::LayerMask cullingLayer) {
    // Casts one ray through each corner and reports whether something was hit. The distance found
    // is left in desiredDistance, so the caller must set that member beforehand and read it before
    // the next cast.
    if (showGizmos) DrawRays(from, to);
    const std::array<engine::Vec3, 4> corners{to.LowerLeft, to.LowerRight, to.UpperLeft, to.UpperRight};
    std::array<physics::RayQuery, 4> rays;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const engine::Vec3 way = corners[i] - from;
        const float length = glm::length(way);
        // A corner at the origin gives no ray: a zero direction meets nothing.
        rays[i] = {from, length > 1e-6f ? way / length : engine::Vec3(0.0f), distance};
    }
    std::array<std::optional<physics::RaycastHit>, 4> hits;
    physics::Physics::RaycastBundle(rays, hits, cullingLayer);
    bool hit = false;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (!hits[i]) continue;
        // The first corner's hit replaces the old value outright, while later ones must be nearer:
        // starting from 3, hits at 3.1, 2.4 and 2.8 leave 2.4.
        if (i == 0 || hits[i]->distance < desiredDistance) desiredDistance = hits[i]->distance;
        hit = true;
    }
    return hit;
}

void TPCamera::DrawRays(const engine::Vec3& from, const ClipPlanePoints& to) const {
    const engine::Vec4 ray{1.0f, 0.85f, 0.2f, 1.0f};
    const engine::Vec4 edge{0.2f, 0.9f, 1.0f, 1.0f};
    // The drawn lines end at the corners, while the ray queries run for the distance given to the
    // cast.
    for (const engine::Vec3& corner : {to.LowerLeft, to.LowerRight, to.UpperLeft, to.UpperRight})
        render::DebugLines::Add(from, corner, ray);
    render::DebugLines::Add(to.UpperLeft, to.UpperRight, edge);
    render::DebugLines::Add(to.UpperRight, to.LowerRight, edge);
    render::DebugLines::Add(to.LowerRight, to.LowerLeft, edge);
    render::DebugLines::Add(to.LowerLeft, to.UpperLeft, edge);
}

// ---------------------------------------------------------------------------------------------
// The physics step

void TPCamera::FixedUpdate() {
    // The pivot and the state come from Init, and the target can go away later; the movement
    // methods rely on the pivot and on lerpState without testing them again.
    if (!target || !targetLookAt || lerpState == nullptr) return;
    const float dt = static_cast<float>(engine::Engine::Current().clock().fixedDeltaTime);
    if (currentState.cameraMode == TPCameraMode::FixedPoint)
        CameraFixed(dt);
    else
        CameraMovement(dt);
    // Measured after the move, so that the character is hidden in the same step in which the
    // camera gets too close.
    const bool inside =
        glm::distance(transform().position(), targetLookAt->transform().position()) < kInsideCharacter;
    // Acting on a change alone spares the walk through the character's whole hierarchy in the
    // other steps.
    if (inside != characterHidden_) HideCharacter(inside);
}

void TPCamera::HideCharacter(bool hidden) {
    characterHidden_ = hidden;
    if (engine::GameObject* character = GorillaPlayer.Get()) ShowRenderers(*character, !hidden);
}

void TPCamera::CameraMovement(float dt) {
    engine::GameObject* followed = currentTarget.Get();
    if (followed == nullptr) return;
    // The order matters from here on: the blended state gives the distance, the distance gives the
    // points the rays test, and their result decides where the camera goes.
    BlendState();
    const TPCameraState& s = currentState;
    engine::Transform& pivot = targetLookAt->transform();
    engine::Transform& self = transform();

    float d = 0.0f;
    if (s.useZoom) {
        // Zoom input gathered since the last step is brought into the state's range here.
        currentZoom = std::clamp(currentZoom, s.minDistance, s.maxDistance);
        d = useSmooth ? Blend(distance, currentZoom, 2.0f * dt) : currentZoom;
    } else {
        d = useSmooth ? Blend(distance, s.defaultDistance, 2.0f * dt) : s.defaultDistance;
        // Without zoom the stored value follows the real distance, which discards any input given
        // to Zoom.
        currentZoom = d;
    }
    // The rays start from this value. A distance they shorten stays in the member, so once the way
    // is clear the camera eases back out: from 2 toward 4 with a step of 0.02, the next value is
    // 2.08.
    distance = desiredDistance = d;

    // The pivot's axes as the last step left them: it turns only below.
    const engine::Vec3 dir = glm::normalize(s.forward * pivot.forward() + s.right * pivot.right());
    const engine::Vec3 t0 = followed->transform().position() + kUp * offSetPlayerPivot;
    currentTargetPos = useSmooth ? Blend(currentTargetPos, t0, lerpState->smoothFollow * dt) : t0;
    // Two origins are tested: cPos uses the current, possibly lowered height, and oldTargetPos the
    // state's full height without easing.
    cPos = currentTargetPos + kUp * targetHeight;
    oldTargetPos = t0 + kUp * s.height;

    if (const render::Camera* camera = camera_.Get()) {
        const ClipPlanePoints near = NearClipPlanePoints(*camera, cPos + dir * distance, clipPlaneMargin);
        const ClipPlanePoints old =
            NearClipPlanePoints(*camera, oldTargetPos + dir * oldDistance, clipPlaneMargin);
        // The first cast decides how far back the camera may be. Its result has to be taken now,
        // because the second cast writes desiredDistance again.
        if (CullingRayCast(cPos, near, distance + kRayExtra, cullingLayer)) distance = desiredDistance;
        // The second cast asks whether the view from full height is blocked, and so decides the
        // height. With height 2, culling height 1 and a factor of 0.9 the pivot drops to 1.9.
        if (CullingRayCast(oldTargetPos, old, oldDistance + kRayExtra, cullingLayer)) {
            const float k = CullingHeightFactor(distance, s.cullingMinDist);
            targetHeight = s.cullingHeight + (s.height - s.cullingHeight) * k;
            // The height has just changed, so the point built from it is computed again before the
            // camera is placed.
            cPos = currentTargetPos + kUp * targetHeight;
        } else if (useSmooth) {
            // Updated just while the full-height view is clear, so during a blockage oldDistance
            // keeps the last clear value and the test does not shrink along with the camera.
            oldDistance = Blend(oldDistance, distance, 2.0f * dt);
            targetHeight = Blend(targetHeight, s.height, 2.0f * dt);
        } else {
            oldDistance = distance;
            targetHeight = s.height;
        }
    }

    // The sideways part of the offset goes to the look point: the camera looks parallel to the
    // pivot's forward axis rather than at the character.
    const engine::Vec3 r = pivot.right();
    const engine::Vec3 lookPoint = cPos + r * glm::dot(dir * distance, r);
    pivot.SetPosition(cPos);

    // The pivot and the character take the yaw alone and so stay upright; the pitch goes to the
    // guns.
    const engine::Quat yaw = engine::QuatFromEuler({0.0f, mouseX, 0.0f});
    const engine::Quat aim = engine::QuatFromEuler({mouseY, mouseX, 0.0f});
    const float turn = smoothCameraRotation * dt;
    pivot.SetRotation(useSmooth ? Turn(pivot.rotation(), yaw, turn) : yaw);
    if (engine::GameObject* character = GorillaPlayer.Get()) {
        const media::Animator* animator = character->GetComponent<media::Animator>();
        // A moving character is left alone, so this turn does not work against whatever steers it.
        if (animator != nullptr && animator->GetFloat("Speed") < kStandingSpeed) {
            engine::Transform& body = character->transform();
            body.SetRotation(useSmooth ? Turn(body.rotation(), yaw, turn) : yaw);
        }
    }
    if (engine::GameObject* guns = Guns.Get()) {
        engine::Transform& gunsTransform = guns->transform();
        // The guns turn at a fixed rate of their own, 12% of the gap for a step of 0.02,
        // independent of smoothCameraRotation.
        gunsTransform.SetRotation(useSmooth ? Turn(gunsTransform.rotation(), aim, 6.0f * dt) : aim);
    }

    // The position must be set before the rotation, since both directions below are measured from
    // it.
    self.SetPosition(cPos + dir * distance);
    if (engine::GameObject* locked = lockTarget.Get()) {
        const engine::Quat toward = engine::LookRotation(locked->transform().position() - self.position());
        // Turning to a locked target is eased even when useSmooth is off.
        self.SetRotation(Turn(self.rotation(), toward, 2.5f * dt));
    } else {
        self.SetRotation(engine::LookRotation(lookPoint - self.position()));
    }
}

void TPCamera::CameraFixed(float dt) {
    engine::GameObject* followed = currentTarget.Get();
    if (followed == nullptr) return;
    BlendState();
    const TPCameraState& s = currentState;
    engine::Transform& self = transform();

    // Here the state's height is part of currentTargetPos, whereas CameraMovement keeps it out and
    // adds targetHeight separately.
    const engine::Vec3 t0 = followed->transform().position() + kUp * (offSetPlayerPivot + s.height);
    const engine::Vec3 p = useSmooth ? engine::MoveTowards(currentTargetPos, t0, s.smoothFollow * dt) : t0;
    currentTargetPos = cPos = p;

    const bool valid = isValidFixedPoint();
    const LookPoint* point = valid ? &s.lookPoints[static_cast<size_t>(indexLookPoint)] : nullptr;
    // With no valid point the goal is the camera's own position, so it stays where it is, and the
    // return below leaves its rotation alone too.
    const engine::Vec3 goal = point != nullptr ? point->positionPoint : self.position();
    self.SetPosition(useSmooth ? Blend(self.position(), goal, s.smoothFollow * dt) : goal);
    targetLookAt->transform().SetPosition(cPos);

    if (point == nullptr) return;
    // A point with freeRotation uses its stored angles. Otherwise the camera looks at the target's
    // present place, not the eased one, from the position just set.
    const engine::Quat rotation = point->freeRotation ? engine::QuatFromEuler(point->eulerAngle)
                                                      : engine::LookRotation(t0 - self.position());
    // Stored angles are approached at half the rate used for following the target.
    const float f = point->freeRotation ? s.smoothFollow * 0.5f * dt : s.smoothFollow * dt;
    self.SetRotation(useSmooth ? Turn(self.rotation(), rotation, f) : rotation);
}

}  // namespace game
