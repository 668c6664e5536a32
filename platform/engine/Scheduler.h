#pragma once
// Timers (Invoke) and routines on the game clock. Both belong to a component: a timer is dropped
// when its component is gone, a routine stops with its object's deactivation or destruction. The
// engine runs the timer pass, then the routine pass, once a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Component;

class Scheduler {
  public:
    explicit Scheduler(const GameClock& clock) : clock_(clock) {}
    ~Scheduler();  // frees the frames of the routines left
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the operation once, after `seconds` of scaled time. One the component's type does not
    // have, or one that takes an argument, logs an error and schedules nothing. The binding, found
    // once with FindOperation, saves a search by name on every call.
    void Invoke(Component& component, std::string_view operation, double seconds);
    void Invoke(Component& component, const OperationBinding& operation, double seconds);

    // Runs the routine at once up to its first wait; the routine pass resumes it from then on.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);

    // The timers that are due, each once; a timer they schedule for now waits for the next pass.
    void RunTimers();
    // Each routine whose wait is over, at most once a frame; then the frames of those that ended.
    void RunRoutines();
    // Frees the frames of stopped routines. Never while one runs.
    void SweepRoutines();

  private:
    struct Timer {
        double due;
        uint64_t sequence;
        Ref<Component> target;
        const OperationBinding* operation;
        bool operator>(const Timer& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    struct ScheduledRoutine {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        std::shared_ptr<detail::RoutineState> state;
        int64_t lastResumedFrame;
        bool stopped = false;
    };

    void Schedule(Component& component, const OperationBinding& operation, double seconds);
    void ResumeRoutine(ScheduledRoutine& routine);

    const GameClock& clock_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
    std::vector<Timer> dueTimers_;  // the timer pass's own, kept for its capacity
    uint64_t timerSequence_ = 0;
    std::vector<std::unique_ptr<ScheduledRoutine>> routines_;
    uint64_t lastRoutineId_ = 0;
};

}  // namespace engine
