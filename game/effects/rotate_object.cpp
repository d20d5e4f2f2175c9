#include "game/effects/rotate_object.h"

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

void RotateObject::OnStep() {
  const sw::Vec3 speeds(rot_speed_x, rot_speed_y, rot_speed_z);
  if (speeds != turn_speeds_ || local != turn_local_) {
    // The turn a step is the same every step while the speeds stand: worked out once, not with
    // three sines a step on every windmill of the level.
    const float dt = sw::Clock::kPhysicsStep_s;
    turn_ = local ? glm::angleAxis(rot_speed_x * dt, sw::kUp) : sw::EulerDegrees(speeds * dt);
    turn_speeds_ = speeds;
    turn_local_ = local;
  }
  sw::SceneObject& object = Object();
  object.SetLocalRotation(object.LocalRotation() * turn_);
}

}  // namespace game
