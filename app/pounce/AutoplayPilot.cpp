#include "app/pounce/AutoplayPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/camera/TPCamera.h"
#include "game/camera/TPCameraState.h"
#include "game/play/MyEnemyDamage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace pounce {
namespace {

using engine::Vec3;

constexpr float kEngageRange = 24.0f;   // a clear shot nearer than this: stop and shoot
constexpr float kPointBlank = 4.0f;     // an enemy this near is shot at, seen or not
constexpr float kChestHeight = 0.9f;    // where on an enemy to aim, above its feet
constexpr float kAimTolerance = 2.5f;   // degrees off the aim that still fire
constexpr float kKeyThreshold = 0.38f;  // of the way, along a key's direction, that presses it
constexpr float kLookGain = 0.5f;       // of the angle left, turned per frame
constexpr double kReplanSeconds = 0.5;
constexpr double kStuckSeconds = 1.5;
constexpr float kStuckDistance = 0.4f;
constexpr float kCornerReached = 1.0f;
const Vec3 kPathExtents(3.0f, 6.0f, 3.0f);

float YawOf(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// The camera's pitch that looks along `direction`: positive looks down.
float PitchOf(const Vec3& direction) {
    return -glm::degrees(std::atan2(direction.y, std::hypot(direction.x, direction.z)));
}

bool IsUnder(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        if (&at->gameObject() == &root) return true;
    }
    return false;
}

}  // namespace

void AutoplayPilot::Fly(bool fight) {
    for (input::Key key : tapped_)
        input_.SetKey(key, false);
    tapped_.clear();
    input_.SetMouseButton(input::kRightButton, false);
    View view;
    if (!fight || !Look(view)) return LetGo();
    const Vec3 hero = view.hero->transform().position();
    game::MyEnemyDamage* enemy = NearestEnemy(hero);
    if (enemy == nullptr) return LetGo();
    const Vec3 from = view.muzzle != nullptr ? view.muzzle->transform().position() : hero + Vec3(0, 1.4f, 0);
    const Vec3 target = enemy->transform().position();
    const float distance = glm::length(Vec3(target.x - hero.x, 0.0f, target.z - hero.z));
    // A hero that cannot walk shoots as far as its bullets carry.
    const float reach =
        view.canWalk || view.gun == nullptr ? kEngageRange : view.gun->bulletSpeed * view.gun->bulletLifeTime;
    // Close up the muzzle may reach into an enemy, where no ray from it sees the enemy.
    const bool inSight = distance < kPointBlank || (distance < reach && ClearShot(from, *enemy));
    TendTheGun(view, inSight);
    if (inSight) return Shoot(view, *enemy);
    if (firing_) input_.SetMouseButton(input::kLeftButton, firing_ = false);
    Walk(view, target, distance > 2.0f * kEngageRange);
}

void AutoplayPilot::LetGo() {
    for (input::Key key : held_)
        input_.SetKey(key, false);
    held_.clear();
    if (firing_) input_.SetMouseButton(input::kLeftButton, firing_ = false);
}

bool AutoplayPilot::Look(View& view) {
    auto* controller = kits::character::ThirdPersonController::Instance();
    view.camera = game::TPCamera::instance();
    if (controller == nullptr || view.camera == nullptr || !controller->isActiveAndEnabled()) return false;
    view.hero = &controller->gameObject();
    const auto* body = view.hero->GetComponent<physics::Rigidbody>();
    view.canWalk = body != nullptr && !body->isKinematic;
    view.freeLook = view.camera->currentState.cameraMode == game::TPCameraMode::FreeDirectional;
    view.weapons = engine_.FindObjectOfType<kits::weapons::WeaponController>();
    if (view.weapons != nullptr) {
        view.gun = view.weapons->current();
        if (view.gun != nullptr)
            view.muzzle =
                view.gun->muzzle.Get() != nullptr ? view.gun->muzzle.Get() : &view.gun->gameObject();
    }
    return true;
}

