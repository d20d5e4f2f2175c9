#pragma once
// A body gives its object mass and motion. It moves in one of three ways:
//  - carried by a RailConsist (as a car or a wheel): the consist sets its pose and velocity;
//    forces and wheel torques feed the consist's drive; constraints do not apply on the rail;
//  - free (a released car, or any other body on no rail): gravity, drag, ground contact,
//    constraints;
//  - kinematic: moved by code or tweens; its velocity is derived from that movement.
// Forces and torques accumulate until the next physics step, which uses and clears them.
// Units: metres, seconds, kilograms, newtons, newton-metres, radians.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {

class RailConsist;

// Axes of a free body held still, in world axes.
enum class BodyConstraints : uint32_t {
  kNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = 0b000111,
  kFreezeRotation = 0b111000,
  kFreezeAll = 0b111111,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(BodyConstraints set, BodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class Body : public Behaviour<Body> {
 public:
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;  // rad/s
  static constexpr float kDefaultAngularDrag = 0.05f;        // 1/s

  Body() = default;
  explicit Body(float mass_kg) : mass_kg_(mass_kg) {}

  // World velocity, m/s. On a rail, setting it sets the consist's speed to its component
  // along this body's track tangent.
  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity_mps);
  // World angular velocity, rad/s.
  Vec3 AngularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(Vec3 angular_velocity_rad_s);

  float Mass() const { return mass_kg_; }
  void SetMass(float mass_kg);  // > 0; default 1
  // Linear and angular drag, 1/s: each step v /= 1 + drag * dt. Defaults 0 and 0.05.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float angular_drag);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UsesGravity() const { return uses_gravity_; }
  void SetUseGravity(bool uses_gravity);  // default true; free bodies only
  BodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(BodyConstraints constraints);  // free bodies only
  // Cap on the angular speed, rad/s (default 7). On a wheel it caps the consist's speed at
  // this times the wheel radius.
  float MaxAngularVelocity() const { return max_angular_velocity_; }
  void SetMaxAngularVelocity(float max_rad_s);
  // A body with a radius (m) is a wheel: on a rail its torque about its axle drives the
  // consist. 0 (default) is no wheel.
  float WheelRadius() const { return wheel_radius_m_; }
  void SetWheelRadius(float radius_m);

  // Force (N) and torque (N m) in world axes or in the body's own axes. On a rail a wheel
  // drives with its torque about its axle (its own x axis) divided by its radius; forces
  // count along the track.
  void AddForce(Vec3 force_n);
  void AddRelativeForce(Vec3 local_force_n);
  void AddTorque(Vec3 torque_nm);
  void AddRelativeTorque(Vec3 local_torque_nm);

  // Takes the car this body rides with (itself, or the car of a wheel) off its rail: it keeps
  // its velocity and becomes free. Does nothing off a rail.
  void Release();
  bool IsOnRail() const;
  RailConsist* Consist() const;
  // A free body at rest on the ground; any force or velocity wakes it.
  bool IsSleeping() const { return run_.sleeping; }
  // The ground plane under this free body, m. Unset, it is the track under the body when it
  // became free (within PhysicsSettings::track_ground_radius_m), else the world's ground.
  void SetGroundHeight(float height_m);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class RailConsist;
  friend class FreeMotion;

  // What the engine keeps between steps. A copy (an instantiated body) starts afresh.
  struct RunState {
    RunState() = default;
    RunState(const RunState&) : RunState() {}
    RunState& operator=(const RunState&) = delete;

    // Accumulated since the last step, in world axes and in the body's own axes.
    Vec3 force_n{0.0f};
    Vec3 torque_nm{0.0f};
    Vec3 relative_force_n{0.0f};
    Vec3 relative_torque_nm{0.0f};
    Vec3 impact_velocity{0.0f};  // before this step's collision response; for contacts
    Ref<RailConsist> consist;
    Ref<Body> carrier;  // a wheel of a released car rides with that car
    Vec3 rail_tangent{kForward};
    int world_index = -1;
    std::vector<int> proxies;  // the world's places of its moving colliders
    bool forced = false;       // on the world's list of bodies with forces to clear
    // Free motion.
    bool free_ready = false;
    Vec3 center_of_mass_local{0.0f};
    Vec3 inertia_local{1.0f};  // principal moments about the centre of mass, kg m^2
    bool has_ground = false;
    float ground_height_m = 0.0f;
    int still_steps = 0;
    bool sleeping = false;
    // Kinematic movement.
    bool sampled = false;
    Vec3 last_position{0.0f};
    Quat last_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    double last_sample_s = 0.0;
    uint64_t last_version = 0;  // its object's world version at the last sample
  };

  void Wake();
  // Tells the consist it rides on that what drives it may have changed.
  void DisturbConsist();
  // This step's accumulated force and torque in world axes.
  Vec3 StepForce() const;
  Vec3 StepTorque() const;
  void ClearForces();
  // Puts the body on the world's list of those whose forces the next step clears.
  void NoteForce();

  Vec3 velocity_{0.0f};
  Vec3 angular_velocity_{0.0f};
  float mass_kg_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = kDefaultAngularDrag;
  bool kinematic_ = false;
  bool uses_gravity_ = true;
  BodyConstraints constraints_ = BodyConstraints::kNone;
  float max_angular_velocity_ = kDefaultMaxAngularVelocity;
  float wheel_radius_m_ = 0.0f;
  RunState run_;
};

}  // namespace sw
