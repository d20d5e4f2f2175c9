#pragma once
// Oriented boxes and the queries the physics world runs on them: overlap, contact points,
// translation sweeps and ray hits. World space, metres. No allocation except contact points.

#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace sw {

struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
  }
  Aabb Merged(const Aabb& other) const {
    return {glm::min(min, other.min), glm::max(max, other.max)};
  }
};

struct OrientedBox {
  Vec3 center{0.0f};
  Vec3 axes[3] = {kRight, kUp, kForward};  // unit, world
  Vec3 half_extents{0.5f};

  Aabb Bounds() const;
  // The corners, in an order where bit 0/1/2 of the index picks the sign along axis 0/1/2.
  void Corners(Vec3 out[8]) const;
  OrientedBox Moved(Vec3 offset) const;
};

// The box `size` (full extents) centred at `center` in the frame of `world` (scale included).
OrientedBox BoxInFrame(const Mat4& world, Vec3 center, Vec3 size);

// True when the boxes share volume (faces that only just touch may go either way).
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);

struct BoxManifold {
  Vec3 normal{0.0f};  // unit, from a towards b
  std::vector<Vec3> points;
  float separation_m = 0.0f;  // negative while they overlap
};

// True when the boxes overlap or lie within `skin_m` of each other; fills `out` when given.
bool BoxesTouch(const OrientedBox& a, const OrientedBox& b, float skin_m, BoxManifold* out);

// Moving `a` by s * `direction` (unit) for s in [0, max_distance_m]: the first s at which it
// touches `b`. Empty when it never does, or when the boxes already overlap deeper than
// `tolerance_m` at s = 0 (a body already inside is not stopped by what it is inside).
std::optional<float> SweepBox(const OrientedBox& a, Vec3 direction, float max_distance_m,
                              const OrientedBox& b, float tolerance_m);

struct RayBoxHit {
  float distance_m = 0.0f;
  Vec3 normal{0.0f};  // of the face entered
};

// The ray's entry into the box within max_distance_m; a ray starting inside hits at 0.
std::optional<RayBoxHit> RayBox(const Ray& ray, const OrientedBox& box, float max_distance_m);

}  // namespace sw
