#include "platform/input/Input.h"

#include <set>
#include <string>

#include "platform/services/Printable.h"
#include "platform/services/Services.h"

namespace input {
namespace {

InputState* current = nullptr;

InputState& Idle() {
    static InputState idle;
    return idle;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    if (const auto value = state().Axis(name)) return *value;
    // Game code asks every frame: one line per name says what is wrong without flooding the log.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        services::LogError("input: no axis named '" + services::Printable(name, 80) + "'");
    }
    return 0.0f;
}

InputState& Input::state() {
    return current != nullptr ? *current : Idle();
}

InputState* Input::Use(InputState* state) {
    InputState* previous = current;
    current = state;
    return previous;
}

}  // namespace input
