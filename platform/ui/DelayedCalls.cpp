/*
 * Start hands Invoke the name RunCalls with the authored delay, and StaticType registers the
 * method under that same name, so the two strings have to stay alike; RunCalls then runs the calls
 * in order.
 */
#include "platform/ui/DelayedCalls.h"

namespace ui {

const engine::ComponentType& DelayedCalls::StaticType() {
    static const auto type = engine::TypeBuilder<DelayedCalls>("DelayedCalls")
                                 .Field("delay", &DelayedCalls::delay)
                                 .Field("calls", &DelayedCalls::calls)
                                 .Operation("RunCalls", &DelayedCalls::RunCalls)
                                 .Build();
    return type;
}

void DelayedCalls::Start() {
    Invoke("RunCalls", delay);
}

void DelayedCalls::RunCalls() {
    const auto due = calls;  // a call may change this component
    for (const ButtonCall& call : due)
        call.Run("DelayedCalls");
}

}  // namespace ui
