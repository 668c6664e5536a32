#pragma once
// Finds objects by path exactly as Engine::FindIncludingInactive does (roots of the persistent
// scene first, then of the active scene, each in creation order; below a root, the first child
// of each name), from tables made in one pass over the loaded scenes. Resolving every reference
// of a large scene then costs no search of the scene per reference. Valid while no object is
// created, destroyed, renamed or moved.
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldValue.h"

namespace engine {

class ObjectPathIndex final : public ObjectResolver {
  public:
    explicit ObjectPathIndex(const Engine& engine);

    GameObject* FindObject(std::string_view path) const override;

  private:
    struct Child {
        const Transform* parent;
        std::string_view name;
        bool operator==(const Child&) const = default;
    };
    struct ChildHash {
        std::size_t operator()(const Child& child) const;
    };

    GameObject* Below(GameObject& root, std::string_view path) const;

    std::unordered_map<std::string_view, std::vector<GameObject*>> roots_;  // by name, in search order
    std::unordered_map<Child, GameObject*, ChildHash> children_;            // the first of each name
};

}  // namespace engine
