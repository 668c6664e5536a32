/*
 * Gives each object a handle slot and takes it back, advancing the generation both times, so it is
 * odd while an object lives there.
 */
#include "platform/engine/Object.h"

namespace engine {

Object::Object() {
    detail::HandleTable& table = detail::Handles();
    if (table.freeSlots.empty()) {
        handleIndex_ = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    } else {
        handleIndex_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    detail::HandleSlot& slot = table.slots[handleIndex_];
    slot.object = this;
    handleGeneration_ = ++slot.generation;
}

Object::~Object() {
    detail::HandleTable& table = detail::Handles();
    detail::HandleSlot& slot = table.slots[handleIndex_];
    slot.object = nullptr;
    // A Ref made at generation 1 fails at 2, and still fails when reuse makes it 3.
    ++slot.generation;
    table.freeSlots.push_back(handleIndex_);
}

}  // namespace engine
