#pragma once
// One physics step of a free body: gravity, its forces and torques, drag, constraints, the
// angular speed cap, and landing on a level ground plane with friction and restitution
// (sequential impulses at the corners of its boxes below the ground). A body that stays
// nearly still on the ground for kRestSteps steps goes to sleep until something wakes it.
// Collide then keeps free bodies out of what they hit: pushed apart along the contact normal,
// their approach speed taken away at the contact points (with friction and a little bounce),
// so that a heavy body shoves a light one and is only slowed by it. What is not free (a
// static collider, a kinematic body, a car on its rail) does not give way.

#include <vector>

#include "platform/physics/box_geometry.h"

namespace sw {

class Body;
struct PhysicsSettings;

class FreeMotion {
 public:
  static constexpr float kRestSpeed_mps = 0.05f;
  static constexpr float kRestSpin_rad_s = 0.05f;
  static constexpr int kRestSteps = 25;
  // Slower impacts do not bounce, so resting contact stays quiet.
  static constexpr float kBounceSpeed_mps = 0.5f;
  // Overlap left alone between bodies in contact, so that resting contact does not jitter.
  static constexpr float kContactSlop_m = 0.01f;

  // Centre of mass and moments of inertia from the body's solid boxes (world, current pose).
  static void Prepare(Body& body, const std::vector<OrientedBox>& boxes);
  static void Step(Body& body, const std::vector<OrientedBox>& boxes,
                   const PhysicsSettings& settings, float step_s);
  // One overlap between two boxes; `a` and `b` are their free bodies, or null for one that
  // does not give way. The manifold's normal points from a towards b.
  static void Collide(Body* a, Body* b, const BoxManifold& manifold,
                      const PhysicsSettings& settings);
};

}  // namespace sw
