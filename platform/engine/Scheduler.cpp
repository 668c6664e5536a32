/*
 * Runs delayed operations and routines against the game clock. Invoke queues a timer that
 * RunTimers later calls; StartRoutine runs a routine to its first wait and RunRoutines resumes it
 * once that wait is over. Stopping a routine only marks it, and SweepRoutines frees the marked
 * ones afterwards, so running code can stop any routine, itself included, without its frame
 * vanishing beneath it.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace engine {
namespace {

void LogNotInvokable(const Component& component, std::string_view operation) {
    LogEngineError("Trying to Invoke method: " + std::string(component.TypeName()) + "." +
                   std::string(operation) + " couldn't be called.");
}

}  // namespace

Scheduler::~Scheduler() {
    // Swept routines have already left the list, so no frame is destroyed twice.
    for (auto& routine : routines_)
        routine->handle.destroy();
}

// ---------------------------------------------------------------------------------------------
// Timers

void Scheduler::Invoke(Component& component, std::string_view operation, double seconds) {
    const OperationBinding* binding = component.Type().FindOperation(operation);
    // RunTimers has no argument to hand over and passes 0, so operations that take an int are
    // turned away here.
    if (!binding || binding->takesInt) {
        LogNotInvokable(component, operation);
        return;
    }
    Schedule(component, *binding, seconds);
}

void Scheduler::Invoke(Component& component, const OperationBinding& operation, double seconds) {
    // A binding of another type would call its operation on a component of the wrong class.
    const std::vector<OperationBinding>& own = component.Type().operations;
    // Compares addresses, not contents: a copy of a binding is refused even if it is equal. The
    // timer keeps this pointer until it runs.
    const bool ofThisType = std::any_of(own.begin(), own.end(),
                                        [&operation](const OperationBinding& b) { return &b == &operation; });
    if (!ofThisType || operation.takesInt) {
        LogNotInvokable(component, operation.name);
        return;
    }
    Schedule(component, operation, seconds);
}

void Scheduler::Schedule(Component& component, const OperationBinding& operation, double seconds) {
    // A negative delay counts as 0, due at once. The sequence number makes timers due at the same
    // time run in the order they were queued.
    timers_.push({clock_.time + std::max(seconds, 0.0), timerSequence_++, &component, &operation});
}

void Scheduler::RunTimers() {
    // Take the due timers out first: one that schedules another for now runs next frame.
    while (!timers_.empty() && clock_.Reached(timers_.top().due)) {
        dueTimers_.push_back(timers_.top());
        timers_.pop();
    }
    for (const Timer& timer : dueTimers_) {
        // Checked just before each call, because an earlier timer of this pass may have destroyed
        // the target. Whether the object is active is not asked, so a timer still fires on an
        // inactive one.
        if (Component* target = timer.target.Get(); target && !target->destroying_) {
            timer.operation->call(*target, 0);
        }
    }
    dueTimers_.clear();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Scheduler::StartRoutine(Component& owner, Routine routine) {
    // From here the frame belongs to this function, which must destroy it or hand it to routines_.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
        LogEngineError("Coroutine couldn't be started because the game object '" + owner.gameObject().name() +
                       "' is inactive!");
        // The state is reached through the frame, so it is marked done before the frame goes;
        // whoever shares the state then sees the routine as ended.
        handle.promise().state->done = true;
        handle.destroy();
        return {};
    }
    auto scheduled = std::make_unique<ScheduledRoutine>();
    scheduled->id = ++lastRoutineId_;
    scheduled->handle = handle;
    scheduled->owner = &owner;
    scheduled->state = handle.promise().state;
    scheduled->lastResumedFrame = clock_.frameCount;
    // The spawn function may be called after the owner is gone, so it holds a Ref and starts the
    // child only if the owner still lives.
    Ref<Component> ownerRef(&owner);
    scheduled->state->spawn = [this, ownerRef](Routine&& child) -> std::shared_ptr<detail::RoutineState> {
        auto childState = child.State();
        if (!childState) return std::make_shared<detail::RoutineState>(detail::RoutineState{{}, true, {}});
        if (Component* live = ownerRef.Get()) {
            StartRoutine(*live, std::move(child));
        } else {
            childState->done = true;
        }
        return childState;
    };
    owner.hasRoutines_ = true;
    const RoutineId id{scheduled->id};
    // The entry sits on the heap, so this reference holds even when the first resume starts more
    // routines and routines_ reallocates.
    ScheduledRoutine& entry = *scheduled;
    routines_.push_back(std::move(scheduled));
    ResumeRoutine(entry);
    return id;
}

void Scheduler::ResumeRoutine(ScheduledRoutine& routine) {
    routine.lastResumedFrame = clock_.frameCount;
    // Cleared before resuming, since the routine sets its next wait while it runs; clearing
    // afterwards would lose it.
    routine.state->wait = {};
    routine.handle.resume();
    if (routine.state->done) routine.stopped = true;
}

void Scheduler::RunRoutines() {
    // By index: a routine may start others, which are appended and wait for the next frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        ScheduledRoutine& routine = *routines_[i];
        // StartRoutine also records the frame, so a routine started during this frame is not
        // resumed a second time in it.
        if (routine.stopped || routine.lastResumedFrame == clock_.frameCount) continue;
        if (!routine.owner) {
            routine.stopped = true;
            continue;
        }
        const detail::RoutineWait& wait = routine.state->wait;
        bool ready = true;
        switch (wait.kind) {
            case detail::RoutineWait::Kind::Seconds:
                ready = clock_.Reached(wait.resumeAt);
                break;
            case detail::RoutineWait::Kind::Until:
                ready = wait.until();
                break;
            case detail::RoutineWait::Kind::NextFrame:
            // The frame check above has already made these wait a frame, so they are ready.
            case detail::RoutineWait::Kind::None:
                break;
        }
        if (ready) ResumeRoutine(routine);
    }
    SweepRoutines();
}

void Scheduler::SweepRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<ScheduledRoutine>& routine) {
        if (!routine->stopped) return false;
        // Stopped routines are marked done as well as finished ones, so that a holder of the
        // shared state does not wait on them for ever.
        routine->state->done = true;
        routine->handle.destroy();
        return true;
    });
}

void Scheduler::StopRoutine(RoutineId id) {
    for (auto& routine : routines_) {
        // Ids count up from 1 and are not reused, so the id of a routine already swept matches
        // nothing.
        if (routine->id == id.value) routine->stopped = true;
    }
}

void Scheduler::StopRoutinesOf(const Component& owner) {
    if (!owner.hasRoutines_) return;
    for (auto& routine : routines_) {
        if (routine->owner.Get() == &owner) routine->stopped = true;
    }
}

}  // namespace engine
