/*
 * Matches pointers to controls: a control follows one pointer slot at a time, and the shared taken
 * array stops two controls from using the same one. Track either continues the current drag or
 * looks for a new press, and calls the derived class's hooks as it goes.
 */
#include "platform/input/TouchControl.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Controls.h"
#include "platform/ui/RectTransform.h"

namespace input {
namespace {

bool Inside(const ui::Rect& rect, engine::Vec2 point) {
    // Edges count as inside, so on a border shared by two controls the one tracked first gets the
    // pointer.
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

}  // namespace

void TouchControl::OnEnable() {
    Controls::Add(*this);
}

void TouchControl::OnDisable() {
    // Ends the drag first, so a control enabled again later does not still follow an old slot.
    Release();
    Controls::Remove(*this);
}

void TouchControl::Release() {
    if (slot_ < 0) return;
    // Cleared before the hook runs, so dragging() is already false inside OnRelease.
    slot_ = -1;
    OnRelease();
}

void TouchControl::Track(const InputState& state, bool mouseFree, Taken& taken) {
    if (slot_ >= 0) {
        const Pointer pointer = state.pointer(slot_);
        taken[slot_] = true;
        // Down again while followed: it was lifted and put back down since the last frame.
        if (pointer.held && !pointer.down) return OnDrag(pointer);
        Release();
    }
    bool anyDown = false;
    for (int slot = 0; slot < InputState::kMaxPointers; ++slot)
        anyDown = anyDown || (!taken[slot] && state.pointer(slot).down);
    // The layout is looked up only when something lands, not every frame.
    if (!anyDown) return;
    const auto rect = ui::RectTransform::CanvasRectOf(gameObject());
    if (!rect) return;
    for (int slot = 0; slot < InputState::kMaxPointers; ++slot) {
        if (taken[slot] || (slot == InputState::kMousePointer && !mouseFree)) continue;
        const Pointer pointer = state.pointer(slot);
        if (!pointer.down || !Inside(*rect, pointer.position)) continue;
        taken[slot] = true;
        slot_ = slot;
        pressedRect_ = *rect;
        OnPress(pointer);
        // A tap that began and ended between two frames arrives as down but not held; it gets its
        // press and its release at once.
        if (!pointer.held) Release();
        return;
    }
}

}  // namespace input
