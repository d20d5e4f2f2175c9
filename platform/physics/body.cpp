/*
 * Holds a body's settings, gathers its forces and tells its simulators when something changed.
 * Where a change can matter to a resting body or to the rail consist, the setter calls Wake or
 * DisturbConsist; Wake does both jobs. Forces add up in `run_` until ClearForces zeroes them, and
 * the first one also puts the body on the world's list. OnEnable and OnDisable add the body to the
 * physics world and remove it.
 */
#include "platform/physics/body.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rail_consist.h"

namespace sw {

void Body::SetVelocity(Vec3 velocity_mps) {
  // On a rail `velocity_` is left alone and only the part along the track counts: (3, 0, 4) with
  // tangent (0, 0, 1) sets speed 4. A velocity against the tangent gives a negative speed.
  if (RailConsist* consist = run_.consist.Get()) {
    consist->SetSpeed(glm::dot(velocity_mps, run_.rail_tangent));
    return;
  }
  velocity_ = velocity_mps;
  Wake();
}

void Body::SetAngularVelocity(Vec3 angular_velocity_rad_s) {
  angular_velocity_ = angular_velocity_rad_s;
  Wake();
}

void Body::SetMass(float mass_kg) {
  // Written as a negated test so that NaN is rejected too.
  if (!(mass_kg > 0.0f)) {
    ReportProgrammingError("Body::SetMass: mass must be positive");
    return;
  }
  mass_kg_ = mass_kg;
  run_.free_ready = false;
  DisturbConsist();
}

void Body::SetDrag(float drag) {
  // A negative drag would make the divisor 1 + drag * dt less than 1 and speed the body up. With 0
  // as the first argument, NaN also becomes 0.
  drag_ = std::max(0.0f, drag);
}

void Body::SetAngularDrag(float angular_drag) {
  angular_drag_ = std::max(0.0f, angular_drag);
}

void Body::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Drops the last sampled pose, so a derived velocity cannot span the time before the switch.
  run_.sampled = false;
  run_.free_ready = false;
  if (run_.world_index >= 0) Context().Physics().GroupsChanged();
  Wake();
}

void Body::SetUseGravity(bool uses_gravity) {
  uses_gravity_ = uses_gravity;
  Wake();
}

void Body::SetConstraints(BodyConstraints constraints) {
  constraints_ = constraints;
  Wake();
}

void Body::SetMaxAngularVelocity(float max_rad_s) {
  max_angular_velocity_ = std::max(0.0f, max_rad_s);
  DisturbConsist();
}

void Body::SetWheelRadius(float radius_m) {
  wheel_radius_m_ = std::max(0.0f, radius_m);
  DisturbConsist();
}

void Body::AddForce(Vec3 force_n) {
  run_.force_n += force_n;
  NoteForce();
  // Adding zero does not wake the body, so code that adds a zero force every step lets it sleep.
  if (force_n != Vec3(0.0f)) Wake();
}

void Body::AddRelativeForce(Vec3 local_force_n) {
  run_.relative_force_n += local_force_n;
  NoteForce();
  if (local_force_n != Vec3(0.0f)) Wake();
}

void Body::AddTorque(Vec3 torque_nm) {
  run_.torque_nm += torque_nm;
  NoteForce();
  if (torque_nm != Vec3(0.0f)) Wake();
}

void Body::AddRelativeTorque(Vec3 local_torque_nm) {
  // Kept in the body's axes: a wheel's drive is the part about its own x axis.
  run_.relative_torque_nm += local_torque_nm;
  NoteForce();
  if (local_torque_nm != Vec3(0.0f)) Wake();
}

Vec3 Body::StepForce() const {
  if (run_.relative_force_n == Vec3(0.0f)) return run_.force_n;
  return run_.force_n + Object().Rotation() * run_.relative_force_n;
}

Vec3 Body::StepTorque() const {
  if (run_.relative_torque_nm == Vec3(0.0f)) return run_.torque_nm;
  return run_.torque_nm + Object().Rotation() * run_.relative_torque_nm;
}

void Body::NoteForce() {
  // The flag keeps a body from being listed twice. Outside the world the force still adds up, but
  // nothing is listed.
  if (run_.forced || run_.world_index < 0) return;
  run_.forced = true;
  Context().Physics().NoteForce(*this);
}

// Leaves `forced` as it is; until that flag is reset, NoteForce will not list the body again.
void Body::ClearForces() {
  run_.force_n = Vec3(0.0f);
  run_.torque_nm = Vec3(0.0f);
  run_.relative_force_n = Vec3(0.0f);
  run_.relative_torque_nm = Vec3(0.0f);
}

void Body::Release() {
  if (RailConsist* consist = run_.consist.Get()) consist->ReleaseCarOf(*this);
}

RailConsist* Body::Consist() const {
  return run_.consist.Get();
}

bool Body::IsOnRail() const {
  return static_cast<bool>(run_.consist);
}

void Body::SetGroundHeight(float height_m) {
  run_.has_ground = true;
  run_.ground_height_m = height_m;
  Wake();
}

void Body::Wake() {
  run_.sleeping = false;
  // The count of still steps starts over, so earlier rest does not count towards sleeping again.
  run_.still_steps = 0;
  DisturbConsist();
}

void Body::DisturbConsist() {
  if (RailConsist* consist = run_.consist.Get()) consist->run_.disturbed = true;
}

void Body::OnEnable() {
  Context().Physics().AddBody(*this);
}

void Body::OnDisable() {
  Context().Physics().RemoveBody(*this);
}

}  // namespace sw
