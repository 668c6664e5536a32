#include "platform/engine/Engine.h"

#include <algorithm>
#include <queue>

#include "platform/engine/EngineLog.h"

namespace engine {

struct Engine::Timer {
    double due;
    uint64_t sequence;
    Ref<Component> target;
    const OperationBinding* operation;
    bool operator>(const Timer& other) const {
        return due != other.due ? due > other.due : sequence > other.sequence;
    }
};

struct Engine::ScheduledRoutine {
    uint64_t id;
    Routine::Handle handle;
    Ref<Component> owner;
    std::shared_ptr<detail::RoutineState> state;
    int64_t lastResumedFrame;
    bool stopped = false;
};

struct Engine::DelayedDestroy {
    double due;
    Ref<GameObject> object;
    Ref<Component> component;
};

struct Engine::Impl {
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers;
    uint64_t timerSequence = 0;
    std::vector<std::unique_ptr<ScheduledRoutine>> routines;
    uint64_t lastRoutineId = 0;
    std::vector<DelayedDestroy> delayedDestroys;
};

namespace {
Engine* currentEngine = nullptr;

// Frame lengths like 1/60 or 0.1 do not sum exactly in binary; a timer is due once the clock is
// within this of its time, so it lands on the frame that reaches it rather than one frame late.
constexpr double kDueTolerance = 1e-6;

void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children())
        CollectSubtree(child->gameObject(), out);
}
}  // namespace

Engine::Engine()
    : activeScene_(std::make_unique<Scene>("", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      impl_(std::make_unique<Impl>()),
      previous_(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->RootObjects())
            DestroyNow(*root);
    }
    FlushDestroys();
    for (auto& routine : impl_->routines)
        routine->handle.destroy();
    // Engines may end in any order; unlink this one wherever it sits in the chain.
    if (currentEngine == this) {
        currentEngine = previous_;
        return;
    }
    for (Engine* later = currentEngine; later != nullptr; later = later->previous_) {
        if (later->previous_ == this) {
            later->previous_ = previous_;
            break;
        }
    }
}

Engine& Engine::Current() {
    return *currentEngine;
}
Engine* Engine::TryCurrent() {
    return currentEngine;
}

// ---------------------------------------------------------------------------------------------
// Scenes and objects

void Engine::SetBuildList(std::vector<SceneEntry> scenes) {
    buildList_ = std::move(scenes);
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        LogEngineError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingLoad_ = buildIndex;
}

void Engine::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) {
            pendingLoad_ = static_cast<int>(i);
            return;
        }
    }
    LogEngineError("Scene '" + std::string(name) + "' is not in the build list");
}

void Engine::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return;
    const int index = std::exchange(pendingLoad_, -1);
    // An OnDestroy may make objects in the ending scene; they end with it, hooks and all.
    while (!activeScene_->objects_.empty()) {
        for (GameObject* root : activeScene_->RootObjects())
            DestroyNow(*root);
        FlushDestroys();
    }
    activeScene_ = std::make_unique<Scene>(buildList_[index].name, index);

    wakeSuspended_ = true;
    buildList_[index].build(*this);
    wakeSuspended_ = false;

    // Every object of the scene counts as active before the first Awake runs, so that a
    // component can find the others while it wakes.
    std::vector<Ref<GameObject>> woken;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->RootObjects()) {
            if (!root->activeSelf_ || root->activeInHierarchy_) continue;
            std::vector<GameObject*> subtree;
            CollectSubtree(*root, subtree);
            for (GameObject* object : subtree) {
                const Transform* parent = object->transform().parent();
                if (object->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_)) {
                    object->activeInHierarchy_ = true;
                    woken.emplace_back(object);
                }
            }
        }
    }
    WakeObjects(woken);
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    object.scene_ = &scene;
    object.sceneEntry_ = scene.objects_.insert(scene.objects_.end(), std::move(owned));
    if (parent) object.transform().SetParent(parent, false);
    if (!wakeSuspended_) object.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
    return object;
}

void Engine::BuildDormant(const std::function<void(Engine&)>& build) {
    const bool wasSuspended = std::exchange(wakeSuspended_, true);
    build(*this);
    wakeSuspended_ = wasSuspended;
}

void Engine::OnParentChanged(GameObject& object) {
    Scene& target = object.transform().root().gameObject().scene();
    if (&object.scene() == &target) return;
    MoveSubtree(object, target);
}

