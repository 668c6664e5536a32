/*
 * Trigger events start the Open and Close routines, which move currentAngle.y a step per frame and
 * pass it to the hinge through Turn. The routines and handlers share two flags: isInTransition
 * without isOpen means the leaf is opening, and both together mean it is closing, because isOpen
 * changes only at the end of a turn. A body that comes back during closing sets stop, which makes
 * Close give way so that the door can open again.
 */
#include "game/play/SimpleDoor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace game {
namespace {

// Lands exactly on the goal once it is within one step: 88 towards 90 by 4 gives 90, not 92. The
// routines rely on this when they compare angles with == and !=.
float MoveTowards(float value, float goal, float step) {
    return std::abs(goal - value) <= step ? goal : value + std::copysign(step, goal - value);
}

// Takes the bounds in either order, as the open angle may be negative.
float Between(float value, float a, float b) {
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// The angle between two directions in degrees, 0 to 180.
float Angle(const engine::Vec3& a, const engine::Vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    // A body exactly at the door's position has no direction; 0 counts it as in front and avoids
    // dividing by zero.
    if (lengths < 1e-9f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives no number, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

const engine::ComponentType& SimpleDoor::StaticType() {
    static const auto type = engine::TypeBuilder<SimpleDoor>("SimpleDoor")
                                 .Field("pivot", &SimpleDoor::pivot)
                                 .Field("autoOpen", &SimpleDoor::autoOpen)
                                 .Field("autoClose", &SimpleDoor::autoClose)
                                 .Field("angleOfOpen", &SimpleDoor::angleOfOpen)
                                 .Field("angleToInvert", &SimpleDoor::angleToInvert)
                                 .Field("speedClose", &SimpleDoor::speedClose)
                                 .Field("speedOpen", &SimpleDoor::speedOpen)
                                 .Field("timeToClose", &SimpleDoor::timeToClose)
                                 .Field("tagsToOpen", &SimpleDoor::tagsToOpen)
                                 .Field("isOpen", &SimpleDoor::isOpen)
                                 .Field("isInTransition", &SimpleDoor::isInTransition)
                                 .Field("currentAngle", &SimpleDoor::currentAngle)
                                 .Field("forwardDotVelocity", &SimpleDoor::forwardDotVelocity)
                                 .Field("invertAngle", &SimpleDoor::invertAngle)
                                 .Field("canOpen", &SimpleDoor::canOpen)
                                 .Field("stop", &SimpleDoor::stop)
                                 .Build();
    return type;
}

void SimpleDoor::Start() {
    // The handlers test enabled() themselves, so a door without a hinge ignores its trigger.
    if (!pivot) SetEnabled(false);
}

bool SimpleDoor::Operates(const physics::Collider& other) const {
    const std::string& tag = other.gameObject().tag();
    return std::find(tagsToOpen.begin(), tagsToOpen.end(), tag) != tagsToOpen.end();
}

void SimpleDoor::OnTriggerStay(physics::Collider& other) {
    if (!enabled()) return;
    if (autoOpen && !isOpen && Operates(other)) {
        const engine::Vec3 toOther = other.transform().position() - transform().position();
        const float a = Angle(transform().forward(), toOther);
        forwardDotVelocity = a;
        // While turning, the side may change only close to shut, so the leaf never flips across.
        const bool mayChangeSide =
            !isInTransition || (currentAngle.y > -angleToInvert && currentAngle.y < angleToInvert);
        if (a >= 60.0f && a < 120.0f) {
            canOpen = false;  // standing beside the door
            return;
        }
        // Below 60 degrees the body is in front and the leaf turns to +angleOfOpen; from 120 it is
        // behind and the leaf turns to -angleOfOpen.
        if (mayChangeSide) invertAngle = a >= 120.0f;
        canOpen = true;
        StartCoroutine(Open());
    } else if (isInTransition && isOpen && Operates(other)) {
        isOpen = false;
        stop = true;
    }
}

void SimpleDoor::OnTriggerExit(physics::Collider& other) {
    if (!enabled()) return;
    if (autoClose && isOpen && Operates(other)) StartCoroutine(Close());
}

void SimpleDoor::Turn() {
    if (engine::GameObject* hinge = pivot.Get()) hinge->transform().SetLocalEulerAngles(currentAngle);
}

engine::Routine SimpleDoor::Open() {
    isInTransition = true;
    while (currentAngle.y != OpenAngle()) {
        const float goal = OpenAngle();
        const float step =
            speedOpen * 100.0f * static_cast<float>(engine::Engine::Current().clock().deltaTime);
        // If the side changed at -20 with a goal of 90, a step of 4 gives -16, which the clamp
        // lifts to 0, so the leaf opens from shut.
        currentAngle.y = Between(MoveTowards(currentAngle.y, goal, step), 0.0f, goal);
        Turn();
        if (currentAngle.y == goal) break;
        co_await engine::NextFrame{};
    }
    isInTransition = false;
    isOpen = true;
}

engine::Routine SimpleDoor::Close() {
    co_await engine::WaitForSeconds(timeToClose);
    isInTransition = true;
    while (!stop && currentAngle.y != 0.0f) {
        const float step =
            speedClose * 100.0f * static_cast<float>(engine::Engine::Current().clock().deltaTime);
        currentAngle.y = Between(MoveTowards(currentAngle.y, 0.0f, step), OpenAngle(), 0.0f);
        Turn();
        if (currentAngle.y == 0.0f) break;
        co_await engine::NextFrame{};
    }
    // A stopped close leaves isInTransition set, because the leaf stands part-way and its side
    // must stay guarded.
    if (!stop) isInTransition = false;
    stop = false;
    isOpen = false;
}

}  // namespace game
