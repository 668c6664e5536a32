#pragma once
// The root of everything that has a run-time class name, and the references that can outlive
// what they point at: a destroyed object reads as absent through every Ref to it.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The simple name of the run-time class, as log lines print it.
    virtual std::string_view TypeName() const = 0;

    // The object's slot in the handle table, and the generation that slot had when it was made.
    uint32_t HandleIndex() const { return handleIndex_; }
    uint32_t HandleGeneration() const { return handleGeneration_; }

  private:
    uint32_t handleIndex_;
    uint32_t handleGeneration_;
};

namespace detail {

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Process-wide, so a reference made under one engine reads as absent under the next one.
struct HandleTable {
    std::vector<HandleSlot> slots;
    std::vector<uint32_t> freeSlots;
};

// Never destroyed: objects that live in statics end after every other static is gone. Inline,
// as every timer, routine and reference test reads it.
inline HandleTable& Handles() {
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace detail

// A reference that never dangles. Main thread only, like every engine object.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            index_ = object->HandleIndex();
            generation_ = object->HandleGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The live object, or null once the slot has moved on to another generation.
    T* Get() const {
        const std::vector<detail::HandleSlot>& slots = detail::Handles().slots;
        if (index_ >= slots.size()) return nullptr;
        const detail::HandleSlot& slot = slots[index_];
        return slot.generation == generation_ ? static_cast<T*>(slot.object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 is never a live generation: a slot's first one is 1
};

}  // namespace engine
