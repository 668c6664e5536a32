/*
 * Start keeps the camera found on the same object, and Update turns a press into a ray from it,
 * then narrows the hit down by tag, component and state before readying the ally. Each failed test
 * ends the frame's work with nothing changed.
 */
#include "game/play/RayCastBreed.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/kits/ai/AllyAnimal.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

const engine::ComponentType& RayCastBreed::StaticType() {
    static const auto type = engine::TypeBuilder<RayCastBreed>("RayCastBreed")
                                 .Field("animalBreedTag", &RayCastBreed::animalBreedTag)
                                 .Build();
    return type;
}

void RayCastBreed::Start() {
    cam_ = gameObject().GetComponent<render::Camera>();
}

void RayCastBreed::Update() {
    const render::Camera* camera = cam_.Get();
    // Without a camera on the object there is no view to cast through, so presses do nothing.
    if (camera == nullptr) return;
    // The mouse's left button or the first finger.
    const input::InputState& state = input::Input::state();
    if (!state.GetMouseButtonDown(0) && !state.pointer(1).down) return;
    // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre wherever the press landed.
    const render::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f});
    const auto hit = physics::Physics::Raycast(ray.origin, ray.direction, kReach);
    if (!hit || hit->collider == nullptr) return;
    engine::GameObject& animal = hit->collider->gameObject();
    if (!animal.CompareTag(animalBreedTag)) return;
    auto* ally = animal.GetComponent<ai::AllyAnimal>();
    // An ally that is already ready, still a baby or cooling down is left alone, so repeated
    // presses do not ready it twice.
    if (ally != nullptr && ally->isFollowing() && !ally->isReadyToBreed() && !ally->isBaby() &&
        !ally->isInBreedCooldown())
        ally->SetReadyToBreed();
}

}  // namespace game
