/*
 * Keeps one list per hook and stores in each component its slot in those lists, so an update goes
 * straight to its entry. Add appends and Remove blanks in place, which leaves slots steady until
 * Compact closes the gaps and renumbers. Refresh rewrites only the flag that the passes test.
 */
#include "platform/engine/HookLists.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {
namespace {

template <class Visit>
void ForEachHookOf(const Component& component, Visit visit) {
    const HookMask hooks = component.Type().hooks;
    for (std::size_t i = 0; i < kHookCount; ++i) {
        const Hook hook = static_cast<Hook>(i);
        if (hooks & MaskOf(hook)) visit(hook, i);
    }
}

bool IsFrameHook(Hook hook) {
    return hook != Hook::OnApplicationPause && hook != Hook::OnApplicationQuit;
}

}  // namespace

void HookLists::Add(Component& component) {
    ForEachHookOf(component, [&](Hook, std::size_t index) {
        // The size before the append is the new entry's slot: in a list of three, slot 3.
        component.hookSlots_[index] = static_cast<uint32_t>(lists_[index].size());
        lists_[index].push_back({&component, false});
    });
    // This sets the flags only if awoken_ is already true; otherwise the new entries stay
    // unreached.
    Refresh(component);
}

void HookLists::Refresh(Component& component) {
    if (!component.awoken_ || component.destroying_) return;  // in no list
    const bool onActiveObject = component.owner_->activeInHierarchy();
    const bool runsFrames = onActiveObject && component.started_ && component.enabled_;
    ForEachHookOf(component, [&](Hook hook, std::size_t index) {
        lists_[index][component.hookSlots_[index]].reached = IsFrameHook(hook) ? runsFrames : onActiveObject;
    });
}

void HookLists::Remove(Component& component) {
    if (!component.awoken_) return;
    ForEachHookOf(component, [&](Hook hook, std::size_t index) {
        // Erasing here would shift the later entries away from their stored slots, and under a
        // running pass.
        lists_[index][component.hookSlots_[index]] = {nullptr, false};
        withHoles_ |= MaskOf(hook);
    });
}

void HookLists::Compact() {
    for (std::size_t index = 0; index < kHookCount; ++index) {
        if (!(withHoles_ & MaskOf(static_cast<Hook>(index)))) continue;
        std::vector<Entry>& entries = lists_[index];
        std::erase_if(entries, [](const Entry& entry) { return entry.component == nullptr; });
        // With the middle of three entries gone, the last moves from slot 2 to 1, and its
        // component must learn that.
        for (std::size_t slot = 0; slot < entries.size(); ++slot)
            entries[slot].component->hookSlots_[index] = static_cast<uint32_t>(slot);
    }
    withHoles_ = 0;
}

void HookLists::RunApplicationPause(bool paused) {
    const std::vector<Entry>& entries = lists_[Index(Hook::OnApplicationPause)];
    // The size is read again each turn, and entries are taken by index because an append can move
    // the vector's storage.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].reached) entries[i].component->OnApplicationPause(paused);
    }
}

void HookLists::RunApplicationQuit() {
    const std::vector<Entry>& entries = lists_[Index(Hook::OnApplicationQuit)];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].reached) entries[i].component->OnApplicationQuit();
    }
}

}  // namespace engine
