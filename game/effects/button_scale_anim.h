#pragma once
// A button that breathes: from its start the object's scale swings between its size and
// 1 + newChangeValue on every axis, timeForAnim seconds each way, for ever.

#include "platform/core/component.h"

namespace game {

class ButtonScaleAnim : public sw::Behaviour<ButtonScaleAnim> {
 public:
  float timeForAnim = 0.2f;
  float newChangeValue = 0.1f;

  void OnStart() override;
};

}  // namespace game
