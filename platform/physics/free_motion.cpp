/*
 * Moves a body through one step and separates overlapping pairs, in both cases by sequential
 * impulses on local copies of the velocities that are written back at the end. Prepare has to come
 * first, because it fills in the centre of mass and the moments of inertia that Step and Collide
 * divide by. Step solves against the ground height in the body's run state and then sets the new
 * pose, while Collide shifts positions and changes velocities but leaves rotation alone. Both
 * solvers keep a running impulse per point, so a later iteration can take back part of what an
 * earlier one gave.
 */
#include "platform/physics/free_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"

namespace sw {
namespace {

constexpr int kSolverIterations = 10;
// Corners this close above the ground already count as touching it.
constexpr float kGroundSkin_m = 0.005f;

// Bits 0 to 2 of the constraints freeze velocity along x, y and z, bits 3 to 5 the spin about
// them. For axis 1 the tests are 1 << 1 for velocity.y and 1 << 4 for angular.y. The axes are the
// world's, since both vectors are in world space.
void ApplyConstraints(BodyConstraints constraints, Vec3& velocity, Vec3& angular) {
  for (int axis = 0; axis < 3; ++axis) {
    if (HasConstraint(constraints, static_cast<BodyConstraints>(1u << axis))) velocity[axis] = 0;
    if (HasConstraint(constraints, static_cast<BodyConstraints>(1u << (axis + 3)))) {
      angular[axis] = 0;
    }
  }
}

// The masses are fixed before solving: each is the impulse that changes the speed at this corner
// by 1 along its direction. The impulses are running totals over the iterations, which is what the
// clamps in Step work on.
struct GroundPoint {
  Vec3 arm{0.0f};  // from the centre of mass
  float normal_mass = 0.0f;
  float tangent_mass[2] = {0.0f, 0.0f};
  float bounce_mps = 0.0f;
  float normal_impulse = 0.0f;
  float tangent_impulse[2] = {0.0f, 0.0f};
};

// The motion of one side of a contact, worked on in place of the body's own until it is
// written back; a side with no body does not give way.
struct Side {
  // A side left at these defaults reads as standing still with infinite mass: VelocityAt gives
  // zero, Yield gives zero and Push does nothing.
  bool free = false;
  float inverse_mass = 0.0f;
  glm::mat3 inverse_inertia{0.0f};
  Vec3 com{0.0f};
  Vec3 v{0.0f};
  Vec3 w{0.0f};

