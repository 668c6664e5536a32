#include "platform/assets/AnimationClip.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace assets {
namespace {

// The key value of a channel at `time`, as xyzw.
engine::Vec4 SampleChannel(const AnimationChannel& channel, float time) {
    const std::vector<float>& times = channel.times;
    // Written so that a time that is not a number gives the first key rather than a search past the end.
    if (!(time > times.front())) return channel.values.front();
    if (!(time < times.back())) return channel.values.back();
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    const size_t next = static_cast<size_t>(after - times.begin());
    const size_t previous = next - 1;
    const engine::Vec4& a = channel.values[previous];
    if (channel.interpolation == Interpolation::Step) return a;
    const engine::Vec4& b = channel.values[next];
    const float span = times[next] - times[previous];
    const float t = span > 0.0f ? (time - times[previous]) / span : 0.0f;
    if (channel.path != AnimationPath::Rotation) return a + (b - a) * t;
    const engine::Quat qa(a.w, a.x, a.y, a.z);
    const engine::Quat qb(b.w, b.x, b.y, b.z);
    const engine::Quat q = glm::normalize(glm::slerp(qa, qb, t));
    return {q.x, q.y, q.z, q.w};
}

void Apply(const AnimationChannel& channel, float time, NodePose& pose) {
    const engine::Vec4 value = SampleChannel(channel, time);
    switch (channel.path) {
        case AnimationPath::Translation:
            pose.translation = engine::Vec3(value);
            break;
        case AnimationPath::Rotation:
            pose.rotation = engine::Quat(value.w, value.x, value.y, value.z);
            break;
        case AnimationPath::Scale:
            pose.scale = engine::Vec3(value);
            break;
    }
}

}  // namespace

NodePose AnimationClip::Sample(int node, float time, const NodePose& rest) const {
    NodePose pose = rest;
    for (const AnimationChannel& channel : channels) {
        if (channel.node == node && !channel.times.empty()) Apply(channel, time, pose);
    }
    return pose;
}

void AnimationClip::SampleInto(float time, std::vector<NodePose>& poses) const {
    for (const AnimationChannel& channel : channels) {
        if (!channel.times.empty()) Apply(channel, time, poses[static_cast<size_t>(channel.node)]);
    }
}

}  // namespace assets
