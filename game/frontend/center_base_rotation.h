#pragma once
// The showroom's turntable: turns about its own vertical axis at a steady rate while enabled.

#include "platform/core/component.h"

namespace game {

class CenterBaseRotation : public sw::Behaviour<CenterBaseRotation> {
 public:
  float f_RotationSpeed = 10.0f;  // degrees per second

  void OnUpdate() override;
};

}  // namespace game
