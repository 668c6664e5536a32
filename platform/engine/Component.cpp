/*
 * Passes a component's requests on to its owner: activity and transform come from the game object,
 * timers and routines go to the engine's scheduler. owner_ is dereferenced unchecked, so it must
 * be set before them.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    // Repeating the current value runs no hooks. The new value is stored before the engine is
    // told, because OnEnabledChanged reads it.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->engine().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

void Component::Invoke(std::string_view operation, double seconds) {
    owner_->engine().scheduler_.Invoke(*this, operation, seconds);
}

void Component::Invoke(const OperationBinding& operation, double seconds) {
    owner_->engine().scheduler_.Invoke(*this, operation, seconds);
}

RoutineId Component::StartCoroutine(Routine routine) {
    return owner_->engine().scheduler_.StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    owner_->engine().scheduler_.StopRoutine(id);
}

void Component::StopAllCoroutines() {
    owner_->engine().scheduler_.StopRoutinesOf(*this);
}

}  // namespace engine
