#pragma once
// A physics-driven AI train: while enabled it turns each of its wheel bodies with a constant
// torque about the wheel's own x axis, every frame and in every game state. Levels place it
// disabled; its trigger enables it.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Body;
}  // namespace sw

namespace game {

class Train_ai : public sw::Behaviour<Train_ai> {
 public:
  std::vector<sw::Ref<sw::Body>> _WheelRigidBodys;
  int32_t _iConstantForMoveVelocity = 0;  // N m per wheel

  void OnUpdate() override;
};

}  // namespace game
