#pragma once
// A train on the track: an ordered chain of cars (front to back) with a coupling gap between
// them, each car an object with a Body riding on two bogies at known offsets. The wheels are
// the bodies with a wheel radius under a car; each belongs to the bogie it hangs from (or the
// nearer one). The consist has one speed and one track position, that of its front end; each
// physics step it drives, then places every car by walking back along the path the front has
// actually come (docs/physics.md has the model and its order). Not placed with PlaceOnTrack,
// it snaps to the track nearest its first car at its first step; with none near, it holds its
// cars where they are. A disabled consist holds its cars too; a destroyed one lets them go.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/rail_path.h"

namespace sw {

class Body;
class PhysicsWorld;
class SceneObject;
class TrackSegment;

struct CarLayout {
  // Bogie centres along the car from its origin, m, positive towards the front.
  float front_bogie_m = 4.0f;
  float rear_bogie_m = -4.0f;
  // The car's ends: the front this far ahead of its origin, the rear this far behind.
  float front_m = 6.0f;
  float rear_m = 6.0f;
  // Optional bogie objects (children of the car), turned along the track under them.
  Ref<SceneObject> front_bogie;
  Ref<SceneObject> rear_bogie;
};

class RailConsist : public Behaviour<RailConsist> {
 public:
  static constexpr float kDefaultCouplingGap_m = 1.0f;
  // How far from the track the first car may be for the consist to snap onto it.
  static constexpr float kSnapRadius_m = 5.0f;

  // Appends a car behind the last one.
  void AddCar(Body& car, const CarLayout& layout);
  size_t CarCount() const { return cars_.size(); }
  Body* Car(size_t index) const;
  float CouplingGap() const { return coupling_gap_m_; }
  void SetCouplingGap(float gap_m);

  // Puts the front end of the first car `distance_m` along `segment`, the train facing the
  // direction of the segment's points (or against it), and places the cars at once.
  void PlaceOnTrack(TrackSegment& segment, float distance_m, bool facing_along = true);
  bool IsOnTrack() const { return run_.placed; }
  // m/s along the track, positive towards the front.
  float Speed() const { return run_.speed_mps; }
  void SetSpeed(float speed_mps) { run_.speed_mps = speed_mps; }
  // The segment under the front end, or nullptr off the track.
  TrackSegment* FrontSegment() const;

  void OnEnable() override;
  void OnDisable() override;
  // Its cars become free, each with its wheels.
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Body;

  struct CarEntry {
    Ref<Body> body;
    CarLayout layout;
  };
  struct Wheel {
    Ref<Body> body;
    int bogie = 0;                               // 0 front, 1 rear
    Quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local, before spinning
    float spin_sign = 1.0f;                      // its local x against the rolling axis
    float spin_rad = 0.0f;
  };
  struct CarState {
    Ref<Body> body;         // identifies the car in cars_
    double offset_m = 0.0;  // from the consist's front end back to the car's origin
    std::vector<Wheel> wheels;
    Vec3 forward{kForward};
    Vec3 bogie_tangents[2] = {kForward, kForward};
  };
  // Run-time state; a copy (instantiation) starts afresh.
  struct RunState {
    RunState() = default;
    RunState(const RunState&) : RunState() {}
    RunState& operator=(const RunState&) = delete;

    bool set_up = false;
    bool placed = false;
    RailPath path;
    double front = 0.0;  // path coordinate of the front end
    float speed_mps = 0.0f;
    std::vector<CarState> cars;
    // Standing at `front` since the last placement, the cars' world versions as it left them:
    // while nothing changes, the next step at rest has nothing to place.
    bool at_rest = false;
    std::vector<uint64_t> rest_versions;
    // The last drive started and ended at a standstill (not anchored), under `quiet_gravity`,
    // `quiet_rolling` and the world's groups at `quiet_groups`; `disturbed`: a body of it has
    // been pushed or changed since. While quiet and undisturbed, the next drive is a standstill
    // again and a parked consist skips it.
    bool quiet = false;
    bool disturbed = false;
    Vec3 quiet_gravity{0.0f};
    float quiet_rolling = 0.0f;
    uint64_t quiet_groups = 0;
  };

  // Called by the world once per step.
  void Advance(float step_s, PhysicsWorld& world);
  // Takes the car that `body` is (or is a wheel of) off the rail.
  void ReleaseCarOf(Body& body);

  void SetUp();
  void Claim(Body& body);
  void DropLostCars();
  double Length() const;
  bool TryAutoPlace(PhysicsWorld& world);
  void FinishPlacing();
  // The speed after this step's forces; 0 when a car is kinematic (`anchored`).
  float Drive(float step_s, const PhysicsWorld& world, bool* anchored) const;
  void Move(float distance_m, PhysicsWorld& world);
  bool PlaceCars();
  // Velocities of every body from the consist's speed; wheels turn by `step_s` of it.
  void SetBodyMotion(float step_s, float impact_speed_mps);
  void HoldStill();
  // True when this step, at rest where the last one left it, would place nothing anew.
  bool StillAtRest(double front_before, float impact_speed_mps) const;
  void NoteRest();
  // True when this step's drive would again leave the consist standing where it is.
  bool StaysQuiet(const PhysicsWorld& world) const;
  void NoteQuiet(float start_speed_mps, const PhysicsWorld& world);
  std::vector<Body*> EndBodies(bool front) const;

  std::vector<CarEntry> cars_;
  float coupling_gap_m_ = kDefaultCouplingGap_m;
  RunState run_;
};

}  // namespace sw
