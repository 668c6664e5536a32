#pragma once
// Models placed by scene data: an object entry's "model": "hero/hero.glb" gives the object the
// model's node tree as child objects. The engine knows no model format; the composition root (or
// a test) installs what reads them, and a scene that names a model without one installed is a
// problem of the scene.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/ScopedRegistry.h"

namespace engine {

class Engine;
class GameObject;

class ModelPlacer {
  public:
    // What placing a model adds under its object, for the scene's limits.
    struct Shape {
        std::size_t objects = 0;
        int depth = 0;  // levels of objects below the placing one
    };

    virtual ~ModelPlacer() = default;
    // A model that does not load adds nothing.
    virtual Shape Measure(std::string_view model) = 0;
    // Builds the model's objects under `object` with the engine's ordinary calls, so a dormant
    // build keeps them dormant. Why the model could not be placed, or nothing; the object stays.
    virtual std::optional<std::string> Place(Engine& engine, GameObject& object, std::string_view model) = 0;
};

struct ModelPlacerSet {
    static constexpr const char* kRegistry = "models";
    ModelPlacer* placer = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedModelPlacer = services::ScopedRegistry<ModelPlacerSet>;

// The path of the model the object's scene or prefab data placed on it, read from the data it was
// built from; nothing for an object made in code or one that places no model.
std::optional<std::string> PlacedModel(const GameObject& object);

}  // namespace engine
