#pragma once
// Whether the UI image on an object has faded to nothing (its colour's alpha at 0 or below).
// An object without an image has nothing to fade.
namespace engine {
class GameObject;
}

namespace game {

bool FadedOut(const engine::GameObject& object);

}  // namespace game
