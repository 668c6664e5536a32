#pragma once
// The SDK's shared components register themselves when they wake; until then (or after the
// registered one was destroyed) the loaded scenes are searched, and the component found is kept
// across scene changes.
#include "platform/engine/Engine.h"

namespace sdk {

template <class T>
T* SharedInstance(engine::Ref<T>& registered) {
    if (!registered) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (engine == nullptr) return nullptr;
        registered = engine->FindObjectOfType<T>();
        if (registered) engine->DontDestroyOnLoad(registered->gameObject());
    }
    return registered.Get();
}

// What a waking component does when another instance is registered already.
enum class StepAside {
    DestroyComponent,  // it goes; the rest of its object stays in the scene
    DestroyObject,     // its whole object goes with it
    Never,             // it takes over the registration
};

// Registers `self` as the shared instance and keeps its object across scene changes, unless a
// live other instance is registered and `stepAside` says to give way. Returns whether `self` is
// now the registered instance. One that gave way is only destroyed at the end of the frame, after
// its Start, so Start checks the registration again.
template <class T>
bool ClaimSharedInstance(engine::Ref<T>& registered, T& self, StepAside stepAside) {
    engine::Engine& engine = self.gameObject().engine();
    if (stepAside != StepAside::Never && registered && registered.Get() != &self) {
        if (stepAside == StepAside::DestroyObject) {
            engine.Destroy(self.gameObject());
        } else {
            engine.Destroy(self);
        }
        return false;
    }
    registered = &self;
    engine.DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace sdk
