#include "platform/engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Process-wide, so a reference made under one engine reads as absent under the next one.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

// Never destroyed: objects that live in statics end after every other static is gone.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace

Object::Object() {
    HandleTable& table = Table();
    if (table.freeSlots.empty()) {
        handleIndex_ = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    } else {
        handleIndex_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    Slot& slot = table.slots[handleIndex_];
    slot.object = this;
    handleGeneration_ = ++slot.generation;
}

Object::~Object() {
    HandleTable& table = Table();
    Slot& slot = table.slots[handleIndex_];
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(handleIndex_);
}

namespace detail {
Object* LookUpHandle(uint32_t index, uint32_t generation) {
    const HandleTable& table = Table();
    if (index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}
}  // namespace detail

}  // namespace engine
