#pragma once
// What the character controller asks of the camera that follows it. The third-person camera
// component of the game implements it on the main camera's object; the controller finds it there
// and, each physics step, requests the camera state that fits what the character does, and passes
// the look and zoom input of every frame on to it.
#include <string_view>

namespace engine {
class Transform;
}

namespace kits::character {

class CharacterCamera {
  public:
    virtual ~CharacterCamera() = default;

    // Selects a state by name, blended when `smooth`; the same state again costs nothing.
    virtual void ChangeState(std::string_view stateName, bool smooth) = 0;
    // Selects a state and one of its fixed look points.
    virtual void ChangeState(std::string_view stateName, std::string_view pointName, bool smooth) = 0;
    // Look input of the frame: horizontal and vertical deltas.
    virtual void RotateCamera(float x, float y) = 0;
    // Zoom input of the frame (wheel steps, positive away from the player).
    virtual void Zoom(float value) = 0;
    // What the camera follows; null returns it to its own target.
    virtual void SetTarget(engine::Transform* target) = 0;
};

}  // namespace kits::character
