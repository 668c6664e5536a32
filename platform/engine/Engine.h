#pragma once
// The engine: scenes and their objects, the game clock and the frame loop. Timers and routines
// are its Scheduler's; which components each hook reaches, its HookLists'.
//
// One frame (Step) runs, in this order:
//   1. the pending scene load: the old scene ends, the new one is built and woken
//      (Awake, then OnEnable, object by object);
//   2. Start of every enabled component that has not started;
//   3. fixed steps, as many as scaled time allows: physics, then FixedUpdate;
//   4. frame systems (navigation crowds), then Update;
//   5. delayed destroys, timers (Invoke) and routines that are due;
//   6. LateUpdate, then destruction of what was destroyed this frame;
//   7. the render pass and OnGUI;
//   8. main-thread completions of background work (HTTP outcomes), then late destructions.
// Objects created or activated during a frame wake at once; they start in the next frame. A hook
// of steps 3, 4, 6 and 7 reaches, in wake order, the started, enabled components on active
// objects whose type overrides it.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookLists.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"

namespace engine {

struct SceneContext;
struct SceneContent;

struct SceneEntry {
    std::string name;
    std::function<void(Engine&)> build;  // creates the scene's objects in the active scene
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the latest one created that still exists).
    static Engine& Current() { return *current_; }
    static Engine* TryCurrent() { return current_; }

    GameClock& clock() { return clock_; }
    const GameClock& clock() const { return clock_; }

