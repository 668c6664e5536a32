/*
 * Takes trees of game objects through loading, waking, frame steps and destruction. Objects live
 * in two lists, one for the active scene and one for a persistent scene that outlasts loads. While
 * wakeSuspended_ is set, objects are built dormant; later their activity flags are set across the
 * tree first, and only then do Awake and OnEnable run, with Start left to RunStarts. Destroy only
 * queues, and FlushDestroys ends what was queued at set points of Step. Hooks can call back into
 * the engine, so lists are often swapped out, indexed or held as weak references while hooks run.
 */
#include "platform/engine/Engine.h"

// Index of this file:
// [SECTION] The engine's life
// [SECTION] Scenes and objects
// [SECTION] Destruction
// [SECTION] Finding objects and components
// [SECTION] Waking, enabling and activation
// [SECTION] The frame
// [SECTION] Pause and quit

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneData.h"

namespace engine {
namespace {

// Depth first, a parent before its children. ActivateSubtree and OnActiveChanged depend on this
// order, since they work out a child's state from its parent's new flag.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children())
        CollectSubtree(child->gameObject(), out);
}

// An original's subtree onto a copy of the same shape.
class SubtreeMap final : public CopyMap {
  public:
    SubtreeMap(const GameObject& original, GameObject& copy) : original_(original), copy_(copy) {}

    // A reference that leads out of the original's subtree is returned as it is, so the copy
    // shares that outside object with the original.
    GameObject* Counterpart(GameObject* object) const override {
        if (object == nullptr) return nullptr;
        GameObject* found = Inside(*object);
        return found != nullptr ? found : object;
    }

    Component* Counterpart(Component* component) const override {
        if (component == nullptr) return nullptr;
        const GameObject& owner = component->gameObject();
        GameObject* found = Inside(owner);
        if (found == nullptr) return component;
        const auto& own = owner.components();
        // Components are paired by their index in the owner's list, which holds because SameShape
        // has checked that the types agree at each index of the original.
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (own[i].get() == component) return found->components()[i].get();
        }
        return component;
    }

  private:
    // The copy's counterpart of an object of the original's subtree; null for one outside it.
    GameObject* Inside(const GameObject& object) const {
        // Climbs to the original's root, then comes back down the copy by child index. The second
        // child of the root's first child becomes children()[0], then children()[1] of the copy. A
        // climb that ends at a parentless object without meeting the original means the object
        // lies outside.
        if (&object == &original_) return &copy_;
        const Transform* parent = object.transform().parent();
        if (parent == nullptr) return nullptr;
        GameObject* above = Inside(parent->gameObject());
        if (above == nullptr) return nullptr;
        const auto& siblings = parent->children();
        const auto at = std::find(siblings.begin(), siblings.end(), &object.transform());
        return &above->transform().children()[static_cast<std::size_t>(at - siblings.begin())]->gameObject();
    }

    const GameObject& original_;
    GameObject& copy_;
};

