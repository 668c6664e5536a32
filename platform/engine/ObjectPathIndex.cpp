/*
 * Makes two hash tables in one pass over both scenes and answers lookups from them. The first name
 * of a path selects the roots, and the rest is followed down one child name at a time. The tables
 * hold views and raw pointers and own nothing.
 */
#include "platform/engine/ObjectPathIndex.h"

#include <functional>

namespace engine {

ObjectPathIndex::ObjectPathIndex(const Engine& engine) {
    for (const Scene* scene : {&engine.persistentScene(), engine.activeScene()}) {
        for (const auto& object : scene->objects()) {
            const Transform& transform = object->transform();
            if (transform.parent() == nullptr) roots_[object->name()].push_back(object.get());
            // try_emplace keeps an entry that is already there, so of two children with one name
            // under a parent, the first stays.
            for (Transform* child : transform.children())
                children_.try_emplace(Child{&transform, child->gameObject().name()}, &child->gameObject());
        }
    }
}

std::size_t ObjectPathIndex::ChildHash::operator()(const Child& child) const {
    return std::hash<const void*>()(child.parent) * 31 + std::hash<std::string_view>()(child.name);
}

GameObject* ObjectPathIndex::FindObject(std::string_view path) const {
    const auto slash = path.find('/');
    const auto roots = roots_.find(path.substr(0, slash));
    if (roots == roots_.end()) return nullptr;
    // Roots may share a name: for a/b with two roots named a, the second is tried when the first
    // has no child b.
    for (GameObject* root : roots->second) {
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = Below(*root, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The same walk as Transform::Find: each name picks the first child that has it, without going
// back to try another.
GameObject* ObjectPathIndex::Below(GameObject& root, std::string_view path) const {
    GameObject* current = &root;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto next = children_.find(Child{&current->transform(), path.substr(0, slash)});
        if (next == children_.end()) return nullptr;
        current = next->second;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

}  // namespace engine
