#pragma once
// What Component::OnContact receives when two solid colliders start touching. Each side gets
// its own copy, with `self` its own collider. The pointers are good for the call only.

#include <vector>

#include "platform/core/math.h"

namespace sw {

class Collider;

struct Contact {
  Collider* self = nullptr;
  Collider* other = nullptr;
  std::vector<Vec3> points;      // world, m; at least one
  Vec3 normal{0.0f};             // unit, from `other` towards `self`
  Vec3 relative_velocity{0.0f};  // m/s: self's velocity minus other's, as they met
};

}  // namespace sw
