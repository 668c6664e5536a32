#pragma once
// A model's animation: per channel, one node's translation, rotation or scale keyed over time.
// The sampler gives a node's local pose at a time; the animator and the skinned renderer build on it.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace assets {

// A node's local translation, rotation and scale.
struct NodePose {
    engine::Vec3 translation{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 scale{1.0f};
};

enum class AnimationPath { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step };

struct AnimationChannel {
    int node = -1;
    AnimationPath path = AnimationPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;          // non-decreasing, in seconds
    std::vector<engine::Vec4> values;  // one per time: xyz for translation and scale, xyzw for rotation
    // From the keys, by AnimationClip::Prepare, so that sampling searches and measures less: the
    // interval of evenly spaced keys (0 when they are not), and for rotations the angle between
    // each key and the next.
    float keyInterval = 0.0f;
    std::vector<float> keyAngles;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // the last key time of any channel, in seconds
    std::vector<AnimationChannel> channels;

    // The node's pose at `time` (clamped to the keys): `rest` with what the channels of that node
    // key replaced.
    NodePose Sample(int node, float time, const NodePose& rest) const;
    // Every channel's value at `time` (clamped to its keys) written into `poses`, which holds one
    // pose per node of the model; what no channel keys is left as it was. Allocates nothing.
    void SampleInto(float time, std::vector<NodePose>& poses) const;
    // Works out what sampling reads besides the keys; the decoder calls it. A clip made in code
    // samples the same without it, only slower.
    void Prepare();
};

}  // namespace assets
