#pragma once
// A spin in physics time: with `local`, about the object's own up axis at rot_speed_x radians a
// second; otherwise by (rot_speed_x, rot_speed_y, rot_speed_z) degrees a second. Purely visual:
// the angle is worked out from the steps since it began (or since its speeds last changed), so
// a spinner far from every enabled camera is not turned at all and still shows the right angle
// when one comes near. It sleeps for as long as a camera needs to come within its reach at the
// fastest a camera follows anything; a camera that moves faster (a cut), appears, or sees
// further wakes every sleeper.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class RotateObject : public sw::Behaviour<RotateObject> {
 public:
  // A camera moving faster than this has cut to a new view.
  static constexpr float kMaxCameraSpeed_mps = 300.0f;
  // How far beyond a camera's view distance a spinner's parts may reach.
  static constexpr float kReach_m = 100.0f;

  float rot_speed_x = 0.0f;
  float rot_speed_y = 0.0f;
  float rot_speed_z = 0.0f;
  bool local = false;

  void OnStep() override;

 private:
  // Starts the spin afresh from `from` at `step`, at the current speeds.
  void Restart(sw::Quat from, uint64_t step);
  // The rotation `steps` steps after the start.
  sw::Quat TurnedBy(uint64_t steps) const;
  // Whether an enabled camera is within reach; if none is, when one could be at the soonest.
  bool InSight();

  bool started_ = false;
  bool turn_local_ = false;
  sw::Vec3 turn_speeds_{0.0f};
  sw::Quat base_{1.0f, 0.0f, 0.0f, 0.0f};  // the rotation at start_step_
  sw::Vec3 axis_{0.0f, 1.0f, 0.0f};        // in the object's own axes
  double angle_per_step_rad_ = 0.0;
  uint64_t start_step_ = 0;
  double wake_s_ = 0.0;        // game time before which no camera can have come within reach
  uint64_t cameras_seen_ = 0;  // the camera watch's cut count when it went to sleep
};

}  // namespace game