  Vec3 VelocityAt(Vec3 point) const { return v + glm::cross(w, point - com); }
  // The speed an impulse of 1 along `direction` at `point` gives this side there.
  float Yield(Vec3 point, Vec3 direction) const {
    if (!free) return 0.0f;
    const Vec3 arm = point - com;
    // The linear part plus what the turning adds at the point. With inverse mass 0.5, inverse
    // inertia 0.5 about each axis, arm (1,0,0) and direction (0,1,0), the turning part is 0.5 and
    // the result 1.0, so the point gives way twice as easily as the centre.
    return inverse_mass +
           glm::dot(direction, glm::cross(inverse_inertia * glm::cross(arm, direction), arm));
  }
  void Push(Vec3 point, Vec3 impulse) {
    if (!free) return;
    v += impulse * inverse_mass;
    w += inverse_inertia * glm::cross(point - com, impulse);
  }
};

}  // namespace

void FreeMotion::Collide(Body* a, Body* b, const BoxManifold& manifold,
                         const PhysicsSettings& settings) {
  // Index 0 is a and index 1 is b throughout. The normal runs from a to b, so impulses along it
  // are subtracted from side 0 and added to side 1.
  Body* bodies[2] = {a, b};
  Side sides[2];
  for (int i = 0; i < 2; ++i) {
    const Body* body = bodies[i];
    if (!body) continue;
    const SceneObject& object = body->Object();
    const glm::mat3 basis = glm::mat3_cast(object.Rotation());
    glm::mat3 inverse_local(0.0f);
    for (int axis = 0; axis < 3; ++axis)
      inverse_local[axis][axis] = 1.0f / body->run_.inertia_local[axis];
    Side& side = sides[i];
    side.free = true;
    // The moments are diagonal only in the body's own axes, so the inverse is turned into world
    // axes to act on world arms and impulses.
    side.inverse_inertia = basis * inverse_local * glm::transpose(basis);
    side.inverse_mass = 1.0f / body->Mass();
    side.com = object.Position() + object.Rotation() * body->run_.center_of_mass_local;
    side.v = body->velocity_;
    side.w = body->angular_velocity_;
  }
  const float total_inverse_mass = sides[0].inverse_mass + sides[1].inverse_mass;
  // With no free body on either side the sum is zero, and the shares below would divide by it.
  if (manifold.points.empty() || total_inverse_mass <= 0.0f) return;
  const Vec3 n = manifold.normal;

  // Out of each other first, the lighter side moved the more.
  const float depth = -manifold.separation_m - kContactSlop_m;
  // At a separation of -0.05 m the depth is 0.04 m after the slop. With masses 1 and 3 the shares
  // are 0.75 and 0.25, so a moves 0.03 m against the normal and b 0.01 m along it. A side without
  // a body has share zero and leaves the whole move to the other.
  for (int i = 0; i < 2 && depth > 0.0f; ++i) {
    if (!bodies[i]) continue;
    SceneObject& object = bodies[i]->Object();
    const float share = sides[i].inverse_mass / total_inverse_mass;
    object.SetPosition(object.Position() + n * (i == 0 ? -depth : depth) * share);
  }

  struct Point {
    Vec3 at{0.0f};
    float normal_mass = 0.0f;
    float bounce_mps = 0.0f;
    float normal_impulse = 0.0f;
    Vec3 friction_impulse{0.0f};
  };
  std::vector<Point> points;
  for (const Vec3& at : manifold.points) {
    const float yield = sides[0].Yield(at, n) + sides[1].Yield(at, n);
    if (yield <= 0.0f) continue;
    Point p;
    p.at = at;
    p.normal_mass = 1.0f / yield;
    // Negative while the two sides close in. It is measured for every point before any impulse is
    // applied, so the bounce follows from the speed they met with and not from a half-solved one.
    // At restitution 0.2 an approach of -2 m/s asks for 0.4 m/s apart, one of -0.3 m/s for none.
    const float approach = glm::dot(sides[1].VelocityAt(at) - sides[0].VelocityAt(at), n);
    p.bounce_mps = approach < -kBounceSpeed_mps ? -settings.ground_restitution * approach : 0.0f;
    points.push_back(p);
  }
  for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
    for (Point& p : points) {
      const Vec3 relative = sides[1].VelocityAt(p.at) - sides[0].VelocityAt(p.at);
      // The total is clamped and not the increment: contact may only push, yet an iteration can
      // still apply a negative change to undo an earlier excess.
      const float total =
          std::max(0.0f, p.normal_impulse + (p.bounce_mps - glm::dot(relative, n)) * p.normal_mass);
      const Vec3 push = n * (total - p.normal_impulse);
      sides[0].Push(p.at, -push);
      sides[1].Push(p.at, push);
      p.normal_impulse = total;

      // Measured again because the normal push has just changed the sliding speed too.
      const Vec3 after = sides[1].VelocityAt(p.at) - sides[0].VelocityAt(p.at);
      const Vec3 sliding = after - n * glm::dot(after, n);
      const float slip = glm::length(sliding);
      // Too slow to have a usable direction; the division below needs a length above zero.
      if (slip < 1e-6f) continue;
      const Vec3 along = sliding / slip;
      const float yield = sides[0].Yield(p.at, along) + sides[1].Yield(p.at, along);
      if (yield <= 0.0f) continue;
      // Friction within its cone, accumulated like the normal impulse.
      Vec3 held = p.friction_impulse - along * (slip / yield);
      // With friction 0.5 and a normal impulse of 10 the limit is 5, so a held impulse of length 8
      // is scaled by 5/8. The direction is kept and only the excess is lost.
      const float limit = settings.ground_friction * p.normal_impulse;
      if (const float size = glm::length(held); size > limit) held *= limit / size;
      const Vec3 change = held - p.friction_impulse;
      sides[0].Push(p.at, -change);
      sides[1].Push(p.at, change);
      p.friction_impulse = held;
    }
  }
  for (int i = 0; i < 2; ++i) {
    Body* body = bodies[i];
    if (!body) continue;
    Vec3 v = sides[i].v, w = sides[i].w;
    // Resting against something leaves a body asleep; being hit or pushed out wakes it.
    if (depth > 0.0f || glm::length(v - body->velocity_) > kRestSpeed_mps) body->Wake();
    // The solver above does not know about frozen axes; what it put on them is dropped here.
    ApplyConstraints(body->Constraints(), v, w);
    if (const float spin = glm::length(w); spin > body->MaxAngularVelocity())
      w *= body->MaxAngularVelocity() / spin;
    // Written back last, since the wake test above compares against the velocity from before the
    // contact.
    body->velocity_ = v;
    body->angular_velocity_ = w;
  }
}

