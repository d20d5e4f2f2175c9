#pragma once
// On each wheel body of the player's train: sets the wheel's drag every frame from the game
// state and the brake (50 holds the train while halted, easing towards 3 while braking, 0
// otherwise, 0.1 outside a level run) and caps its angular speed at 50 rad/s when it starts.

#include "platform/core/component.h"

namespace game {

class TrainWheelsScript : public sw::Behaviour<TrainWheelsScript> {
 public:
  float f_DragSpeed = 0.5f;  // per second, towards the braking drag

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
