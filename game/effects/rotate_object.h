#pragma once
// A spin in physics time: with `local`, about the object's own up axis at rot_speed_x radians a
// second; otherwise by (rot_speed_x, rot_speed_y, rot_speed_z) degrees a second.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class RotateObject : public sw::Behaviour<RotateObject> {
 public:
  float rot_speed_x = 0.0f;
  float rot_speed_y = 0.0f;
  float rot_speed_z = 0.0f;
  bool local = false;

  void OnStep() override;

 private:
  bool turn_local_ = false;
  sw::Vec3 turn_speeds_{0.0f};
  sw::Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};  // one step's turn at turn_speeds_ (none at rest)
};

}  // namespace game
