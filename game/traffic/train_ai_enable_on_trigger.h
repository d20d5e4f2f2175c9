#pragma once
// Starts the AI traffic of its trigger volume; its operations start no traffic yet.

#include "platform/core/component.h"

namespace game {

class TrainAIEnableOnTrigger : public sw::Behaviour<TrainAIEnableOnTrigger> {
 public:
  void OnTriggerToEnableAIMovement();
  void OnTriggerMoveAi();
};

}  // namespace game
