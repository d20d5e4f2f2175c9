#include "game/frontend/center_base_rotation.h"

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

void CenterBaseRotation::OnUpdate() {
  // Yaw is applied last, so adding to it is a turn about the parent's vertical: the tilt stays.
  sw::SceneObject& base = Object();
  const float turn_rad = glm::radians(Time().DeltaTime() * f_RotationSpeed);
  base.SetLocalRotation(glm::angleAxis(turn_rad, sw::kUp) * base.LocalRotation());
}

}  // namespace game
