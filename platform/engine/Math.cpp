/*
 * Converts between Euler angles, quaternions and matrices, and measures turns and steps between
 * points. EulerFromQuat undoes the exact product QuatFromEuler builds, so the order of one cannot
 * change without the other. GLM indexes matrices by column, then row.
 */
#include "platform/engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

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
    // Rounding can leave the sine just outside [-1, 1], where asin gives NaN.
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis and cannot be told apart, so yaw takes the whole turn and roll is 0.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    Vec3 degrees = glm::degrees(Vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i) {
        // A pitch of -90 reads as 270.
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    // A point is scaled, then rotated, then moved, so scale leaves the position alone.
    return glm::scale(m, scale);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    // Looking straight along `up`: any right-hand axis will do, so take the world's.
    if (glm::length(x) < 1e-6f) x = glm::cross(Vec3(0.0f, 0.0f, z.y > 0.0f ? -1.0f : 1.0f), z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float DeltaAngle(float from, float to) {
    // fmod keeps the sign of the difference: from 350 to 10 gives -340, which becomes 20. A half
    // turn either way ends as 180.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return delta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 way = target - current;
    const float length = glm::length(way);
    if (length <= maxDistance || length < 1e-9f) return target;
    return current + way / length * maxDistance;
}

}  // namespace engine
