/*
 * Aims a Gun at a target and fires it. Awake takes the gun from the object; each Update then
 * settles the target, turns this transform toward it by a limited step and compares the gun's aim
 * with the target's direction before firing. Without a gun or a target Update does nothing.
 */
#include "platform/kits/weapons/ShooterAI.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/services/Services.h"

namespace kits::weapons {

namespace {

// Takes the first match in the scene's object order, not the nearest; inactive objects are passed
// over.
engine::GameObject* FindTagged(const engine::Engine& engine, const std::string& tag) {
    const engine::Scene* scene = engine.activeScene();
    if (scene == nullptr) return nullptr;
    for (const auto& object : scene->objects()) {
        if (object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
    }
    return nullptr;
}

}  // namespace

const engine::ComponentType& ShooterAI::StaticType() {
    static const auto type = engine::TypeBuilder<ShooterAI>("ShooterAI")
                                 .Field("target", &ShooterAI::target)
                                 .Field("targetTag", &ShooterAI::targetTag)
                                 .Field("aimHeight", &ShooterAI::aimHeight)
                                 .Field("turnSpeed", &ShooterAI::turnSpeed)
                                 .Field("range", &ShooterAI::range)
                                 .Field("aimTolerance", &ShooterAI::aimTolerance)
                                 .Build();
    return type;
}

void ShooterAI::Awake() {
    gun_ = gameObject().GetComponent<Gun>();
    if (gun_ == nullptr) {
        services::LogError("ShooterAI on '" + gameObject().Path() +
                           "': needs a Gun on its object; it fires nothing");
    }
}

void ShooterAI::Update() {
    if (gun_ == nullptr) return;
    engine::GameObject* aimed = target.Get();
    if (aimed == nullptr) {
        aimed = FindTagged(gameObject().engine(), targetTag);
        // Kept, so the scene is searched again only once this reference gives null.
        target = aimed;
        if (aimed == nullptr) return;
    }
    const engine::Vec3 from = gun_->MuzzlePosition();
    const engine::Vec3 to = aimed->transform().position() + engine::Vec3(0.0f, aimHeight, 0.0f);
    const engine::Vec3 offset = to - from;
    const float distance = glm::length(offset);
    // With the target at the muzzle there is no direction to turn to, and the divisions below need
    // a length above 0.
    if (distance < 1e-3f) return;
    const engine::Quat goal = glm::quatLookAtLH(offset / distance, engine::Vec3(0.0f, 1.0f, 0.0f));
    const engine::Quat now = transform().rotation();
    const float between = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * goal)));
    const float turn = turnSpeed * static_cast<float>(gameObject().engine().clock().deltaTime);
    // A quaternion's angle can run up to 360: 270 one way is 90 the other. At 90 degrees a second
    // a 0.02 s frame turns 1.8, so with 36 left slerp goes 0.05 of the way. The last step lands on
    // the goal itself, which also avoids dividing by a zero `wrapped`.
    const float wrapped = between > 180.0f ? 360.0f - between : between;
    transform().SetRotation(wrapped <= turn ? goal : glm::slerp(now, goal, turn / wrapped));
    // Measured after the turn. Rounding can push the dot product just past 1, where acos gives
    // NaN, hence the clamp.
    const float off =
        glm::degrees(std::acos(std::clamp(glm::dot(gun_->AimDirection(), offset / distance), -1.0f, 1.0f)));
    if (distance <= range && off <= aimTolerance) gun_->Fire(&gameObject());
}

}  // namespace kits::weapons
