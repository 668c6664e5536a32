#include "platform/engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat x = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat y = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat z = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return y * x * z;
}

Vec3 EulerFromQuat(const Quat& rotation) {
    // Inverse of y * x * z: read pitch from the rotated forward axis, then yaw and roll.
    const glm::mat3 m = glm::mat3_cast(rotation);
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    Vec3 degrees = glm::degrees(Vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

}  // namespace engine
