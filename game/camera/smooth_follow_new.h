#pragma once
// A generic follow camera: every frame its object glides towards a point behind (or, without
// followBehind, in front of) and above the target, in the target's own frame, and turns to look
// at the target with the target's up direction, smoothly or at once. Without a target it stays
// where it is. Rates are per second.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}

namespace game {

class smoothfollowNew : public sw::Behaviour<smoothfollowNew> {
 public:
  sw::Ref<sw::SceneObject> target;
  float distance = 3.0f;
  float height = 3.0f;
  float damping = 5.0f;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10.0f;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