void Engine::MoveSubtree(GameObject& root, Scene& target) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    Scene& source = root.scene();
    for (GameObject* object : subtree) {
        if (object->scene_ != &source) continue;
        target.objects_.splice(target.objects_.end(), source.objects_, object->sceneEntry_);
        object->scene_ = &target;
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root.scene() != persistentScene_.get()) MoveSubtree(root, *persistentScene_);
}

void Engine::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0.0) {
        impl_->delayedDestroys.push_back({clock_.time + delaySeconds, &object, nullptr});
    } else if (!object.destroying_) {
        pendingDestroyObjects_.emplace_back(&object);
    }
}

void Engine::Destroy(Component& component, double delaySeconds) {
    if (delaySeconds > 0.0) {
        impl_->delayedDestroys.push_back({clock_.time + delaySeconds, nullptr, &component});
    } else if (!component.destroying_) {
        pendingDestroyComponents_.emplace_back(&component);
    }
}

void Engine::RunDelayedDestroys() {
    auto& delayed = impl_->delayedDestroys;
    std::erase_if(delayed, [this](const DelayedDestroy& entry) {
        if (entry.due > clock_.time + kDueTolerance) return false;
        if (GameObject* object = entry.object.Get()) Destroy(*object);
        if (Component* component = entry.component.Get()) Destroy(*component);
        return true;
    });
}

void Engine::FlushDestroys() {
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        auto components = std::exchange(pendingDestroyComponents_, {});
        for (const auto& ref : components) {
            if (Component* component = ref.Get()) DestroyComponentNow(*component);
        }
        auto objects = std::exchange(pendingDestroyObjects_, {});
        for (const auto& ref : objects) {
            if (GameObject* object = ref.Get()) DestroyNow(*object);
        }
    }
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree)
        member->destroying_ = true;
    for (GameObject* member : subtree) {
        for (std::size_t i = 0; i < member->components_.size(); ++i)
            EndComponent(*member->components_[i]);
    }
    object.transform().SetParent(nullptr, true);
    RemoveFromScene(subtree);
}

void Engine::RemoveFromScene(const std::vector<GameObject*>& subtree) {
    for (GameObject* member : subtree)
        member->scene_->objects_.erase(member->sceneEntry_);
}

void Engine::DestroyComponentNow(Component& component) {
    EndComponent(component);
    std::erase_if(component.owner_->components_,
                  [&component](const auto& c) { return c.get() == &component; });
}

void Engine::EndComponent(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    if (component.awoken_) {
        if (std::exchange(component.onEnableRan_, false)) component.OnDisable();
        component.OnDestroy();
        updateList_[component.updateSlot_] = nullptr;
        updateListHasHoles_ = true;
    }
    StopRoutinesOf(component);
}

