#pragma once
// A steady spin for scenery: the turn per frame, (xx, yy, zz) × speed × the first frame's time in
// degrees, is fixed when the object starts, so it turns by the same step every frame.

#include "platform/core/component.h"

namespace game {

class rotateComponent : public sw::Behaviour<rotateComponent> {
 public:
  float xx = 0.0f;
  float yy = 0.0f;
  float zz = 0.0f;
  float speed = 1.0f;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
