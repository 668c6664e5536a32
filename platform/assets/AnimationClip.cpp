#include "platform/assets/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace assets {
namespace {

// The last key at or before `time`, which lies strictly between the first and the last key.
size_t KeyBefore(const AnimationChannel& channel, float time) {
    const std::vector<float>& times = channel.times;
    if (!(channel.keyInterval > 0.0f)) {
        return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    }
    // Evenly spaced keys, as exporters bake them: found at once, then corrected for rounding.
    const size_t last = times.size() - 1;
    size_t key = std::min(static_cast<size_t>((time - times.front()) / channel.keyInterval), last - 1);
    while (key + 1 < last && times[key + 1] <= time)
        ++key;
    while (key > 0 && times[key] > time)
        --key;
    return key;
}

// The rotation from `a` to `b` by `t`, the shorter way, as glm::slerp takes it; `angle` between
// them when it is known.
engine::Quat Slerp(const engine::Quat& a, engine::Quat b, float t, float angle) {
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) return glm::normalize(glm::mix(a, b, t));
    if (angle < 0.0f) angle = std::acos(cosine);
    // sin((1 - t)θ) a + sin(tθ) b over sin θ, rewritten to need one sine and cosine: a turned by
    // tθ towards the unit quaternion orthogonal to it in the plane of a and b.
    const engine::Quat towards = (b - cosine * a) * (1.0f / std::sqrt(1.0f - cosine * cosine));
    return glm::normalize(std::cos(t * angle) * a + std::sin(t * angle) * towards);
}

// The key value of a channel at `time`, as xyzw.
engine::Vec4 SampleChannel(const AnimationChannel& channel, float time) {
    const std::vector<float>& times = channel.times;
    // Written so that a time that is not a number gives the first key rather than a search past the end.
    if (!(time > times.front())) return channel.values.front();
    if (!(time < times.back())) return channel.values.back();
    const size_t previous = KeyBefore(channel, time);
    const size_t next = previous + 1;
    const engine::Vec4& a = channel.values[previous];
    if (channel.interpolation == Interpolation::Step) return a;
    const engine::Vec4& b = channel.values[next];
    const float span = times[next] - times[previous];
    const float t = span > 0.0f ? (time - times[previous]) / span : 0.0f;
    if (channel.path != AnimationPath::Rotation) return a + (b - a) * t;
    const float angle = previous < channel.keyAngles.size() ? channel.keyAngles[previous] : -1.0f;
    const engine::Quat q =
        Slerp(engine::Quat(a.w, a.x, a.y, a.z), engine::Quat(b.w, b.x, b.y, b.z), t, angle);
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

void AnimationClip::Prepare() {
    for (AnimationChannel& channel : channels) {
        const std::vector<float>& times = channel.times;
        channel.keyInterval = 0.0f;
        channel.keyAngles.clear();
        if (times.size() < 2) continue;
        const float interval = (times.back() - times.front()) / static_cast<float>(times.size() - 1);
        bool even = interval > 0.0f;
        for (size_t k = 1; even && k < times.size(); ++k)
            even = std::abs(times[k] - times[k - 1] - interval) <= interval * 1e-3f;
        if (even) channel.keyInterval = interval;
        if (channel.path != AnimationPath::Rotation) continue;
        for (size_t k = 0; k + 1 < times.size(); ++k) {
            const float cosine = std::abs(glm::dot(channel.values[k], channel.values[k + 1]));
            channel.keyAngles.push_back(std::acos(std::min(cosine, 1.0f)));
        }
    }
}

}  // namespace assets
