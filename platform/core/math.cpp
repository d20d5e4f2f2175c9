/*
 * Converts between Euler angles in degrees and quaternions, both ways using the product Ry * Rx *
 * Rz.
 */
#include "platform/core/math.h"

#include <cmath>

namespace sw {

Quat EulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 ToEulerDegrees(Quat q) {
  // Decompose R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes the column first: column 2, row 1 of the product is -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis, so z is set to 0 and y takes the
    // whole turn.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float degrees) {
    // fmod keeps the sign, so -90 stays -90 and then becomes 270.
    float w = std::fmod(degrees, 360.0f);
    return w < 0 ? w + 360.0f : w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace sw