// Needs two trees that passed SameShape, as it walks them by index without checking. Components
// the copy has beyond the original's are left alone.
void RestoreObject(GameObject& copy, const GameObject& original, const SubtreeMap& map, bool root) {
    // The top object keeps its own name, place, rotation and active state, so a restored copy
    // stays where it is. Its scale, tag and layer are reset like those of the objects below it.
    if (!root) {
        if (copy.name() != original.name()) copy.SetName(original.name());
        copy.transform().localPosition = original.transform().localPosition;
        copy.transform().localRotation = original.transform().localRotation;
        copy.SetActive(original.activeSelf());
    }
    copy.transform().localScale = original.transform().localScale;
    if (copy.tag() != original.tag()) copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    for (std::size_t i = 0; i < original.components().size(); ++i) {
        Component& to = *copy.components()[i];
        const Component& from = *original.components()[i];
        for (const FieldBinding& field : to.Type().fields)
            field.copy(to, from, map);
        to.SetEnabled(from.enabled());
    }
    const auto& children = copy.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        RestoreObject(children[i]->gameObject(), original.transform().children()[i]->gameObject(), map,
                      false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] The engine's life

Engine::Engine()
    : activeScene_(std::make_unique<Scene>("", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      previous_(current_) {
    // Engines form a chain through previous_, the newest being the current one. The destructor
    // gives the place back.
    current_ = this;
}

Engine::~Engine() {
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->RootObjects())
            DestroyNow(*root);
    }
    // Hooks run by DestroyNow may have queued further destroys, which must end while the scenes
    // still exist.
    FlushDestroys();
    // Every owner has ended, which stopped its routines: their frames go while this engine is
    // still the current one.
    scheduler_.SweepRoutines();
    // Engines may end in any order; unlink this one wherever it sits in the chain.
    if (current_ == this) {
        current_ = previous_;
        return;
    }
    // A newer engine is still current, so current_ stays, and the engine that pointed here is
    // linked to this one's predecessor instead.
    for (Engine* later = current_; later != nullptr; later = later->previous_) {
        if (later->previous_ == this) {
            later->previous_ = previous_;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Scenes and objects

void Engine::SetBuildList(std::vector<SceneEntry> scenes) {
    buildList_ = std::move(scenes);
}

// Only notes the index; the change happens at the start of a Step, so the caller's scene is still
// whole when this returns. A later call before then replaces the earlier one, and a bad index
// leaves an earlier request standing.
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
    // Cleared before any hook runs, so that a LoadScene called from an OnDestroy or Awake during
    // this load is kept for the next Step.
    const int index = std::exchange(pendingLoad_, -1);
    // An OnDestroy may make objects in the ending scene; they end with it, hooks and all.
    while (!activeScene_->objects_.empty()) {
        for (GameObject* root : activeScene_->RootObjects())
            DestroyNow(*root);
        FlushDestroys();
    }
    activeScene_ = std::make_unique<Scene>(buildList_[index].name, index);
    ForgetFoundPaths();
    // Builds left for objects that ended with the old scene are dropped; those of persistent
    // objects stay.
    std::erase_if(buildsWhenActive_, [](const auto& pending) { return pending.first.Get() == nullptr; });

    // With this set, CreateGameObject leaves new objects inactive and OnComponentAdded returns at
    // once, so no hook runs on a half-built scene.
    wakeSuspended_ = true;
    loadingScene_ = true;
    buildList_[index].build(*this);
    loadingScene_ = false;
    wakeSuspended_ = false;

    // Every object of the scene counts as active before the first Awake runs, so that a
    // component can find the others while it wakes.
    std::vector<Ref<GameObject>> woken;
    // The persistent scene is walked too, since an object may have been moved there while still
    // dormant. Roots that were already active are passed over.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->RootObjects()) {
            if (!root->activeSelf_ || root->activeInHierarchy_) continue;
            // Comes before ActivateSubtree so that objects these builds add under the root are
            // collected and woken with it.
            RunBuildsWhenActive(*root);
            ActivateSubtree(*root, woken);
        }
    }
    WakeObjects(woken);
}

// Marks active what is active under `root`, which was built dormant, and adds it to `woken`.
void Engine::ActivateSubtree(GameObject& root, std::vector<Ref<GameObject>>& woken) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* object : subtree) {
        const Transform* parent = object->transform().parent();
        // The parent's flag is already settled here. With an active root, an inactive child and an
        // active grandchild, only the root is marked: the child fails on activeSelf_ and the
        // grandchild on its parent's activeInHierarchy_.
        if (object->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_)) {
            SetActiveInHierarchy(*object, true);
            woken.emplace_back(object);
        }
    }
}

// The build waits until a load or OnActiveChanged is about to activate the object. The object is
// held weakly, so ending it first means the build does not run.
void Engine::BuildWhenActive(GameObject& object, std::function<void(GameObject&)> build) {
    buildsWhenActive_.emplace_back(&object, std::move(build));
}