    // Scenes. Loading replaces the active scene at the start of the next frame; persistent
    // objects stay. An index or name outside the build list logs an error and loads nothing.
    void SetBuildList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    Scene* activeScene() const { return activeScene_.get(); }
    Scene& persistentScene() const { return *persistentScene_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Where prefabs placed at run time are read from, with which component types.
    void SetSceneContext(const SceneContext& context);
    // A copy, named after the original with "(Clone)" appended, in the active scene or under
    // `parent`, at the given world position and rotation. It wakes as objects created at run
    // time do (Awake and OnEnable at once, Start in the next frame), once its fields are set.
    // Of a prefab, built as a scene places it; references under the prefab's root name lead
    // into the copy. Null, with an error line, for a prefab that cannot be read.
    GameObject* Instantiate(std::string_view prefabName, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Of an object built from scene or prefab data, built again from that data: references into
    // the original's subtree lead into the copy's, the others by path as a scene load finds them.
    // The copy takes the original's current local transform, active flag, tag and layer; the
    // fields its components were given at run time, and the state of the original's children,
    // are not carried. Null, with an error line, for an object created in code.
    GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Gives a copy made of `original` the state the original has now, so that the copy can be
    // used again rather than built anew: the names, tags, layers, active flags and local
    // transforms of its subtree (the root's own name, active flag, position and rotation aside),
    // its components' enabled flags and their fields, with references into the original's subtree
    // led into the copy's. What no field holds stays the copy's own; nothing wakes or starts
    // again; components added to the copy after those of the original's stay as they are. False,
    // changing nothing, when the two no longer have the same objects and components.
    bool RestoreCopy(GameObject& copy, const GameObject& original);
    // Builds objects that stay dormant: none of their hooks runs. For checking content.
    void BuildDormant(const std::function<void(Engine&)>& build);
    // True while a scene of the build list is being built.
    bool loadingScene() const { return loadingScene_; }
    // Leaves part of a scene being loaded for later: `build` runs the first time `object` is
    // active in the hierarchy, just before anything under it wakes, and the objects it creates
    // take their place in the scene's order right after those already under `object`, as if
    // they had been built with the scene. Nothing runs for an object destroyed before that.
    void BuildWhenActive(GameObject& object, std::function<void(GameObject&)> build);
    // Destroys at the end of this frame, or after `delaySeconds` of game-clock time.
    void Destroy(GameObject& object, double delaySeconds = 0.0);
    void Destroy(Component& component, double delaySeconds = 0.0);
    // Keeps the object's root, with everything under it, across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Searches the persistent objects, then the active scene, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&found](Component& c) {
            found = dynamic_cast<T*>(&c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachComponent(includeInactive, [&found](Component& c) {
            if (auto* typed = dynamic_cast<T*>(&c)) found.push_back(typed);
            return true;
        });
        return found;
    }
    // An active object by path from a root of a loaded scene ("Canvas/Menu/Play").
    GameObject* Find(std::string_view path) const;
    GameObject* FindIncludingInactive(std::string_view path) const;
    // The first active object of that name anywhere in the loaded scenes (the persistent scene
    // first, each in creation order), whatever its parents.
    GameObject* FindByName(std::string_view name) const;

    // Frames.
    void Step(double unscaledDeltaTime);
    // Steps frames of `frameStep` until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double frameStep = 1.0 / 60.0);

    // The app's pause, resume and quit reach every awake component on an active object.
    void SetApplicationPaused(bool paused);
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Hooks of the layers above.
    void SetPhysicsStep(std::function<void(double fixedDeltaTime)> step) { physicsStep_ = std::move(step); }
    void SetRenderPass(std::function<void()> pass) { renderPass_ = std::move(pass); }
    void AddCompletionPump(std::function<void()> pump) { completionPumps_.push_back(std::move(pump)); }
    // Systems that step once per frame on scaled deltaTime, before Update, so components read
    // what they moved this frame. The id removes the system when its owner goes before the engine.
    int AddFrameSystem(std::function<void(double deltaTime)> system);
    void RemoveFrameSystem(int id);

  private:
    // What components, objects and transforms tell the engine.
    friend class Component;
    friend class GameObject;
    friend class Transform;
    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object);

    struct DelayedDestroy {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };

    static bool SameShape(const GameObject& copy, const GameObject& original);
    void ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const;
    void ApplyPendingLoad();
    GameObject* BuildCopy(const ObjectDescription& description, const Vec3& position, const Quat& rotation,
                          Transform* parent, const GameObject* original);
    void ActivateSubtree(GameObject& root, std::vector<Ref<GameObject>>& woken);
    void RunBuildsWhenActive(GameObject& root);
    GameObject* FindOutsideCopy(std::string_view path, const GameObject& copy);
    void ForgetFoundPaths();
    void WakeHierarchy(GameObject& object);
    void WakeObjects(const std::vector<Ref<GameObject>>& objects);
    void SetActiveInHierarchy(GameObject& object, bool active);
    void MoveSubtree(GameObject& root, Scene& target);
    void AwakeComponent(Component& component);
    void EnableComponent(Component& component);
    void RunStarts();
    void RunFixedSteps();
    void RunDelayedDestroys();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void EndComponent(Component& component);
    void RemoveFromScene(const std::vector<GameObject*>& subtree);

    static inline Engine* current_ = nullptr;

    GameClock clock_;
    Scheduler scheduler_{clock_};
    HookLists hooks_;
    std::vector<SceneEntry> buildList_;
    int pendingLoad_ = -1;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::shared_ptr<SceneContent> content_;
    // What outside references of copies found, by path: FindIncludingInactive's answers, kept
    // while no object is created, destroyed, renamed or moved. A copy made without a parent may
    // keep them while it is built: it is the last root of the active scene, so it comes after
    // every answer kept that lies outside it.
    std::map<std::string, Ref<GameObject>, std::less<>> foundPaths_;
    bool keepFoundPaths_ = false;
    bool wakeSuspended_ = false;
    bool loadingScene_ = false;
    // What BuildWhenActive left for later, and where the scene takes the objects one of them
    // creates while it runs (before `insertBefore_` in `insertScene_`'s list).
    std::vector<std::pair<Ref<GameObject>, std::function<void(GameObject&)>>> buildsWhenActive_;
    Scene* insertScene_ = nullptr;
    std::list<std::unique_ptr<GameObject>>::iterator insertBefore_;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0.0;

    // Lists that activation borrows and gives back, so that activating and deactivating objects
    // allocate nothing once warm; an activation nested in another's OnEnable or OnDisable borrows
    // lists of its own.
    template <class T>
    static std::vector<T> Borrow(std::vector<std::vector<T>>& spares);
    template <class T>
    static void GiveBack(std::vector<std::vector<T>>& spares, std::vector<T> list);
    std::vector<std::vector<GameObject*>> spareObjectLists_;
    std::vector<std::vector<Ref<GameObject>>> spareRefLists_;

    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startingNow_;  // what the start pass runs through
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::function<void(double)> physicsStep_;
    std::function<void()> renderPass_;
    std::vector<std::function<void()>> completionPumps_;
    struct FrameSystem {
        int id;
        std::function<void(double)> step;
    };
    std::vector<FrameSystem> frameSystems_;
    int nextFrameSystemId_ = 1;
    Engine* previous_ = nullptr;
};

// Shorthands for the running engine.
inline GameClock& Time() {
    return Engine::Current().clock();
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
