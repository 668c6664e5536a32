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

}  // namespace sdk
