/*
 * Follows the target with two eased steps a frame, position first and then rotation, so the turn
 * is worked out from where the camera now stands.
 */
#include "game/camera/smooth_follow_new.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace game {

void smoothfollowNew::OnStart() {
  if (!target) sw::LogWarning("smoothfollowNew: no target on \"" + Object().Name() + "\"");
}

void smoothfollowNew::OnUpdate() {
  if (!target) return;
  sw::SceneObject& camera = Object();
  const float dt_s = Time().DeltaTime();
  const sw::Vec3 wanted =
      target->TransformPoint(sw::Vec3(0.0f, height, followBehind ? -distance : distance));
  // The clamp stops a long frame from overshooting: at damping 5, 0.02 s covers a tenth of the gap
  // and 0.3 s exactly all of it.
  camera.SetPosition(glm::mix(camera.Position(), wanted, std::clamp(dt_s * damping, 0.0f, 1.0f)));

  // Must be read before LookAt, which overwrites the rotation.
  const sw::Quat from = camera.Rotation();
  camera.LookAt(target->Position(), target->Up());
  if (smoothRotation) {
    camera.SetRotation(
        glm::slerp(from, camera.Rotation(), std::clamp(dt_s * rotationDamping, 0.0f, 1.0f)));
  }
}

}  // namespace game