// Takes the bounds of the boxes in the body's own axes and treats them as one solid cuboid of even
// density, so gaps between boxes count as filled. A mass of 12 kg and a size of 2 by 1 by 1 m give
// m = 1 and moments of 2, 5 and 5.
void FreeMotion::Prepare(Body& body, const std::vector<OrientedBox>& boxes) {
  Body::RunState& run = body.run_;
  const SceneObject& object = body.Object();
  const Quat to_local = glm::inverse(object.Rotation());
  const Vec3 origin = object.Position();
  Vec3 lo(std::numeric_limits<float>::infinity());
  Vec3 hi(-std::numeric_limits<float>::infinity());
  for (const OrientedBox& box : boxes) {
    Vec3 corners[8];
    box.Corners(corners);
    for (const Vec3& corner : corners) {
      const Vec3 local = to_local * (corner - origin);
      lo = glm::min(lo, local);
      hi = glm::max(hi, local);
    }
  }
  // Stands in a 1 m cube around the origin; otherwise the infinite start values would end up in
  // the centre and the moments.
  if (boxes.empty()) {
    lo = Vec3(-0.5f);
    hi = Vec3(0.5f);
  }
  // A flat or thin shape still gets a thickness, which keeps the moments above zero for the
  // divisions in Step and Collide.
  const Vec3 size = glm::max(hi - lo, Vec3(0.05f));
  const float m = body.Mass() / 12.0f;
  run.center_of_mass_local = 0.5f * (lo + hi);
  run.inertia_local = {m * (size.y * size.y + size.z * size.z),
                       m * (size.x * size.x + size.z * size.z),
                       m * (size.x * size.x + size.y * size.y)};
  run.free_ready = true;
}

