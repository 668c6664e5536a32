/*
 * Collects the parentless objects by scanning the whole scene; the pointers are borrowed from it.
 */
#include "platform/engine/Scene.h"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (object->transform().parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

}  // namespace engine
