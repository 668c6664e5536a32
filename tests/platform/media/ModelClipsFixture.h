#pragma once
// The animator fixture with a model folder wired as the game wires it, and a small rig whose
// animations move its joints to known poses.
#include <gtest/gtest.h>

#include <string>

#include "AnimatorFixture.h"
#include "platform/assets/AssetSet.h"
#include "platform/assets/ModelCache.h"
#include "platform/assets/SceneModels.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelPlacer.h"
#include "platform/render/RenderAssets.h"
#include "support/GltfWriter.h"

namespace media_testing {

// "Rig" > "Hips" > "Tail". In glTF terms: "idle" holds the hips at (0, 1, 0); "walk" (1 s) moves
// them to (2, 1, 0) at 0.5 s and back, and turns the tail a quarter about Y throughout; "attack"
// (0.4 s) moves them from (0, 1, 0) to (0, 1, 4). There is no "death".
inline testing_support::GltfWriter Rig() {
    testing_support::GltfWriter writer;
    const float s = 0.70710678f;
    const int idleTimes = writer.AddFloats({0, 2}, "SCALAR");
    const int idleHips = writer.AddFloats({0, 1, 0, 0, 1, 0}, "VEC3");
    const int walkTimes = writer.AddFloats({0, 0.5f, 1}, "SCALAR");
    const int walkHips = writer.AddFloats({0, 1, 0, 2, 1, 0, 0, 1, 0}, "VEC3");
    const int walkTail = writer.AddFloats({0, s, 0, s, 0, s, 0, s, 0, s, 0, s}, "VEC4");
    const int attackTimes = writer.AddFloats({0, 0.4f}, "SCALAR");
    const int attackHips = writer.AddFloats({0, 1, 0, 0, 1, 4}, "VEC3");
    const auto n = [](int i) { return std::to_string(i); };
    const auto sampler = [&](int input, int output) {
        return "{\"input\":" + n(input) + ",\"output\":" + n(output) + "}";
    };
    const auto channel = [&](int sampler, int node, const char* path) {
        return "{\"sampler\":" + n(sampler) + ",\"target\":{\"node\":" + n(node) + ",\"path\":\"" + path +
               "\"}}";
    };
    writer.nodes.push_back("{\"name\":\"Rig\",\"children\":[1]}");
    writer.nodes.push_back("{\"name\":\"Hips\",\"translation\":[0,1,0],\"children\":[2]}");
    writer.nodes.push_back("{\"name\":\"Tail\",\"translation\":[0,0,-1]}");
    writer.animations.push_back("{\"name\":\"idle\",\"samplers\":[" + sampler(idleTimes, idleHips) +
                                "],\"channels\":[" + channel(0, 1, "translation") + "]}");
    writer.animations.push_back("{\"name\":\"walk\",\"samplers\":[" + sampler(walkTimes, walkHips) + "," +
                                sampler(walkTimes, walkTail) + "],\"channels\":[" +
                                channel(0, 1, "translation") + "," + channel(1, 2, "rotation") + "]}");
    writer.animations.push_back("{\"name\":\"attack\",\"samplers\":[" + sampler(attackTimes, attackHips) +
                                "],\"channels\":[" + channel(0, 1, "translation") + "]}");
    return writer;
}

// Idle, Walk (both looping) and Attack, Death played once; nothing changes state on its own.
inline constexpr const char* kRigController = R"({
  "parameters": [],
  "clips": [
    {"name": "idle", "length": 2.0, "loop": true}, {"name": "walk", "length": 3.0, "loop": true},
    {"name": "attack", "length": 0.8}, {"name": "death", "length": 1.5}
  ],
  "states": [
    {"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Attack", "clip": "attack"},
    {"name": "Death", "clip": "death"}
  ],
  "defaultState": "Idle",
  "transitions": []
})";

inline constexpr const char* kRigPath = "rig/rig.gltf";

class ModelClipsFixture : public AnimatorFixture {
  protected:
    ModelClipsFixture() {
        std::filesystem::create_directories(folder.Path() / "models" / "rig");
        testing_support::WriteFile(folder.Path() / "models" / kRigPath, Rig().Gltf());
        WriteController("rig", kRigController);
    }

    // An inactive object with the rig placed under it, as a scene builds it.
    engine::GameObject& PlacedRig(const std::string& name = "cat") {
        engine::GameObject& object = engine.CreateGameObject(name);
        object.SetActive(false);
        EXPECT_EQ(sceneModels.Place(engine, object, kRigPath), std::nullopt);
        return object;
    }

    engine::Transform& Node(engine::GameObject& object, std::string_view path) {
        engine::Transform* found = object.transform().Find(path);
        if (found == nullptr) {
            ADD_FAILURE() << "no node " << path;
            std::abort();
        }
        return *found;
    }

    assets::ModelCache models{folder.Path() / "models"};
    assets::AssetSet assetSet{&models};
    assets::ScopedAssets scopedAssets{assetSet};
    assets::SceneModels sceneModels{models};
    engine::ModelPlacerSet placerSet{&sceneModels};
    engine::ScopedModelPlacer scopedPlacer{placerSet};
};

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace media_testing
