#pragma once
// What authored fields load by name from the content folder (sounds, animator controllers, the UI's
// pictures, models), through caches installed for this object's lifetime; `mixer` is where sounds
// play, none when checking. A run, the content check and the benchmarks that load shipped scenes
// all install the same set.
#include <filesystem>

#include "platform/assets/AssetSet.h"
#include "platform/assets/ModelCache.h"
#include "platform/assets/SceneModels.h"
#include "platform/engine/ModelPlacer.h"
#include "platform/media/AnimatorSet.h"
#include "platform/media/AudioSet.h"
#include "platform/physics/MeshLibrary.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/PictureSet.h"

namespace pounce {

class ContentCaches {
  public:
    ContentCaches(const std::filesystem::path& content, media::AudioMixer* mixer)
        : clips_(content / "sounds"),
          audio_{mixer, &clips_},
          controllers_(content / "animators"),
          animators_{&controllers_},
          pictureCache_(content / "textures"),
          pictures_{&pictureCache_},
          modelCache_(content / "models"),
          assetSet_{&modelCache_},
          models_(modelCache_),
          placer_{&models_},
          renderAssets_{&models_} {}

    // The models the physics world's mesh colliders name are read through the same cache.
    void ServeMeshes(physics::MeshLibrary& meshes) {
        meshes.SetModelSource([this](std::string_view path) { return modelCache_.Get(path); });
        meshes_ = &meshes;
    }

    // Once a scene is left: frees the models (meshes, textures, collider triangles) that the
    // scene now loaded does not use. Pictures and models are held by their caches only while
    // something else holds them; this lets go of what is kept for them meanwhile.
    void DropUnused() {
        models_.DropUnused();
        if (meshes_ != nullptr) meshes_->DropUnused();
    }

  private:
    media::AudioClipCache clips_;
    media::AudioSet audio_;
    const media::ScopedAudio scopedAudio_{audio_};
    media::AnimatorControllerCache controllers_;
    media::AnimatorSet animators_;
    const media::ScopedAnimators scopedAnimators_{animators_};
    ui::PictureCache pictureCache_;
    ui::PictureSet pictures_;
    const ui::ScopedPictures scopedPictures_{pictures_};
    assets::ModelCache modelCache_;
    assets::AssetSet assetSet_;
    const assets::ScopedAssets scopedAssets_{assetSet_};
    assets::SceneModels models_;
    engine::ModelPlacerSet placer_;
    const engine::ScopedModelPlacer scopedPlacer_{placer_};
    render::RenderAssets renderAssets_;
    const render::ScopedRenderAssets scopedRenderAssets_{renderAssets_};
    physics::MeshLibrary* meshes_ = nullptr;
};

}  // namespace pounce
