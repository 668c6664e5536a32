/*
 * Drives the transforms of a placed model from its animation clips. Bind matches nodes to objects
 * by name and lists in posed_ the nodes worth writing; Pose then samples into the scratch arrays,
 * blends and writes the local transforms. Bind must come before Pose, and again if the bound
 * objects go away, since targets_ holds plain pointers to them.
 */
#include "platform/media/ModelPoser.h"

#include <algorithm>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/assets/AssetSet.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelPlacer.h"

namespace media {

std::shared_ptr<const assets::Model> ModelPoser::ModelFor(const engine::GameObject& object,
                                                          std::shared_ptr<const assets::Model> authored) {
    if (authored) return authored;
    const auto placed = engine::PlacedModel(object);
    assets::ModelCache* models = assets::Models();
    // A model that does not load was reported where it was placed.
    return placed && models ? models->Get(*placed) : nullptr;
}

void ModelPoser::Bind(std::shared_ptr<const assets::Model> model, engine::Transform& root) {
    model_ = std::move(model);
    targets_.clear();
    posed_.clear();
    if (!model_) return;
    // Breadth first, so that of two objects of one name the nearer to the root is taken.
    std::vector<engine::Transform*> under;
    under.push_back(&root);
    // `under` grows while it is walked, so it goes by index: an iterator would be lost when the
    // vector reallocates.
    for (size_t i = 0; i < under.size(); ++i)
        under.insert(under.end(), under[i]->children().begin(), under[i]->children().end());
    const size_t nodes = model_->nodes.size();
    targets_.assign(nodes, nullptr);
    for (size_t n = 0; n < nodes; ++n) {
        const std::string& name = model_->nodes[n].name;
        // Starts past the first entry, which is the root itself.
        const auto found = std::find_if(under.begin() + 1, under.end(),
                                        [&](engine::Transform* t) { return t->gameObject().name() == name; });
        if (found != under.end()) targets_[n] = *found;
    }
    std::vector<bool> moved(nodes, false);
    // Collected over all the animations, so switching clips needs no new Bind. Each channel's node
    // must be a valid index into the model's nodes.
    for (const assets::AnimationClip& clip : model_->animations)
        for (const assets::AnimationChannel& channel : clip.channels)
            moved[static_cast<size_t>(channel.node)] = true;
    for (size_t n = 0; n < nodes; ++n) {
        if (moved[n] && targets_[n]) posed_.push_back(static_cast<int>(n));
    }
    from_.resize(nodes);
    to_.resize(nodes);
}

const assets::AnimationClip* ModelPoser::FindClip(std::string_view name) const {
    if (!model_) return nullptr;
    for (const assets::AnimationClip& clip : model_->animations) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

void ModelPoser::Pose(const assets::AnimationClip& clip, float time, const assets::AnimationClip* next,
                      float nextTime, float weight) {
    // Back to the rest pose before sampling; otherwise a node this clip does not key would keep
    // what an earlier call left there. The clips must belong to the bound model, as their channels
    // index these arrays.
    for (int n : posed_)
        from_[static_cast<size_t>(n)] = model_->nodes[static_cast<size_t>(n)].pose;
    clip.SampleInto(time, from_);
    if (next) {
        for (int n : posed_)
            to_[static_cast<size_t>(n)] = model_->nodes[static_cast<size_t>(n)].pose;
        next->SampleInto(nextTime, to_);
    }
    for (int n : posed_) {
        assets::NodePose pose = from_[static_cast<size_t>(n)];
        if (next) {
            const assets::NodePose& to = to_[static_cast<size_t>(n)];
            // With a weight of 0.25, x going from 0 to 4 gives 1.
            pose.translation = glm::mix(pose.translation, to.translation, weight);
            pose.scale = glm::mix(pose.scale, to.scale, weight);
            // Normalised lerp, the shorter way: for a blend of two poses it is as good as a slerp
            // and far cheaper.
            const float side = glm::dot(pose.rotation, to.rotation) < 0.0f ? -1.0f : 1.0f;
            pose.rotation = glm::normalize(glm::mix(pose.rotation, side * to.rotation, weight));
        }
        // Not null: Bind puts a node in posed_ only when it has a target.
        engine::Transform& target = *targets_[static_cast<size_t>(n)];
        target.localPosition = pose.translation;
        target.localRotation = pose.rotation;
        target.localScale = pose.scale;
    }
}

}  // namespace media
