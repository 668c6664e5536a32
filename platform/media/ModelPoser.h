#pragma once
// Poses a model's node objects from its animations: bound once to the objects named after the
// model's nodes under an object (the one that placed the model), then each call samples a clip,
// or two blended, and writes the local poses of the nodes the model's animations move. Nothing
// allocates after binding.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/Model.h"
#include "platform/engine/Transform.h"

namespace media {

class ModelPoser {
  public:
    // The model a component on `object` plays: `authored` when set, else the one the object's data
    // placed, through the installed model cache; null for none.
    static std::shared_ptr<const assets::Model> ModelFor(const engine::GameObject& object,
                                                         std::shared_ptr<const assets::Model> authored);

    // Finds the nodes' objects under `root` (not `root` itself) by name, the nearest first; a
    // node with no object of its name is not posed. A null model unbinds.
    void Bind(std::shared_ptr<const assets::Model> model, engine::Transform& root);
    const assets::Model* model() const { return model_.get(); }

    // The model's animation of that name, or null.
    const assets::AnimationClip* FindClip(std::string_view name) const;

    // `clip` at `time`, or with `next` the blend from it towards `next` at `nextTime` by `weight`
    // (0 is all `clip`): translations and scales lerped, rotations
    // nlerped. What neither keys
    // takes its rest pose.
    void Pose(const assets::AnimationClip& clip, float time, const assets::AnimationClip* next = nullptr,
              float nextTime = 0.0f, float weight = 0.0f);

  private:
    std::shared_ptr<const assets::Model> model_;
    std::vector<engine::Transform*> targets_;  // per node of the model, or null
    std::vector<int> posed_;                   // nodes some animation moves that have an object
    std::vector<assets::NodePose> from_;       // per node, scratch
    std::vector<assets::NodePose> to_;         // per node, scratch
};

}  // namespace media
