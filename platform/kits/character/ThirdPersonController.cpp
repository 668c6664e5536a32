/*
 * Drives the hero on two clocks. Update reads input and feeds the camera and the animator;
 * FixedUpdate requests a camera state, measures the distance covered, probes the ground and then
 * sets the body's velocity. That order matters, because Move works from the grounded flag, normal
 * and gap that CheckGround has just stored. While the hero is ragdolled the step only counts time
 * until StandUp and leaves the motion to physics. Damage from hazards and from hard ragdoll
 * impacts goes through TakeDamage, which ends in Die when health reaches zero.
 */
#include "platform/kits/character/ThirdPersonController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/kits/character/CharacterCamera.h"
#include "platform/kits/character/RagdollCollision.h"
#include "platform/media/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"

namespace kits::character {

namespace {

using engine::Vec3;

// Move input no longer than this counts as none, both for sprinting and for moving.
constexpr float kMoveDeadZone = 0.1f;
constexpr float kJumpGroundHold = 0.15f;  // a jump leaves the ground before it is looked for again
constexpr float kGroundContact = 0.02f;   // a gap below the foot smaller than this is standing on it
constexpr float kStepFootHeight = 0.05f;  // where a step is felt for, above the capsule's bottom
constexpr float kStepClearance = 0.05f;   // room looked for above a step's top
constexpr float kStepLookAhead = 0.15f;   // how far past the capsule's side a step is felt for

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
engine::Ref<ThirdPersonController>& Shared() {
    static engine::Ref<ThirdPersonController> shared;
    return shared;
}

}  // namespace

const engine::ComponentType& ThirdPersonController::StaticType() {
    using C = ThirdPersonController;
    static const auto type = engine::TypeBuilder<C>("ThirdPersonController")
                                 .Field("walkSpeed", &C::walkSpeed)
                                 .Field("sprintSpeed", &C::sprintSpeed)
                                 .Field("crouchSpeed", &C::crouchSpeed)
                                 .Field("acceleration", &C::acceleration)
                                 .Field("airControl", &C::airControl)
                                 .Field("turnSpeed", &C::turnSpeed)
                                 .Field("jumpHeight", &C::jumpHeight)
                                 .Field("slopeLimit", &C::slopeLimit)
                                 .Field("stepOffset", &C::stepOffset)
                                 .Field("groundDistance", &C::groundDistance)
                                 .Field("lookSensitivity", &C::lookSensitivity)
                                 .Field("maxHealth", &C::maxHealth)
                                 .Field("ragdollDuration", &C::ragdollDuration)
                                 .Field("ragdollImpactThreshold", &C::ragdollImpactThreshold)
                                 .Field("ragdollRoot", &C::ragdollRoot)
                                 .Field("lockMovement", &C::lockMovement)
                                 .Field("isStrafing", &C::isStrafing)
                                 .Field("isCrouching", &C::isCrouching)
                                 .Message("TakeDamage", &C::TakeDamage)
                                 .Message("ActivateRagdoll", &C::ActivateRagdoll)
                                 .Message("OnRagdollCollisionEnter", &C::OnRagdollCollisionEnter)
                                 .Build();
    return type;
}

// Awake normally fills the shared reference. The search serves a call made before that, and its
// result is stored for later calls. Without a running engine the result is null, so callers must
// check it.
ThirdPersonController* ThirdPersonController::Instance() {
    if (ThirdPersonController* shared = Shared().Get()) return shared;
    if (engine::Engine* running = engine::Engine::TryCurrent()) {
        Shared() = running->FindObjectOfType<ThirdPersonController>();
    }
    return Shared().Get();
}

void ThirdPersonController::Awake() {
    Shared() = this;
}

// The body and the authored health are taken in Start, once code that built the hero in one go
// has added and set everything.
void ThirdPersonController::Start() {
    currentHealth = maxHealth;
    body_ = gameObject().GetComponent<physics::Rigidbody>();
    capsule_ = gameObject().GetComponent<physics::CapsuleCollider>();
    animator_ = gameObject().GetComponent<media::Animator>();
    if (body_ == nullptr || capsule_ == nullptr) {
        services::LogError("ThirdPersonController on '" + gameObject().Path() +
                           "': needs a Rigidbody and a CapsuleCollider on its object; it stands still");
        return;
    }
    // The controller turns the hero itself; contacts must not spin the capsule.
    body_->freezeRotationX = body_->freezeRotationY = body_->freezeRotationZ = true;
}

void ThirdPersonController::OnDestroy() {
    // Clears the reference only if it is still this hero: when A wakes, then B, and A is
    // destroyed, B stays shared.
    if (Shared().Get() == this) Shared() = nullptr;
}

void ThirdPersonController::SetCustomCameraState(const std::string& state, const std::string& point,
                                                 bool smooth, bool keep) {
    customCameraState = state;
    customLookAtPoint = point;
    changeCameraState = !state.empty();
    smoothCameraState = smooth;
    keepDirection = keep;
    // Drops the yaw kept under an earlier request, so the next Move takes a fresh one and does not
    // steer by an old heading.
    keptYawValid_ = false;
}

// Finding the main camera walks every component of the scene, so the one found is kept while it
// stays enabled on an active object; a level has one.
render::Camera* ThirdPersonController::mainCamera() {
    render::Camera* kept = mainCamera_.Get();
    if (kept == nullptr || !kept->isActiveAndEnabled()) {
        kept = render::Camera::main(gameObject().engine());
        mainCamera_ = kept;
        // The cached link sat on the previous main camera's object, so it goes too and
        // characterCamera searches again.
        camera_ = nullptr;
    }
    return kept;
}

CharacterCamera* ThirdPersonController::characterCamera() {
    // Has to run before the cache is read, because it clears camera_ when the main camera changes.
    render::Camera* main = mainCamera();
    if (engine::Component* cached = camera_.Get()) return dynamic_cast<CharacterCamera*>(cached);
    if (main == nullptr) return nullptr;
    for (const auto& component : main->gameObject().components()) {
        if (auto* link = dynamic_cast<CharacterCamera*>(component.get())) {
            camera_ = component.get();
            return link;
        }
    }
    return nullptr;
}

float ThirdPersonController::CameraYaw() {
    const render::Camera* main = mainCamera();
    if (main == nullptr) return 0.0f;
    const Vec3 forward = main->transform().forward();
    // Looking straight up or down leaves no heading on the ground, so the yaw falls back to 0, as
    // it does without a camera.
    if (std::abs(forward.x) + std::abs(forward.z) < 1e-4f) return 0.0f;
    // Yaw is measured from +z toward +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

void ThirdPersonController::ReadInput() {
    const bool free = !lockMovement && !isDead && !isRagdolled;
    moveInput_ = free ? input::Controls::Move() : engine::Vec2(0.0f);
    runInput_ = free && input::Controls::Run();
    // Only ever set here, not cleared: several frames can pass before the next physics step, and a
    // plain assignment would lose the press. Move clears it.
    if (free && input::Controls::Jump()) jumpRequested_ = true;
    if (free && input::Input::GetKeyDown(input::Key::C)) isCrouching = !isCrouching;
    if (free && input::Input::GetKeyDown(input::Key::Tab)) isStrafing = !isStrafing;
    isSprinting = runInput_ && !isCrouching && glm::length(moveInput_) > kMoveDeadZone;
}

void ThirdPersonController::Update() {
    ReadInput();
    // Look and zoom go through even while the hero is locked, dead or fallen; only the input in
    // ReadInput is held back.
    if (CharacterCamera* camera = characterCamera()) {
        const engine::Vec2 look = input::Controls::Look() * lookSensitivity;
        camera->RotateCamera(look.x, look.y);
        camera->Zoom(input::Controls::Zoom());
    }
    if (animator_ == nullptr || body_ == nullptr) return;
    // FixedUpdate stops measuring groundSpeed during a ragdoll, so the old value is replaced by
    // zero here.
    animator_->SetFloat("Speed", isRagdolled ? 0.0f : groundSpeed);
    animator_->SetBool("Sprint", isSprinting);
    animator_->SetBool("Grounded", isGrounded);
}

void ThirdPersonController::FixedUpdate() {
    if (body_ == nullptr) return;
    const float dt = static_cast<float>(gameObject().engine().clock().fixedDeltaTime);
    // Comes before the ragdoll branch, so a fallen hero's camera still gets its state.
    RequestCameraState();
    if (isRagdolled) {
        hasLastPosition_ = false;  // standing up is no step taken
        ragdollTime_ += dt;
        // A dead hero fails this test on every step and stays down.
        if (!isDead && ragdollTime_ >= ragdollDuration) StandUp();
        return;
    }
    // How far it got, not how hard it pushes: against a wall the hero stands.
    const Vec3 position = transform().position();
    const Vec3 moved = position - lastPosition_;
    // Vertical motion is left out, so falling is no speed: 0.05 m in a 0.02 s step gives 2.5 m/s.
    // The first step after the start or a fall has no earlier position and gives 0.
    groundSpeed = hasLastPosition_ ? glm::length(Vec3(moved.x, 0.0f, moved.z)) / dt : 0.0f;
    lastPosition_ = position;
    hasLastPosition_ = true;
    if (body_->isKinematic) return;
    CheckGround();
    Move(dt);
}

// Casts a ray down from the capsule's centre and stores whether the hero stands, the ground's
// normal and the gap below the foot. With nothing found, the normal is straight up and the gap
// zero.
void ThirdPersonController::CheckGround() {
    airborneHold_ =
        std::max(0.0f, airborneHold_ - static_cast<float>(gameObject().engine().clock().fixedDeltaTime));
    const Vec3 scale = physics::Collider::ShapeScale(transform());
    const float radius = capsule_->radius * std::max(scale.x, scale.z);
    // A capsule lower than its own width is treated as a sphere, so half its height is never less
    // than its radius.
    const float halfHeight = std::max(capsule_->height * scale.y * 0.5f, radius);
    const Vec3 centre = transform().position() + transform().rotation() * (capsule_->center * scale);
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(gameObject().engine());
    bool grounded = false;
    groundNormal_ = Vec3(0.0f, 1.0f, 0.0f);
    groundGap_ = 0.0f;
    if (world != nullptr && airborneHold_ <= 0.0f) {
        // On a slope of angle a the capsule touches beside its lowest point, r (1/cos a - 1) up.
        const float reach = halfHeight + groundDistance + radius;
        // Shrinks with each accepted hit, so the result does not depend on the order in which hits
        // are considered.
        float nearest = reach;
        const auto consider = [&](const physics::RaycastHit& hit) {
            if (physics::PhysicsWorld::AttachedBodyOf(*hit.collider) == body_ || hit.distance >= nearest)
                return;
            // Rounding can push the normal's y slightly past 1, where acos has no result; the
            // clamp prevents that. A y of 0.707 gives 45 degrees.
            const float slope = glm::degrees(std::acos(std::clamp(hit.normal.y, -1.0f, 1.0f)));
            // With a radius of 0.3, flat ground gives a lift of 0 and a 45 degree slope 0.3 *
            // (1.414 - 1) = 0.124. The cap at 80 degrees keeps the division finite for walls,
            // whose cosine is near zero.
            const float lift =
                radius * (1.0f / std::max(std::cos(glm::radians(std::min(slope, 80.0f))), 0.1f) - 1.0f);
            if (hit.distance > halfHeight + groundDistance + lift) return;
            nearest = hit.distance;
            // Ground that is too steep still counts as the nearest hit, but leaves the hero
            // ungrounded, so Move treats it as being in the air.
            grounded = slope <= slopeLimit;
            groundNormal_ = hit.normal;
            groundGap_ = hit.distance - halfHeight - lift;
        };
        // A ray from inside the capsule does not meet it, so the nearest hit serves and nothing
        // is allocated; only a hero with more solid colliders of its own below its centre needs
        // every hit.
        const Vec3 down(0.0f, -1.0f, 0.0f);
        const std::optional<physics::RaycastHit> first = world->Raycast(centre, down, reach);
        if (first && physics::PhysicsWorld::AttachedBodyOf(*first->collider) == body_) {
            for (const physics::RaycastHit& hit : world->RaycastAll(centre, down, reach))
                consider(hit);
        } else if (first) {
            consider(*first);
        }
    }
    isGrounded = grounded;
}

// Turns the move input into a velocity in stages: a direction from the camera's yaw, a limited
// change toward the wanted speed, a fit to the ground, then a jump or a step up. The body gets the
// result once, at the end.
void ThirdPersonController::Move(float dt) {
    float yaw = CameraYaw();
    const bool moving = glm::length(moveInput_) > kMoveDeadZone;
    // Under a custom camera (a fixed point that cut to another angle), the input keeps meaning
    // the way it meant before the cut until the player lets go.
    if (changeCameraState && keepDirection) {
        // The kept yaw follows the camera until input starts and then freezes. If the hero sets
        // off at yaw 0 and the camera cuts to 90, forward still means 0 until the input is
        // released.
        if (!moving || !keptYawValid_) keptYaw_ = yaw;
        keptYawValid_ = moving;
        yaw = keptYaw_;
    }
    const Vec3 camForward(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
    // The forward vector turned a quarter to the right: at yaw 90, forward is (1, 0, 0) and right
    // is (0, 0, -1).
    const Vec3 camRight(camForward.z, 0.0f, -camForward.x);
    Vec3 direction = camForward * moveInput_.y + camRight * moveInput_.x;
    // A diagonal of (1, 1) has length 1.41 and is capped at 1, so it is no faster than straight
    // ahead, while a half-pushed stick keeps half the speed.
    const float amount = std::min(glm::length(direction), 1.0f);
    if (amount > 1e-4f) direction = glm::normalize(direction);

    const float top = isCrouching ? crouchSpeed : isSprinting ? sprintSpeed : walkSpeed;
    const Vec3 desired = moving ? direction * (top * amount) : Vec3(0.0f);
    Vec3 velocity = body_->velocity();
    Vec3 planar(velocity.x, 0.0f, velocity.z);
    const float accel = acceleration * (isGrounded ? 1.0f : airControl);
    const Vec3 change = desired - planar;
    const float changeLength = glm::length(change);
    // Limits the change per step: 30 m/s^2 over 0.02 s allows 0.6 m/s, so walking speed of 2.5 is
    // reached from rest in five steps. In the air the default share leaves 0.15. A smaller
    // difference is closed exactly, which avoids swinging around the goal.
    if (changeLength > accel * dt)
        planar += change * (accel * dt / changeLength);
    else
        planar = desired;

    if (isGrounded) {
        // Along the ground, so a ramp is climbed at the same pace as flat ground is crossed.
        Vec3 along = planar - groundNormal_ * glm::dot(planar, groundNormal_);
        const float alongLength = glm::length(along);
        const float planarLength = glm::length(planar);
        // The projection shortens the vector, and this restores its length: 2 m/s straight into a
        // 45 degree ramp projects to 1.41 and is scaled back to 2. The test avoids dividing by
        // almost zero.
        if (alongLength > 1e-4f) along *= planarLength / alongLength;
        // Still above the ground it found (coming down a step or from a jump), it keeps falling.
        if (groundGap_ > kGroundContact) along.y = std::min(along.y, velocity.y);
        // The vertical speed is replaced as well, so fall speed does not build up while the hero
        // stands on flat ground.
        velocity = along;
        if (jumpRequested_ && !isCrouching) {
            const float g = std::abs(physics::PhysicsWorld::Of(gameObject().engine())->gravity().y);
            // The launch speed that just reaches jumpHeight: with gravity 9.81 and a height of 1 m
            // it is 4.43 m/s. It is assigned, not added, so running uphill gives no higher jump.
            velocity.y = std::sqrt(2.0f * g * jumpHeight);
            isGrounded = false;
            // Without the hold, the next step would still find ground within groundDistance and
            // flatten the upward speed. At 0.02 s per step the ground is looked for again on the
            // eighth CheckGround.
            airborneHold_ = kJumpGroundHold;
            if (animator_ != nullptr) animator_->SetTrigger("Jump");
        }
    } else {
        velocity = Vec3(planar.x, velocity.y, planar.z);
    }
    // Cleared whether or not it was used, so a press in mid-air or while crouching does not fire
    // later.
    jumpRequested_ = false;
    if (isGrounded && moving) StepUp(direction);
    if (moving || glm::length(velocity) > 1e-3f) body_->WakeUp();
    body_->SetVelocity(velocity);
    // Strafing faces the live camera yaw, not the kept one. Otherwise the facing is the wanted
    // velocity, which is zero without input and makes Turn keep the heading.
    Turn(isStrafing ? Vec3(std::sin(glm::radians(CameraYaw())), 0.0f, std::cos(glm::radians(CameraYaw())))
                    : desired,
         dt);
}

// A ledge no higher than `stepOffset` in the way is stepped onto: something steep just ahead at
// the foot, nothing at the step's height, and walkable ground on top of it.
void ThirdPersonController::StepUp(const Vec3& direction) {
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(gameObject().engine());
    if (world == nullptr || stepOffset <= 0.0f) return;
    const Vec3 scale = physics::Collider::ShapeScale(transform());
    const float radius = capsule_->radius * std::max(scale.x, scale.z);
    const float halfHeight = std::max(capsule_->height * scale.y * 0.5f, radius);
    const Vec3 centre = transform().position() + transform().rotation() * (capsule_->center * scale);
    const float bottom = centre.y - halfHeight;
    const float reach = radius + kStepLookAhead;
    const float walkable = std::cos(glm::radians(slopeLimit));
    const Vec3 foot(centre.x, bottom + kStepFootHeight, centre.z);
    const auto low = world->Raycast(foot, direction, reach);
    // A normal at or above walkable belongs to a ramp, which Move climbs by itself; only steeper
    // faces count as a ledge.
    if (!low || low->normal.y >= walkable || physics::PhysicsWorld::AttachedBodyOf(*low->collider) == body_)
        return;
    // With a stepOffset of 0.3 this ray runs 0.35 above the capsule's bottom, so a 0.2 ledge
    // passes under it while a 0.4 one blocks it and ends the attempt.
    const Vec3 knee(centre.x, bottom + stepOffset + kStepClearance, centre.z);
    if (world->Raycast(knee, direction, reach)) return;
    // Starts slightly beyond the face that was hit, so the ray down meets the ledge's top and not
    // its edge. It reaches as far as the capsule's bottom.
    const Vec3 above = knee + direction * (low->distance + kStepClearance);
    const auto top = world->Raycast(above, Vec3(0.0f, -1.0f, 0.0f), stepOffset + kStepClearance);
    if (!top || top->normal.y < walkable) return;
    const float rise = top->point.y - bottom;
    if (rise <= kStepFootHeight || rise > stepOffset) return;
    // Only the height changes, by 0.22 for a 0.2 ledge; the velocity Move sets afterwards carries
    // the hero forward onto it.
    transform().SetPosition(transform().position() + Vec3(0.0f, rise + kGroundContact, 0.0f));
}

void ThirdPersonController::Turn(const Vec3& facing, float dt) {
    // Without a direction, atan2 would give 0 and turn an idle hero toward +z.
    if (glm::length(facing) < 1e-3f) return;
    const float current = engine::EulerFromQuat(transform().rotation()).y;
    const float goal = glm::degrees(std::atan2(facing.x, facing.z));
    const float delta = engine::DeltaAngle(current, goal);
    // At 720 degrees per second a 0.02 s step turns at most 14.4 degrees, so a quarter turn takes
    // seven steps.
    const float stepAngle = std::clamp(delta, -turnSpeed * dt, turnSpeed * dt);
    transform().SetRotation(engine::QuatFromEuler(Vec3(0.0f, current + stepAngle, 0.0f)));
}

void ThirdPersonController::RequestCameraState() {
    CharacterCamera* camera = characterCamera();
    if (camera == nullptr) return;
    // The order of the tests is the priority. Strafing sets a custom state aside, and a hero who
    // crouches and strafes at once gets "Crouch", not "Aim".
    if (changeCameraState && !isStrafing)
        camera->ChangeState(customCameraState, customLookAtPoint, smoothCameraState);
    else if (isCrouching)
        camera->ChangeState("Crouch", true);
    else if (isStrafing)
        camera->ChangeState("Aim", true);
    else
        camera->ChangeState("Default", true);
}

void ThirdPersonController::TakeDamage(int amount) {
    // Makes Die run once at most, and keeps a negative amount from healing.
    if (isDead || amount <= 0) return;
    currentHealth = std::max(0, currentHealth - amount);
    if (currentHealth == 0) Die();
}

void ThirdPersonController::Die() {
    isDead = true;
    isSprinting = false;
    if (animator_ != nullptr) animator_->SetTrigger("Die");
    // Only the horizontal speed is stopped, so a hero killed in the air still falls. A ragdoll
    // keeps the motion it has.
    if (body_ != nullptr && !isRagdolled) {
        const Vec3 v = body_->velocity();
        body_->SetVelocity(Vec3(0.0f, v.y, 0.0f));
    }
}

void ThirdPersonController::ActivateRagdoll() {
    // A second call during a fall changes nothing, so it does not restart the timer.
    if (isRagdolled || body_ == nullptr) return;
    isRagdolled = true;
    isSprinting = false;
    ragdollTime_ = 0.0f;
    body_->freezeRotationX = body_->freezeRotationZ = false;
    // Topples the way it was going, or backwards from where it faces when it stood.
    Vec3 push = body_->velocity();
    push.y = 0.0f;
    // Below 0.5 m/s the velocity gives no dependable direction, and normalizing a zero vector
    // would fail.
    if (glm::length(push) < 0.5f) push = -transform().forward();
    // Up crossed with the push is the axis that tips the top toward the push: a push along +z
    // gives +x.
    const Vec3 axis = glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), glm::normalize(push)));
    body_->SetAngularVelocity(axis * 3.0f);
    body_->WakeUp();
    if (CharacterCamera* camera = characterCamera()) {
        if (engine::GameObject* root = ragdollRoot.Get()) camera->SetTarget(&root->transform());
    }
}

// Keeps the position and the yaw the body ended up with, drops its tilt and spin, and freezes the
// tilt axes again so that contacts cannot topple it.
void ThirdPersonController::StandUp() {
    isRagdolled = false;
    body_->freezeRotationX = body_->freezeRotationZ = true;
    body_->SetAngularVelocity(Vec3(0.0f));
    const float yaw = engine::EulerFromQuat(transform().rotation()).y;
    transform().SetRotation(engine::QuatFromEuler(Vec3(0.0f, yaw, 0.0f)));
    if (CharacterCamera* camera = characterCamera()) camera->SetTarget(nullptr);
}

void ThirdPersonController::OnRagdollCollisionEnter(const RagdollCollision& collision) {
    if (!isRagdolled || collision.impactForce() <= ragdollImpactThreshold) return;
    // Only the excess over the threshold hurts, rounded to whole points: with a threshold of 8, an
    // impact of 12.4 costs 4 health, and 8.3 rounds to 0, which TakeDamage ignores.
    TakeDamage(static_cast<int>(std::lround(collision.impactForce() - ragdollImpactThreshold)));
}

}  // namespace kits::character
