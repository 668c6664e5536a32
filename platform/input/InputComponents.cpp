/*
 * Adds the three on-screen control types to the registry it is given, using the type description
 * each class builds for itself.
 */
#include "platform/input/InputComponents.h"

#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"

namespace input {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(Joystick::StaticType());
    registry.Add(TouchButton::StaticType());
    registry.Add(TouchPad::StaticType());
}

}  // namespace input
