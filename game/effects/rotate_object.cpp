#include "game/effects/rotate_object.h"

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

void RotateObject::OnStep() {
  const float dt = sw::Clock::kPhysicsStep_s;
  sw::SceneObject& object = Object();
  const sw::Quat turn =
      local ? glm::angleAxis(rot_speed_x * dt, sw::kUp)
            : sw::EulerDegrees(sw::Vec3(rot_speed_x, rot_speed_y, rot_speed_z) * dt);
  object.SetLocalRotation(object.LocalRotation() * turn);
}

}  // namespace game
