#pragma once
// The barriers of a crossing's horn-gate volume; OnTriggered moves no barrier yet.

#include "platform/core/component.h"

namespace game {

class OnTriggerFunctionalities : public sw::Behaviour<OnTriggerFunctionalities> {
 public:
  void OnTriggered();
};

}  // namespace game
