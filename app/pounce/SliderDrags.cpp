/*
 * Keeps one slider reference per pointer slot: a press fills it, later frames pass the pointer's
 * position to that slider, and a frame that finds the pointer no longer held empties it.
 */
#include "app/pounce/SliderDrags.h"

namespace pounce {
namespace {

ui::Slider* Take(const engine::Engine& engine, engine::Vec2 position) {
    const auto sliders = engine.FindObjectsOfType<ui::Slider>();
    // A slider already being dragged is skipped, so two pointers cannot hold the same one;
    // PointerDown both tests the position and starts the drag.
    for (auto it = sliders.rbegin(); it != sliders.rend(); ++it)
        if (!(*it)->dragging() && (*it)->PointerDown(position)) return *it;
    return nullptr;
}

}  // namespace

void SliderDrags::Update(const engine::Engine& engine, const input::InputState& state) {
    const bool mouseFree = state.lockState() != input::CursorLockMode::Locked;
    for (int slot = 0; slot < input::InputState::kMaxPointers; ++slot) {
        const input::Pointer pointer = state.pointer(slot);
        if (pointer.down) {
            // A press and its release may fall in one frame: the slider takes the press, then
            // lets go below.
            Release(slot);
            // When no slider accepts the press, the slot stays empty and later moves do nothing.
            if (slot != input::InputState::kMousePointer || mouseFree)
                held_[slot] = Take(engine, pointer.position);
        } else if (ui::Slider* slider = held_[slot].Get()) {
            slider->PointerMove(pointer.position);
        }
        if (!pointer.held) Release(slot);
    }
}

void SliderDrags::Release(int slot) {
    if (ui::Slider* slider = held_[slot].Get()) slider->PointerUp();
    held_[slot] = nullptr;
}

}  // namespace pounce
