#pragma once
// On an AI start volume: when the player's engine enters it, starts the volume's waypoint train,
// or else its path movers (each after its own start delay); on a curve volume, switches on the
// physics-driven AI train.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class AIWayPointMovement;
class hoMove;
class Train_ai;

class TrainAIEnableOnTrigger : public sw::Behaviour<TrainAIEnableOnTrigger> {
 public:
  sw::Ref<AIWayPointMovement> _TrainAIScript;
  std::vector<sw::Ref<hoMove>> _CarsAIScript;  // started only when _TrainAIScript is none
  sw::Ref<Train_ai> TrainAi;

  // A mover whose delaytime is 1 s or more starts that long after the call, on game time; the
  // others start at once. Entering the volume again starts them again.
  void OnTriggerToEnableAIMovement();
  void OnTriggerMoveAi();

  // Waits `seconds` of game time, then starts `mover`.
  sw::Routine afterdelay(sw::Ref<hoMove> mover, float seconds);
};

}  // namespace game
