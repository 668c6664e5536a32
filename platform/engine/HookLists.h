#pragma once
// The components each hook reaches: one dense list per hook, in wake order, of the awoken
// components whose type overrides it. Each entry carries whether the hook reaches its component
// now, kept up to date as components start, enable, disable, change activity and end, so that a
// pass reads only its list and the components it calls.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class HookLists {
  public:
    // A component as it wakes: appended to the lists of the hooks its type overrides.
    void Add(Component& component);
    // Re-reads what decides whether each of its hooks reaches the component: the frame hooks
    // want it started, enabled and on an active object; pause and quit only on an active object.
    void Refresh(Component& component);
    // A component as it ends: its entries stay, empty, until Compact.
    void Remove(Component& component);
    // Drops the empty entries. Never during a pass.
    void Compact();

    // One frame hook over its list. Components woken during the pass are appended and have not
    // started, so the pass ends where the list ended when it began.
    template <void (Component::*Method)()>
    void Run(Hook hook) {
        const std::vector<Entry>& entries = lists_[Index(hook)];
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].reached) (entries[i].component->*Method)();
        }
    }
    // Pause and quit also reach what wakes during their pass.
    void RunApplicationPause(bool paused);
    void RunApplicationQuit();

  private:
    struct Entry {
        Component* component;  // null once it ended
        bool reached;
    };

    static constexpr std::size_t Index(Hook hook) { return static_cast<std::size_t>(hook); }

    std::array<std::vector<Entry>, kHookCount> lists_;
    HookMask withHoles_ = 0;
};

}  // namespace engine