void FreeMotion::Step(Body& body, const std::vector<OrientedBox>& boxes,
                      const PhysicsSettings& settings, float step_s) {
  Body::RunState& run = body.run_;
  // Kept from before gravity and the ground solver act, so that contacts found later in the step
  // can report the speed the body arrived with.
  run.impact_velocity = body.velocity_;
  if (run.sleeping) {
    body.velocity_ = Vec3(0.0f);
    body.angular_velocity_ = Vec3(0.0f);
    return;
  }
  SceneObject& object = body.Object();
  const Quat rotation = object.Rotation();
  const glm::mat3 basis = glm::mat3_cast(rotation);
  glm::mat3 inverse_local(0.0f);
  for (int axis = 0; axis < 3; ++axis)
    inverse_local[axis][axis] = 1.0f / run.inertia_local[axis];
  const glm::mat3 inverse_inertia = basis * inverse_local * glm::transpose(basis);
  const Vec3 com = object.Position() + rotation * run.center_of_mass_local;
  const float inverse_mass = 1.0f / body.Mass();

  Vec3 v = body.velocity_;
  Vec3 w = body.angular_velocity_;
  // Velocity is brought up to date before position, and the move further down uses the new
  // velocity.
  if (body.UsesGravity()) v += settings.gravity_mps2 * step_s;
  v += body.StepForce() * (inverse_mass * step_s);
  w += inverse_inertia * body.StepTorque() * step_s;
  // Dividing cannot reverse the motion however strong the drag. Drag 100 over 0.02 s divides by 3,
  // where multiplying by 1 - 2 would have turned the velocity round.
  v /= 1.0f + body.Drag() * step_s;
  w /= 1.0f + body.AngularDrag() * step_s;
  ApplyConstraints(body.Constraints(), v, w);
  const float spin = glm::length(w);
  if (spin > body.MaxAngularVelocity()) w *= body.MaxAngularVelocity() / spin;

  // Ground contact at the corners below the plane.
  const float ground = run.ground_height_m;
  std::vector<Vec3> corners;
  for (const OrientedBox& box : boxes) {
    Vec3 c[8];
    box.Corners(c);
    corners.insert(corners.end(), c, c + 8);
  }
  // A body without solid boxes lands on its centre of mass.
  if (corners.empty()) corners.push_back(com);
  // Friction works along two fixed level axes, each clamped on its own, unlike Collide, which
  // follows the actual sliding direction.
  const Vec3 tangents[2] = {kRight, kForward};
  std::vector<GroundPoint> points;
  for (const Vec3& corner : corners) {
    if (corner.y > ground + kGroundSkin_m) continue;
    GroundPoint p;
    p.arm = corner - com;
    auto effective_mass = [&](Vec3 direction) {
      // The same turning term as in Side::Yield, with the arm already taken.
      const Vec3 turn = glm::cross(inverse_inertia * glm::cross(p.arm, direction), p.arm);
      return 1.0f / (inverse_mass + glm::dot(direction, turn));
    };
    p.normal_mass = effective_mass(kUp);
    p.tangent_mass[0] = effective_mass(tangents[0]);
    p.tangent_mass[1] = effective_mass(tangents[1]);
    const float approach = (v + glm::cross(w, p.arm)).y;
    p.bounce_mps = approach < -kBounceSpeed_mps ? -settings.ground_restitution * approach : 0.0f;
    points.push_back(p);
  }
  auto push = [&](const GroundPoint& p, Vec3 impulse) {
    v += impulse * inverse_mass;
    w += inverse_inertia * glm::cross(p.arm, impulse);
  };
  for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
    for (GroundPoint& p : points) {
      const float normal_speed = (v + glm::cross(w, p.arm)).y;
      // Clamped as a running total, as in Collide. The friction limit below uses this fresh total,
      // so a corner that carries no load gets no grip.
      const float total =
          std::max(0.0f, p.normal_impulse + (p.bounce_mps - normal_speed) * p.normal_mass);
      push(p, kUp * (total - p.normal_impulse));
      p.normal_impulse = total;
      const float limit = settings.ground_friction * p.normal_impulse;
      for (int t = 0; t < 2; ++t) {
        const float slip = glm::dot(v + glm::cross(w, p.arm), tangents[t]);
        const float held =
            std::clamp(p.tangent_impulse[t] - slip * p.tangent_mass[t], -limit, limit);
        push(p, tangents[t] * (held - p.tangent_impulse[t]));
        p.tangent_impulse[t] = held;
      }
    }
  }
  // Needed a second time, as the ground impulses may have brought back speed on a frozen axis.
  ApplyConstraints(body.Constraints(), v, w);

  Vec3 next_com = com + v * step_s;
  const Quat next_rotation =
      glm::normalize(rotation + Quat(0.0f, w.x, w.y, w.z) * rotation * (0.5f * step_s));
  // Whatever still reaches below the ground is lifted out (positions only: no energy added).
  const Quat turn = next_rotation * glm::inverse(rotation);
  float lowest = std::numeric_limits<float>::infinity();
  for (const Vec3& corner : corners)
    lowest = std::min(lowest, (next_com + turn * (corner - com)).y);
  // The deepest corner sets the lift: one at 0.03 m below the ground raises the whole body by 0.03
  // m. A body with frozen height is left where it is.
  if (lowest < ground && !HasConstraint(body.Constraints(), BodyConstraints::kFreezePositionY)) {
    next_com.y += ground - lowest;
  }
  // The object's origin need not be its centre of mass, so the turned offset is taken off again.
  object.SetPositionAndRotation(next_com - next_rotation * run.center_of_mass_local, next_rotation);

  const bool resting =
      !points.empty() && glm::length(v) < kRestSpeed_mps && glm::length(w) < kRestSpin_rad_s;
  // Only an unbroken run counts; one step in the air or above either speed starts again from zero.
  run.still_steps = resting ? run.still_steps + 1 : 0;
  if (run.still_steps >= kRestSteps) {
    run.sleeping = true;
    v = Vec3(0.0f);
    w = Vec3(0.0f);
  }
  body.velocity_ = v;
  body.angular_velocity_ = w;
}

}  // namespace sw