game::MyEnemyDamage* AutoplayPilot::NearestEnemy(const Vec3& from) const {
    game::MyEnemyDamage* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (game::MyEnemyDamage* enemy : engine_.FindObjectsOfType<game::MyEnemyDamage>()) {
        if (enemy->Health <= 0.0f || !enemy->isActiveAndEnabled()) continue;
        const float distance = glm::distance(enemy->transform().position(), from);
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

bool AutoplayPilot::ClearShot(const Vec3& from, const game::MyEnemyDamage& enemy) const {
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(engine_);
    if (world == nullptr) return false;
    const Vec3 aim = enemy.transform().position() + Vec3(0.0f, kChestHeight, 0.0f);
    const Vec3 way = aim - from;
    const float length = glm::length(way);
    if (length < 1e-3f) return true;
    const auto hit = world->Raycast(from, way / length, length + 1.0f);
    return hit && hit->collider != nullptr && IsUnder(hit->collider->gameObject(), enemy.gameObject());
}

void AutoplayPilot::Walk(const View& view, const Vec3& goal, bool hurry) {
    const double now = engine_.clock().time;
    const Vec3 hero = view.hero->transform().position();
    if (now - pathTime_ >= kReplanSeconds || path_.empty()) {
        const navigation::NavWorld* navigation = navigation::NavWorld::Of(engine_);
        path_ = navigation != nullptr ? navigation->FindPath(hero, goal, kPathExtents) : std::vector<Vec3>{};
        pathTime_ = now;
    }
    // The first corner not yet reached, or straight at the goal without a mesh.
    Vec3 next = goal;
    for (const Vec3& corner : path_) {
        if (glm::length(Vec3(corner.x - hero.x, 0.0f, corner.z - hero.z)) > kCornerReached) {
            next = corner;
            break;
        }
    }
    const Vec3 way = next - hero;
    // The view follows the way where the camera can be turned; the keys go by the view either way.
    if (view.freeLook) LookToward(view, YawOf(way), 5.0f);
    Steer(view, way, hurry);

    // Pressing on without getting anywhere: a hop and a side step.
    if (glm::distance(hero, lastPlace_) > kStuckDistance) {
        lastPlace_ = hero;
        lastPlaceTime_ = now;
    } else if (now - lastPlaceTime_ > kStuckSeconds) {
        Tap(input::Key::Space);
        unstickUntil_ = now + 0.6;
        lastPlaceTime_ = now;
        path_.clear();
    }
    if (now < unstickUntil_) Hold(input::Key::D, true);
}

// The move keys that send the hero along `way` as the camera looks: the controller reads them
// relative to the main camera's yaw.
void AutoplayPilot::Steer(const View& view, const Vec3& way, bool hurry) {
    const Vec3 look = view.camera->transform().forward();
    const Vec3 forward = glm::length(Vec3(look.x, 0.0f, look.z)) > 1e-4f
                             ? glm::normalize(Vec3(look.x, 0.0f, look.z))
                             : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 right(forward.z, 0.0f, -forward.x);
    const Vec3 flat(way.x, 0.0f, way.z);
    const float length = glm::length(flat);
    const Vec3 along = length > 1e-4f ? flat / length : Vec3(0.0f);
    const float ahead = glm::dot(along, forward);
    const float aside = glm::dot(along, right);
    Hold(input::Key::W, ahead > kKeyThreshold);
    Hold(input::Key::S, ahead < -kKeyThreshold);
    Hold(input::Key::D, aside > kKeyThreshold);
    Hold(input::Key::A, aside < -kKeyThreshold);
    Hold(input::Key::LeftShift, hurry && length > 0.0f);
}

void AutoplayPilot::StandStill() {
    for (input::Key key : {input::Key::W, input::Key::A, input::Key::S, input::Key::D, input::Key::LeftShift})
        Hold(key, false);
}

void AutoplayPilot::Shoot(const View& view, const game::MyEnemyDamage& enemy) {
    // Aimed from the hero's middle at the muzzle's height: from the muzzle itself, an enemy
    // nearer than the muzzle would be aimed at backwards, through the hero.
    const Vec3 hero = view.hero->transform().position();
    const float height = view.muzzle != nullptr ? view.muzzle->transform().position().y : hero.y + 1.4f;
    const Vec3 from(hero.x, height, hero.z);
    const Vec3 way = enemy.transform().position() + Vec3(0.0f, kChestHeight, 0.0f) - from;
    const float yaw = YawOf(way);
    const float pitch = PitchOf(way);
    bool aimed = false;
    if (view.freeLook) {
        // The camera's yaw turns a standing hero and its pitch the guns.
        StandStill();
        LookToward(view, yaw, pitch);
        aimed = std::abs(engine::DeltaAngle(view.camera->mouseX, yaw)) < kAimTolerance &&
                std::abs(view.camera->mouseY - pitch) < kAimTolerance;
    } else {
        // A camera held at a point or an angle turns nothing: the hero faces where it walks, so
        // it walks at the enemy and fires when it faces it.
        Steer(view, way, false);
        aimed =
            std::abs(engine::DeltaAngle(YawOf(view.hero->transform().forward()), yaw)) < 2.0f * kAimTolerance;
    }
    // Whatever the view says, the gun itself must point at the enemy: a hero that turns as it
    // walks carries its gun round with it.
    const Vec3 barrel =
        view.muzzle != nullptr ? view.muzzle->transform().forward() : view.hero->transform().forward();
    const bool onTarget =
        glm::dot(glm::normalize(barrel), glm::normalize(way)) > std::cos(glm::radians(4.0f * kAimTolerance));
    const bool ready = view.gun != nullptr && view.gun->reloadProgress <= 0.0f;
    const bool fire = aimed && onTarget && ready;
    if (fire != firing_) input_.SetMouseButton(input::kLeftButton, firing_ = fire);
}

// Mouse motion turns the camera by the controller's and the camera's sensitivities; a part of
// what is left each frame, so the turn eases in as a hand's would.
void AutoplayPilot::LookToward(const View& view, float yaw, float pitch) {
    const auto* controller = kits::character::ThirdPersonController::Instance();
    const float perUnitX = controller->lookSensitivity * view.camera->xMouseSensitivity;
    const float perUnitY = controller->lookSensitivity * view.camera->yMouseSensitivity;
    if (perUnitX <= 0.0f || perUnitY <= 0.0f) return;
    const float turn = engine::DeltaAngle(view.camera->mouseX, yaw) * kLookGain;
    // Moving the mouse up lowers the pitch.
    const float raise = (view.camera->mouseY - pitch) * kLookGain;
    input_.MoveMouseBy({turn / perUnitX, raise / perUnitY});
}

// The rifle for the fight; a reload in a lull rather than an empty magazine under fire.
void AutoplayPilot::TendTheGun(const View& view, bool enemyInSight) {
    if (view.weapons == nullptr || view.gun == nullptr) return;
    if (!switched_ && view.weapons->weapons.size() > 1 && view.gun->infiniteAmmo) {
        input_.SetMouseButton(input::kRightButton, true);
        switched_ = true;
        return;
    }
    if (!enemyInSight && !view.gun->infiniteAmmo && view.gun->reloadProgress <= 0.0f &&
        view.gun->ammo < view.gun->clipSize / 2)
        Tap(input::Key::R);
}

void AutoplayPilot::Hold(input::Key key, bool down) {
    const bool held = std::find(held_.begin(), held_.end(), key) != held_.end();
    if (down == held) return;
    input_.SetKey(key, down);
    if (down) {
        held_.push_back(key);
    } else {
        std::erase(held_, key);
    }
}

void AutoplayPilot::Tap(input::Key key) {
    input_.SetKey(key, true);
    tapped_.push_back(key);
}

}  // namespace pounce
