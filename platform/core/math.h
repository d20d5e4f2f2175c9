#pragma once
// Vector and matrix types used across the engine. Right-handed, y up, metres and radians.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last), the usual order
// for a camera or vehicle.
Quat EulerDegrees(Vec3 degrees);
// Inverse of EulerDegrees; each angle in [0, 360).
Vec3 ToEulerDegrees(Quat rotation);

}  // namespace sw
