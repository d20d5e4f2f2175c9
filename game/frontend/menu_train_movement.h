#pragma once
// The menu diorama's locomotive: every frame it eases its drive value towards a fixed target and
// turns its wheels with it while it is slower than its cap. It reads no game state; the intro
// camera enables it once the glide is over.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Body;
}

namespace game {

class MenuTrainMovement : public sw::Behaviour<MenuTrainMovement> {
 public:
  // The first one is the speed reference.
  std::vector<sw::Ref<sw::Body>> _WheelRigidBodys;
  int32_t _iConstantForMoveVelocity = 0;  // drive target, N m
  float _fTrainMoveVelocity = 0.0f;       // current drive value, N m
  float currentMaxSpeed = 0.0f;           // in the units of m_fTrainSpeed
  float m_fTrainSpeed = 0.0f;             // squared speed / 5, as the gameplay train measures it

  void OnUpdate() override;
};

}  // namespace game