// Runs the builds left for objects at or under `root` that its activation makes active in the
// hierarchy, until none is left: a build may leave more.
void Engine::RunBuildsWhenActive(GameObject& root) {
    // Climbs from the object to the root being activated. One inactive object on the way blocks
    // it, the object itself included; the root is not tested, because it is the one being switched
    // on.
    const auto activated = [&root](const GameObject& object) {
        for (const GameObject* at = &object; at != nullptr;) {
            if (at == &root) return true;
            if (!at->activeSelf_) return false;
            const Transform* parent = at->transform().parent();
            at = parent ? &parent->gameObject() : nullptr;
        }
        return false;
    };
    const auto under = [](const GameObject& member, const GameObject& top) {
        for (const Transform* at = member.transform().parent(); at != nullptr; at = at->parent()) {
            if (&at->gameObject() == &top) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < buildsWhenActive_.size();) {
        GameObject* object = buildsWhenActive_[i].first.Get();
        if (object == nullptr || !activated(*object)) {
            ++i;
            continue;
        }
        // Taken out of the list before it runs: the build may add entries, which can move the
        // list's storage, and an entry left in place would be run again.
        const auto build = std::move(buildsWhenActive_[i].second);
        buildsWhenActive_.erase(buildsWhenActive_.begin() + static_cast<std::ptrdiff_t>(i));
        Scene& scene = *object->scene_;
        // New objects go right after the object's present subtree in the scene's list, not at its
        // end. With A, its child B and an unrelated C in the list, a build for A that creates D
        // gives A, B, D, C.
        auto at = std::next(object->sceneEntry_);
        while (at != scene.objects_.end() && under(**at, *object))
            ++at;
        // A build can set off another one, so the outer insertion point is saved and put back
        // afterwards.
        Scene* const outerScene = std::exchange(insertScene_, &scene);
        const auto outerBefore = std::exchange(insertBefore_, at);
        build(*object);
        insertScene_ = outerScene;
        insertBefore_ = outerBefore;
        // Starts over, since the build may have changed the list or activated objects that earlier
        // entries wait for.
        i = 0;
    }
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    // A child belongs to its parent's scene, so objects made under a persistent object are
    // persistent as well.
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    ForgetFoundPaths();
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    object.scene_ = &scene;
    // The special insertion point is an iterator into one scene's list, so it is used only when
    // the new object goes to that same scene.
    const auto where = insertScene_ == &scene ? insertBefore_ : scene.objects_.end();
    object.sceneEntry_ = scene.objects_.insert(where, std::move(owned));
    // The scene and list entry are set before this, because a parent change that reaches
    // OnParentChanged reads the object's scene.
    if (parent) object.transform().SetParent(parent, false);
    if (!wakeSuspended_) object.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
    return object;
}

void Engine::SetSceneContext(const SceneContext& context) {
    content_ = std::make_shared<SceneContent>(context);
}

GameObject* Engine::Instantiate(std::string_view prefabName, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    const std::string name(prefabName);
    if (!content_) {
        LogEngineError("Instantiate: no content to read prefab '" + name + "' from");
        return nullptr;
    }
    std::string error;
    // Looked up first so that a missing prefab is reported with its reason and nothing is created.
    if (content_->prefabs.Find(name, error) == nullptr) {
        LogEngineError("Instantiate: " + error);
        return nullptr;
    }
    // Described as a scene entry that places the prefab, so that copies of the copy read it the
    // same way.
    const ObjectDescription description{
        *services::JsonValue::Parse(services::JsonWriter().Set("prefab", name).Dump()), name + ".json", "",
        content_};
    return BuildCopy(description, position, rotation, parent, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    // SceneData builds from the stored description, not from the live object. BuildCopy then takes
    // only the name, local transform, active flag, tag and layer of the top object from the live
    // original.
    if (!original.description()) {
        LogEngineError("Instantiate: '" + original.Path() + "' was created in code and has no data to copy");
        return nullptr;
    }
    return BuildCopy(*original.description(), position, rotation, parent, &original);
}

// The copy is built dormant and wakes once whole, so that its Awake sees its fields set.
GameObject* Engine::BuildCopy(const ObjectDescription& description, const Vec3& position,
                              const Quat& rotation, Transform* parent, const GameObject* original) {
    std::vector<std::string> problems;
    // The earlier value is put back at the end, so a copy made during a scene build does not
    // switch waking on for the rest of that build.
    const bool wasSuspended = std::exchange(wakeSuspended_, true);
    // Creating the objects of a copy without a parent leaves known outside paths in the cache, so
    // they need no new search. A copy under a parent clears the cache as usual.
    keepFoundPaths_ = parent == nullptr;
    GameObject* copy = SceneData::BuildCopy(
        *this, description, parent,
        [this](std::string_view path, const GameObject& root) { return FindOutsideCopy(path, root); },
        problems);
    if (copy) {
        // The suffix is added each time: a copy of "Door" is "Door(Clone)", and a copy of that one
        // is "Door(Clone)(Clone)".
        copy->SetName((original ? original->name() : copy->name()) + "(Clone)");
        if (original) {
            const Transform& from = original->transform();
            copy->transform().localPosition = from.localPosition;
            copy->transform().localRotation = from.localRotation;
            copy->transform().localScale = from.localScale;
            copy->SetActive(original->activeSelf());
            copy->SetTag(original->tag());
            copy->SetLayer(original->layer());
        }
        // The requested position and rotation are set last so that they win over the pose taken
        // from the original.
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
    }
    keepFoundPaths_ = false;
    wakeSuspended_ = wasSuspended;
    for (const std::string& problem : problems)
        LogEngineError(problem);
    // Inside a suspended build the copy is returned dormant; during a scene load it is activated
    // with the rest of the scene.
    if (copy == nullptr || wakeSuspended_) return copy;
    std::vector<Ref<GameObject>> woken;
    ActivateSubtree(*copy, woken);
    WakeObjects(woken);
    return copy;
}

GameObject* Engine::FindOutsideCopy(std::string_view path, const GameObject& copy) {
    if (const auto kept = foundPaths_.find(path); kept != foundPaths_.end()) {
        // The cached reference is weak. If its object has ended, the path is searched again and
        // the entry is overwritten by a usable answer. Failed searches are not cached, so an
        // object created later can still be found.
        if (GameObject* found = kept->second.Get()) return found;
    }
    GameObject* found = FindIncludingInactive(path);
    // An answer inside the copy changes when the copy is renamed.
    if (found && &found->transform().root().gameObject() != &copy)
        foundPaths_.insert_or_assign(std::string(path), Ref<GameObject>(found));
    return found;
}

// Called wherever objects are created, moved or removed, because any of these can change which
// object a path leads to.
void Engine::ForgetFoundPaths() {
    if (!keepFoundPaths_ && !foundPaths_.empty()) foundPaths_.clear();
}

// The same objects in the same order, the copy's components beginning with ones of the types of
// the original's, none of them ending.
bool Engine::SameShape(const GameObject& copy, const GameObject& original) {
    if (copy.destroying_ || original.destroying_) return false;
    const auto& own = copy.components();
    const auto& theirs = original.components();
    // The copy may have gained components after the original's, but not lost any: three against
    // two can pass, two against three cannot. The number of children must match exactly.
    if (own.size() < theirs.size()) return false;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (&own[i]->Type() != &theirs[i]->Type() || own[i]->destroying_ || theirs[i]->destroying_)
            return false;
    }
    const auto& children = copy.transform().children();
    const auto& originals = original.transform().children();
    if (children.size() != originals.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!SameShape(children[i]->gameObject(), originals[i]->gameObject())) return false;
    }
    return true;
}