void Engine::ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const {
    for (const Scene* scene : {persistentScene_.get(), activeScene_.get()}) {
        for (const auto& object : scene->objects_) {
            if (object->destroying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
            for (const auto& component : object->components_) {
                if (!component->destroying_ && !visit(*component)) return;
            }
        }
    }
}

namespace {
GameObject* FindInScenes(std::initializer_list<const Scene*> scenes, std::string_view path,
                         bool includeInactive) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const Scene* scene : scenes) {
        for (GameObject* root : scene->RootObjects()) {
            if (root->name() != rootName) continue;
            GameObject* found = root;
            if (slash != std::string_view::npos) {
                Transform* child = root->transform().Find(path.substr(slash + 1));
                found = child ? &child->gameObject() : nullptr;
            }
            if (found && (includeInactive || found->activeInHierarchy())) return found;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view path) const {
    return FindInScenes({persistentScene_.get(), activeScene_.get()}, path, false);
}

GameObject* Engine::FindIncludingInactive(std::string_view path) const {
    return FindInScenes({persistentScene_.get(), activeScene_.get()}, path, true);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::OnComponentAdded(Component& component) {
    if (wakeSuspended_ || !component.owner_->activeInHierarchy_) return;
    AwakeComponent(component);
    if (component.enabled_ && !component.destroying_ && component.owner_->activeInHierarchy_) {
        EnableComponent(component);
    }
}

void Engine::AwakeComponent(Component& component) {
    component.awoken_ = true;
    component.updateSlot_ = updateList_.size();
    updateList_.push_back(&component);
    component.Awake();
}

void Engine::EnableComponent(Component& component) {
    if (std::exchange(component.onEnableRan_, true)) return;
    component.OnEnable();
    if (!component.started_) pendingStarts_.emplace_back(&component);
}

// Runs Awake and OnEnable of every component under `object` that is active, parents first.
void Engine::WakeHierarchy(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    WakeObjects(std::vector<Ref<GameObject>>(subtree.begin(), subtree.end()));
}

void Engine::WakeObjects(const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& ref : objects) {
        GameObject* member = ref.Get();
        if (!member || !member->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            if (component.destroying_ || !member->activeInHierarchy_) continue;
            if (!component.awoken_) AwakeComponent(component);
            if (component.enabled_ && !component.destroying_ && member->activeInHierarchy_) {
                EnableComponent(component);
            }
        }
    }
}

void Engine::OnActiveChanged(GameObject& object) {
    if (wakeSuspended_ || object.destroying_) return;
    const Transform* parent = object.transform().parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    const bool shouldBeActive = object.activeSelf_ && parentActive;
    if (shouldBeActive == object.activeInHierarchy_) return;

    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<GameObject*> changed;
    for (GameObject* member : subtree) {
        const Transform* p = member->transform().parent();
        const bool active =
            member == &object ? shouldBeActive : member->activeSelf_ && p->gameObject().activeInHierarchy_;
        if (active != member->activeInHierarchy_) {
            member->activeInHierarchy_ = active;
            changed.push_back(member);
        }
    }
    if (shouldBeActive) {
        WakeHierarchy(object);
        return;
    }
    for (GameObject* member : changed) {
        for (const auto& component : member->components_) {
            if (!component->destroying_ && std::exchange(component->onEnableRan_, false))
                component->OnDisable();
            StopRoutinesOf(*component);
        }
    }
}

void Engine::OnEnabledChanged(Component& component) {
    if (!component.awoken_ || component.destroying_ || !component.owner_->activeInHierarchy_) return;
    if (component.enabled_) {
        EnableComponent(component);
    } else if (std::exchange(component.onEnableRan_, false)) {
        component.OnDisable();
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Step(double unscaledDeltaTime) {
    clock_.unscaledDeltaTime = unscaledDeltaTime;
    clock_.unscaledTime += unscaledDeltaTime;
    clock_.deltaTime = std::min(unscaledDeltaTime, clock_.maximumDeltaTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    ApplyPendingLoad();
    RunStarts();
    RunFixedSteps();
    RunHook(&Component::Update);
    RunDelayedDestroys();
    RunTimers();
    RunRoutines();
    RunHook(&Component::LateUpdate);
    FlushDestroys();
    if (renderPass_) renderPass_();
    RunHook(&Component::OnGUI);
    for (const auto& pump : completionPumps_)
        pump();
    FlushDestroys();
    SweepRoutines();
    CompactUpdateList();
}

void Engine::RunFor(double seconds, double frameStep) {
    const double end = clock_.unscaledTime + seconds;
    while (clock_.unscaledTime + 1e-9 < end && !quitRequested_)
        Step(frameStep);
}

void Engine::RunStarts() {
    auto starting = std::exchange(pendingStarts_, {});
    for (const Ref<Component>& ref : starting) {
        Component* component = ref.Get();
        if (!component || component->started_ || component->destroying_ || !component->isActiveAndEnabled()) {
            continue;
        }
        component->started_ = true;
        component->Start();
    }
}

void Engine::RunFixedSteps() {
    const double frameDelta = clock_.deltaTime;
    fixedAccumulator_ += frameDelta;
    // While fixed steps run, deltaTime reads as the fixed step, as FixedUpdate code expects.
    clock_.deltaTime = clock_.fixedDeltaTime;
    while (clock_.fixedDeltaTime > 0.0 && fixedAccumulator_ + 1e-9 >= clock_.fixedDeltaTime) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        if (physicsStep_) physicsStep_(clock_.fixedDeltaTime);
        RunHook(&Component::FixedUpdate);
    }
    clock_.deltaTime = frameDelta;
}

template <class Hook>
void Engine::RunHook(Hook hook) {
    // By index: components woken during the pass are appended and wait for their Start.
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        if (component && component->started_ && component->enabled_ && !component->destroying_ &&
            component->owner_->activeInHierarchy_) {
            (component->*hook)();
        }
    }
}

void Engine::CompactUpdateList() {
    if (!updateListHasHoles_) return;
    std::erase(updateList_, nullptr);
    for (std::size_t i = 0; i < updateList_.size(); ++i)
        updateList_[i]->updateSlot_ = i;
    updateListHasHoles_ = false;
}

void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        if (component && !component->destroying_ && component->owner_->activeInHierarchy_) {
            component->OnApplicationPause(paused);
        }
    }
}

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        if (component && !component->destroying_ && component->owner_->activeInHierarchy_) {
            component->OnApplicationQuit();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Timers and routines

void Engine::Invoke(Component& component, std::string_view operation, double seconds) {
    const OperationBinding* binding = component.Type().FindOperation(operation);
    if (!binding || binding->takesInt) {
        LogEngineError("Trying to Invoke method: " + std::string(component.TypeName()) + "." +
                       std::string(operation) + " couldn't be called.");
        return;
    }
    impl_->timers.push({clock_.time + std::max(seconds, 0.0), impl_->timerSequence++, &component, binding});
}

void Engine::RunTimers() {
    // Take the due timers out first: one that schedules another for now runs next frame.
    std::vector<Timer> due;
    auto& timers = impl_->timers;
    while (!timers.empty() && timers.top().due <= clock_.time + kDueTolerance) {
        due.push_back(timers.top());
        timers.pop();
    }
    for (const Timer& timer : due) {
        if (Component* target = timer.target.Get(); target && !target->destroying_) {
            timer.operation->call(*target, 0);
        }
    }
}

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner.owner_->activeInHierarchy_ || owner.destroying_) {
        LogEngineError("Coroutine couldn't be started because the game object '" + owner.owner_->name() +
                       "' is inactive!");
        handle.promise().state->done = true;
        handle.destroy();
        return {};
    }
    auto scheduled = std::make_unique<ScheduledRoutine>();
    scheduled->id = ++impl_->lastRoutineId;
    scheduled->handle = handle;
    scheduled->owner = &owner;
    scheduled->state = handle.promise().state;
    scheduled->lastResumedFrame = clock_.frameCount;
    Ref<Component> ownerRef(&owner);
    scheduled->state->spawn = [this, ownerRef](Routine&& child) -> std::shared_ptr<detail::RoutineState> {
        auto childState = child.State();
        if (!childState) return std::make_shared<detail::RoutineState>(detail::RoutineState{{}, true, {}});
        if (Component* live = ownerRef.Get()) {
            StartRoutine(*live, std::move(child));
        } else {
            childState->done = true;
        }
        return childState;
    };
    owner.hasRoutines_ = true;
    const RoutineId id{scheduled->id};
    ScheduledRoutine& entry = *scheduled;
    impl_->routines.push_back(std::move(scheduled));
    ResumeRoutine(entry);
    return id;
}

