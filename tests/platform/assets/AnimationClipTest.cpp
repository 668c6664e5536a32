// Sampling a clip made in code: the same poses before and after Prepare, for evenly and unevenly
// spaced keys, and rotations as glm's slerp gives them, also the long way round.
#include "platform/assets/AnimationClip.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace {

engine::Vec4 Xyzw(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

TEST(AnimationClipTest, PreparedKeysSampleAsTheKeysThemselves) {
    const engine::Quat quarter = glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0));
    const engine::Quat tilt = glm::angleAxis(glm::radians(-170.0f), engine::Vec3(1, 0, 0));
    // The last key's sign is flipped: the same rotation, which must be reached the short way.
    const std::vector<engine::Quat> rotations = {engine::Quat(1, 0, 0, 0), quarter, tilt, -tilt * quarter};
    struct Keys {
        const char* name;
        std::vector<float> times;
    };
    for (const Keys& keys : {Keys{"even", {0, 0.5f, 1, 1.5f}}, Keys{"uneven", {0, 0.3f, 1, 1.1f}}}) {
        SCOPED_TRACE(keys.name);
        assets::AnimationClip clip;
        assets::AnimationChannel rotation;
        rotation.node = 0;
        rotation.path = assets::AnimationPath::Rotation;
        rotation.times = keys.times;
        for (const engine::Quat& q : rotations)
            rotation.values.push_back(Xyzw(q));
        assets::AnimationChannel translation;
        translation.node = 0;
        translation.times = keys.times;
        translation.values = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 2, 0, 0}, {1, 2, 3, 0}};
        clip.channels = {rotation, translation};
        assets::AnimationClip prepared = clip;
        prepared.Prepare();
        EXPECT_EQ(prepared.channels[0].keyInterval > 0.0f, keys.name == std::string("even"));

        for (float time = -0.1f; time < 1.3f; time += 0.01f) {
            SCOPED_TRACE(time);
            const assets::NodePose before = clip.Sample(0, time, {});
            const assets::NodePose after = prepared.Sample(0, time, {});
            EXPECT_NEAR(glm::distance(before.translation, after.translation), 0.0f, 1e-5f);
            EXPECT_NEAR(std::abs(glm::dot(before.rotation, after.rotation)), 1.0f, 1e-5f);
            // Against glm's own slerp between the keys around the time.
            size_t key = 0;
            while (key + 2 < keys.times.size() && keys.times[key + 1] <= time)
                ++key;
            const float t =
                std::clamp((time - keys.times[key]) / (keys.times[key + 1] - keys.times[key]), 0.0f, 1.0f);
            const engine::Quat expected = glm::slerp(rotations[key], rotations[key + 1], t);
            EXPECT_NEAR(std::abs(glm::dot(after.rotation, expected)), 1.0f, 1e-5f);
        }
    }
}

}  // namespace
