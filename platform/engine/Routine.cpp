/*
 * Turns each co_await into a wait record on the routine's shared state, then suspends.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // The delay becomes a point in time: 0.5 seconds awaited at 10 gives 10.5.
    state->wait = {detail::RoutineWait::Kind::Seconds, Engine::Current().clock().time + w.seconds, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    state->wait = {detail::RoutineWait::Kind::NextFrame, 0.0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    state->wait = {detail::RoutineWait::Kind::Until, 0.0, std::move(w.predicate)};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
    std::shared_ptr<detail::RoutineState> childState = state->spawn(std::move(child));
    // The predicate shares ownership of the child's state, so `done` can be read after the child's
    // coroutine is destroyed.
    state->wait = {detail::RoutineWait::Kind::Until, 0.0, [childState] { return childState->done; }};
    return {};
}

}  // namespace engine