bool Engine::RestoreCopy(GameObject& copy, const GameObject& original) {
    // The whole tree is compared before the first write, so a false result means the copy was not
    // changed.
    if (&copy == &original || !SameShape(copy, original)) return false;
    RestoreObject(copy, original, SubtreeMap(original, copy), true);
    return true;
}

// What is built stays dormant after this returns, as nothing here activates it. Restoring the
// previous value lets calls nest.
void Engine::BuildDormant(const std::function<void(Engine&)>& build) {
    const bool wasSuspended = std::exchange(wakeSuspended_, true);
    build(*this);
    wakeSuspended_ = wasSuspended;
}

void Engine::OnParentChanged(GameObject& object) {
    ForgetFoundPaths();
    // Scene membership follows the root. An object placed under a persistent parent becomes
    // persistent, while one that is detached is its own root and stays in its scene.
    Scene& target = object.transform().root().gameObject().scene();
    if (&object.scene() == &target) return;
    MoveSubtree(object, target);
}

void Engine::MoveSubtree(GameObject& root, Scene& target) {
    ForgetFoundPaths();
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    Scene& source = root.scene();
    for (GameObject* object : subtree) {
        // Members already in another scene are skipped, because their list entry does not belong
        // to the source list.
        if (object->scene_ != &source) continue;
        // Splicing moves the list node itself, so the object's address and its sceneEntry_ stay
        // valid.
        target.objects_.splice(target.objects_.end(), source.objects_, object->sceneEntry_);
        object->scene_ = &target;
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree is moved, even when a child is passed in; otherwise the child would end with
    // its parent at the next load.
    GameObject& root = object.transform().root().gameObject();
    if (&root.scene() != persistentScene_.get()) MoveSubtree(root, *persistentScene_);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Destruction

void Engine::Destroy(GameObject& object, double delaySeconds) {
    // The delay counts on the scaled clock, so it stands still at a time scale of zero. Without a
    // delay the object is only queued and remains usable until the next FlushDestroys.
    if (delaySeconds > 0.0) {
        delayedDestroys_.push_back({clock_.time + delaySeconds, &object, nullptr});
    } else if (!object.destroying_) {
        pendingDestroyObjects_.emplace_back(&object);
    }
}

void Engine::Destroy(Component& component, double delaySeconds) {
    if (delaySeconds > 0.0) {
        delayedDestroys_.push_back({clock_.time + delaySeconds, nullptr, &component});
    } else if (!component.destroying_) {
        pendingDestroyComponents_.emplace_back(&component);
    }
}

void Engine::RunDelayedDestroys() {
    // Entries that are due move to the pending queues and end at the next flush. Destroy without a
    // delay does not touch delayedDestroys_, so calling it while entries are being erased does not
    // disturb the loop.
    std::erase_if(delayedDestroys_, [this](const DelayedDestroy& entry) {
        if (!clock_.Reached(entry.due)) return false;
        if (GameObject* object = entry.object.Get()) Destroy(*object);
        if (Component* component = entry.component.Get()) Destroy(*component);
        return true;
    });
}

void Engine::FlushDestroys() {
    // Repeats until both queues stay empty, since OnDisable and OnDestroy may queue more. Each
    // batch is swapped out first, so additions go to a fresh list and not to the one being walked.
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
    // The whole subtree is marked before any hook runs, so a hook that destroys another member, or
    // searches with ForEachComponent, treats that member as already ending.
    for (GameObject* member : subtree)
        member->destroying_ = true;
    for (GameObject* member : subtree) {
        // Walked by index, with the size read anew, because a hook may add components to the
        // object.
        for (std::size_t i = 0; i < member->components_.size(); ++i)
            EndComponent(*member->components_[i]);
    }
    // Takes the object out of its parent's list of children before its memory goes; otherwise the
    // parent would keep a dangling entry.
    object.transform().SetParent(nullptr, true);
    RemoveFromScene(subtree);
}

void Engine::RemoveFromScene(const std::vector<GameObject*>& subtree) {
    ForgetFoundPaths();
    // The scene's list owns the objects, so erasing an entry frees the object. Each member is
    // erased from its own scene's list.
    for (GameObject* member : subtree)
        member->scene_->objects_.erase(member->sceneEntry_);
}

void Engine::DestroyComponentNow(Component& component) {
    // The hooks run while the component is still in its owner's list; the erase after them frees
    // it.
    EndComponent(component);
    std::erase_if(component.owner_->components_,
                  [&component](const auto& c) { return c.get() == &component; });
}

void Engine::EndComponent(Component& component) {
    if (component.destroying_) return;
    // Set before the hooks so that a call back into this method ends at the check above, and
    // OnDestroy runs once at most.
    component.destroying_ = true;
    hooks_.Remove(component);
    // A component that never woke gets neither hook. OnDisable runs only if an OnEnable is still
    // open, so one disabled earlier gets OnDestroy alone.
    if (component.awoken_) {
        if (std::exchange(component.onEnableRan_, false)) component.OnDisable();
        component.OnDestroy();
    }
    // Comes after the hooks so that routines started by OnDisable or OnDestroy are stopped too.
    scheduler_.StopRoutinesOf(component);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Finding objects and components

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
    // For "House/Door/Handle" the root name is "House" and "Door/Handle" is looked up below it.
    // Without a slash the whole path is the root name.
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
            // When a root with the right name lacks the child, or the object found is inactive and
            // inactive ones are not wanted, the search goes on to the next root of that name.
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

// Unlike Find, this matches objects at any depth by their own name and does not split it at
// slashes. The first active match wins, persistent objects before those of the active scene.
GameObject* Engine::FindByName(std::string_view name) const {
    for (const Scene* scene : {persistentScene_.get(), activeScene_.get()}) {
        if (scene == nullptr) continue;
        for (const auto& object : scene->objects()) {
            if (object->name() == name && object->activeInHierarchy()) return object.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Waking, enabling and activation

void Engine::OnComponentAdded(Component& component) {
    // A component added to a dormant object waits here; WakeObjects wakes it once the object
    // becomes active.
    if (wakeSuspended_ || !component.owner_->activeInHierarchy_) return;
    AwakeComponent(component);
    // Checked again because Awake may have disabled or destroyed the component or deactivated its
    // object.
    if (component.enabled_ && !component.destroying_ && component.owner_->activeInHierarchy_) {
        EnableComponent(component);
    }
}

void Engine::AwakeComponent(Component& component) {
    // Set before Awake runs, so that an Awake that leads back into WakeObjects does not wake the
    // same component twice.
    component.awoken_ = true;
    hooks_.Add(component);
    component.Awake();
}

void Engine::EnableComponent(Component& component) {
    // Keeps OnEnable to one call until an OnDisable closes it, whichever path leads here.
    if (std::exchange(component.onEnableRan_, true)) return;
    component.OnEnable();
    // A component switched off and on before its Start is queued twice; RunStarts skips the second
    // entry because started_ is set by then.
    if (!component.started_) pendingStarts_.emplace_back(&component);
}

template <class T>
std::vector<T> Engine::Borrow(std::vector<std::vector<T>>& spares) {
    // A list leaves the pool while in use, so nested activations never share one. With no spare
    // left a new empty list is made, and the pool grows when that is given back.
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
}

template <class T>
void Engine::GiveBack(std::vector<std::vector<T>>& spares, std::vector<T> list) {
    // Clearing a vector keeps its capacity, which is what makes the list worth lending again.
    list.clear();
    spares.push_back(std::move(list));
}

// Runs Awake and OnEnable of every component under `object` that is active, parents first.
void Engine::WakeHierarchy(GameObject& object) {
    std::vector<GameObject*> subtree = Borrow(spareObjectLists_);
    CollectSubtree(object, subtree);
    std::vector<Ref<GameObject>> woken = Borrow(spareRefLists_);
    // The raw pointers become weak references here, since the hooks that follow may end objects
    // further down the list.
    woken.assign(subtree.begin(), subtree.end());
    GiveBack(spareObjectLists_, std::move(subtree));
    WakeObjects(woken);
    GiveBack(spareRefLists_, std::move(woken));
}

void Engine::WakeObjects(const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& ref : objects) {
        GameObject* member = ref.Get();
        if (!member || !member->activeInHierarchy_) continue;
        // Walked by index because Awake may add components. Those have usually woken through
        // OnComponentAdded by the time the loop reaches them, and the awoken_ and onEnableRan_
        // flags prevent a second call.
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            if (component.destroying_ || !member->activeInHierarchy_) continue;
            // An object that is being reactivated has woken before, so its components get only
            // OnEnable.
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
    // Nothing follows when the effective state stays the same, as when an object under an inactive
    // parent is switched on.
    if (shouldBeActive == object.activeInHierarchy_) return;
    // The builds run before the subtree is collected, so the objects they add are activated in the
    // same pass.
    if (shouldBeActive && !buildsWhenActive_.empty()) RunBuildsWhenActive(object);

    std::vector<GameObject*> subtree = Borrow(spareObjectLists_);
    CollectSubtree(object, subtree);
    std::vector<GameObject*> changed = Borrow(spareObjectLists_);
    for (GameObject* member : subtree) {
        const Transform* p = member->transform().parent();
        // Below the changed object each member has a parent inside the subtree whose flag was set
        // earlier in this loop, so that parent is neither null nor out of date.
        const bool active =
            member == &object ? shouldBeActive : member->activeSelf_ && p->gameObject().activeInHierarchy_;
        if (active != member->activeInHierarchy_) {
            SetActiveInHierarchy(*member, active);
            changed.push_back(member);
        }
    }
    GiveBack(spareObjectLists_, std::move(subtree));
    if (shouldBeActive) {
        GiveBack(spareObjectLists_, std::move(changed));
        WakeHierarchy(object);
        return;
    }
    // The flags of the whole subtree are already off here, so an OnDisable that asks about another
    // member sees it as inactive.
    for (GameObject* member : changed) {
        for (const auto& component : member->components_) {
            if (!component->destroying_ && std::exchange(component->onEnableRan_, false))
                component->OnDisable();
            // Deactivating an object stops its components' routines; disabling a single component
            // through OnEnabledChanged does not.
            scheduler_.StopRoutinesOf(*component);
        }
    }
    GiveBack(spareObjectLists_, std::move(changed));
}

// The hooks that reach a component follow its object's activity from the moment it changes.
void Engine::SetActiveInHierarchy(GameObject& object, bool active) {
    object.activeInHierarchy_ = active;
    for (const auto& component : object.components_)
        hooks_.Refresh(*component);
}

void Engine::OnEnabledChanged(Component& component) {
    hooks_.Refresh(component);
    // On a component that has not woken or whose object is inactive, only the flag counts for now:
    // waking or activation reads it later.
    if (!component.awoken_ || component.destroying_ || !component.owner_->activeInHierarchy_) return;
    if (component.enabled_) {
        EnableComponent(component);
    } else if (std::exchange(component.onEnableRan_, false)) {
        component.OnDisable();
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The frame

void Engine::Step(double unscaledDeltaTime) {
    clock_.unscaledDeltaTime = unscaledDeltaTime;
    clock_.unscaledTime += unscaledDeltaTime;
    // The cap applies before the time scale. A frame of 0.5 s with a maximum of 0.1 and a scale of
    // 2 gives a deltaTime of 0.2, while unscaledTime still advances by 0.5.
    clock_.deltaTime = std::min(unscaledDeltaTime, clock_.maximumDeltaTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    // Loading comes before RunStarts, so components woken by the load get their Start in this
    // frame, ahead of their first Update.
    ApplyPendingLoad();
    RunStarts();
    RunFixedSteps();
    for (const FrameSystem& system : frameSystems_)
        system.step(clock_.deltaTime);
    hooks_.Run<&Component::Update>(Hook::Update);
    RunDelayedDestroys();
    scheduler_.RunTimers();
    scheduler_.RunRoutines();
    hooks_.Run<&Component::LateUpdate>(Hook::LateUpdate);
    // Flushed after LateUpdate and before the render pass, so objects destroyed during the updates
    // still get LateUpdate but are not drawn.
    FlushDestroys();
    if (renderPass_) renderPass_();
    hooks_.Run<&Component::OnGUI>(Hook::OnGUI);
    for (const auto& pump : completionPumps_)
        pump();
    // Ends what the render pass, OnGUI or the completion pumps destroyed, so it does not linger
    // into the next frame.
    FlushDestroys();
    scheduler_.SweepRoutines();
    hooks_.Compact();
}

int Engine::AddFrameSystem(std::function<void(double)> system) {
    // Systems run in the order they were added. The number stored is the one returned, and it
    // rises each time, so an old id does not remove a newer system.
    frameSystems_.push_back({nextFrameSystemId_, std::move(system)});
    return nextFrameSystemId_++;
}

void Engine::RemoveFrameSystem(int id) {
    std::erase_if(frameSystems_, [id](const FrameSystem& system) { return system.id == id; });
}

void Engine::RunFor(double seconds, double frameStep) {
    const double end = clock_.unscaledTime + seconds;
    // The small tolerance absorbs rounding: ten steps of 0.1 from zero add up to just under 1.0,
    // and without it an eleventh would run. The step must be positive, or the time never reaches
    // the end.
    while (clock_.unscaledTime + 1e-9 < end && !quitRequested_)
        Step(frameStep);
}

// The pending list is swapped with one kept from the last pass, so that starting allocates
// nothing once warm; what a Start wakes goes to the emptied list, for the next frame.
void Engine::RunStarts() {
    std::vector<Ref<Component>>& starting = startingNow_;
    starting.swap(pendingStarts_);
    for (const Ref<Component>& ref : starting) {
        Component* component = ref.Get();
        // A component that is inactive now is dropped from the list, not lost: its next
        // EnableComponent queues it again because started_ is still false.
        if (!component || component->started_ || component->destroying_ || !component->isActiveAndEnabled()) {
            continue;
        }
        // Set before Start, so that a component which disables and enables itself inside Start is
        // not queued again.
        component->started_ = true;
        hooks_.Refresh(*component);
        component->Start();
    }
    starting.clear();
}

void Engine::RunFixedSteps() {
    const double frameDelta = clock_.deltaTime;
    // Time left over carries to the next frame. With a fixed step of 0.02, a frame of 0.05 runs
    // two steps and leaves 0.01.
    fixedAccumulator_ += frameDelta;
    // While fixed steps run, deltaTime reads as the fixed step, as FixedUpdate code expects.
    clock_.deltaTime = clock_.fixedDeltaTime;
    // A fixed step of zero or less runs nothing; without that test the loop would not end.
    while (clock_.fixedDeltaTime > 0.0 && fixedAccumulator_ + 1e-9 >= clock_.fixedDeltaTime) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        // Physics moves first, so FixedUpdate sees the result of this step, and what it changes
        // counts from the next one.
        if (physicsStep_) physicsStep_(clock_.fixedDeltaTime);
        hooks_.Run<&Component::FixedUpdate>(Hook::FixedUpdate);
    }
    clock_.deltaTime = frameDelta;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Pause and quit

void Engine::SetApplicationPaused(bool paused) {
    // Only passes the news to the components. The clock and Step take no notice, so whether frames
    // go on is up to the caller.
    hooks_.RunApplicationPause(paused);
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a Quit called from OnApplicationQuit returns at once. RunFor stops
    // on this flag, but Step itself does not check it.
    quitRequested_ = true;
    hooks_.RunApplicationQuit();
}

}  // namespace engine
