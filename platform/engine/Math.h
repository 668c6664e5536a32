#pragma once
// The engine's math, on GLM, with its conventions: Y up, angles in degrees, Euler angles applied
// in the order Z, then X, then Y (roll, pitch, yaw), as a scene editor shows them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3One{1.0f, 1.0f, 1.0f};

Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& rotation);
Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale);
// The rotation whose forward (+Z) is `forward` and whose up is as near `up` as it can be; the
// identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
// The signed turn from the angle `from` to `to`, in degrees, in (-180, 180].
float DeltaAngle(float from, float to);
// `current` moved toward `target` by at most `maxDistance`, never past it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

}  // namespace engine