void Engine::ResumeRoutine(ScheduledRoutine& routine) {
    routine.lastResumedFrame = clock_.frameCount;
    routine.state->wait = {};
    routine.handle.resume();
    if (routine.state->done) routine.stopped = true;
}

void Engine::RunRoutines() {
    auto& routines = impl_->routines;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        ScheduledRoutine& routine = *routines[i];
        if (routine.stopped || routine.lastResumedFrame == clock_.frameCount) continue;
        if (!routine.owner) {
            routine.stopped = true;
            continue;
        }
        const detail::RoutineWait& wait = routine.state->wait;
        bool ready = true;
        switch (wait.kind) {
            case detail::RoutineWait::Kind::Seconds:
                ready = clock_.time + kDueTolerance >= wait.resumeAt;
                break;
            case detail::RoutineWait::Kind::Until:
                ready = wait.until();
                break;
            case detail::RoutineWait::Kind::NextFrame:
            case detail::RoutineWait::Kind::None:
                break;
        }
        if (ready) ResumeRoutine(*routines[i]);
    }
    SweepRoutines();
}

void Engine::SweepRoutines() {
    std::erase_if(impl_->routines, [](const std::unique_ptr<ScheduledRoutine>& routine) {
        if (!routine->stopped) return false;
        routine->state->done = true;
        routine->handle.destroy();
        return true;
    });
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& routine : impl_->routines) {
        if (routine->id == id.value) routine->stopped = true;
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    if (!owner.hasRoutines_) return;
    for (auto& routine : impl_->routines) {
        if (routine->owner.Get() == &owner) routine->stopped = true;
    }
}

}  // namespace engine
