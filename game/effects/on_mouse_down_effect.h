#pragma once
// Press feedback for a tapped 3D object: when a touch comes down on the object's own collider
// (not on the interface over it), and no tween runs on the object, each flag set plays one
// half-second motion back to where the object stands: `scale` from (0.8 x, 0.8 y, 0.5), `fade`
// from opacity 0.5 (on the object's first graphic), `posY` from 0.1 below its local height.

#include "platform/core/component.h"

namespace game {

class OnMouseDownEffect : public sw::Behaviour<OnMouseDownEffect> {
 public:
  bool tweenExist = false;  // not read
  bool scale = false;
  bool fade = false;
  bool posY = false;

  void OnUpdate() override;

  // What a press on the collider plays.
  void OnMouseDown();
};

}  // namespace game
