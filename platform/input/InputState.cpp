/*
 * Keeps input in two halves: events change the live half as they arrive, and BeginFrame copies it
 * into the half that the key, button and pointer getters read. Motion and wheel steps add up
 * between frames and start again from zero after each BeginFrame. Slot 0 takes both the mouse's
 * motion and its left button, so a control can follow the mouse just as it follows a finger.
 */
#include "platform/input/InputState.h"

namespace input {

void InputState::Edges::Set(bool hold) {
    // Only a change counts: a repeated down event for a key already live records no second press.
    if (hold && !live) pressed = true;
    if (!hold && live) released = true;
    live = hold;
}

void InputState::Edges::Latch() {
    held = live;
    down = pressed;
    up = released;
    // The edges are used up here, while live stays, so a key kept down reads held in later frames
    // without reading down again.
    pressed = false;
    released = false;
}

void InputState::SetKey(Key key, bool held) {
    keys_[Index(key)].Set(held);
}

void InputState::SetMouseButton(int button, bool held) {
    if (!Valid(button)) return;
    buttons_[button].Set(held);
    if (button == kLeftButton) pointers_[kMousePointer].edges.Set(held);
}

void InputState::MoveMouseTo(engine::Vec2 position) {
    Track& mouse = pointers_[kMousePointer];
    // Steps are summed, so moves from 0 to 10 and then to 4 give a delta of 10 - 6 = 4.
    mouse.motion += position - mouse.livePosition;
    mouse.livePosition = position;
}

void InputState::MoveMouseBy(engine::Vec2 delta) {
    Track& mouse = pointers_[kMousePointer];
    mouse.motion += delta;
    mouse.livePosition += delta;
}

void InputState::WarpMouse(engine::Vec2 position) {
    pointers_[kMousePointer].livePosition = position;
}

void InputState::Scroll(engine::Vec2 steps) {
    scrollPending_ += steps;
}

void InputState::SetFinger(int slot, engine::Vec2 position, bool held) {
    if (slot <= kMousePointer || slot >= kMaxPointers) return;
    Track& finger = pointers_[slot];
    // Tested before Set changes live, so the event that lifts a finger still adds its last motion.
    if (finger.edges.live) finger.motion += position - finger.livePosition;
    finger.livePosition = position;
    finger.edges.Set(held);
}

void InputState::BeginFrame() {
    for (Edges& key : keys_)
        key.Latch();
    for (Edges& button : buttons_)
        button.Latch();
    for (Track& track : pointers_) {
        track.edges.Latch();
        track.position = track.livePosition;
        track.delta = track.motion;
        track.motion = engine::Vec2(0.0f);
    }
    scroll_ = scrollPending_;
    scrollPending_ = engine::Vec2(0.0f);
}

engine::Vec2 InputState::KeyboardMove() const {
    // Two keys for one direction count once and opposite keys cancel: D with RightArrow gives 1, D
    // with A gives 0.
    const auto either = [this](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    return {either(Key::D, Key::RightArrow) - either(Key::A, Key::LeftArrow),
            either(Key::W, Key::UpArrow) - either(Key::S, Key::DownArrow)};
}

std::optional<float> InputState::Axis(std::string_view name) const {
    if (name == "Horizontal") return KeyboardMove().x;
    if (name == "Vertical") return KeyboardMove().y;
    if (name == "Mouse X") return mouseDelta().x;
    if (name == "Mouse Y") return mouseDelta().y;
    if (name == "Mouse ScrollWheel") return scroll_.y;
    return std::nullopt;
}

Pointer InputState::pointer(int slot) const {
    if (slot < 0 || slot >= kMaxPointers) return {};
    const Track& track = pointers_[slot];
    return {track.position, track.delta, track.edges.held, track.edges.down, track.edges.up};
}

}  // namespace input
