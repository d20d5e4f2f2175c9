#include "game/traffic/train_ai_enable_on_trigger.h"

namespace game {

void TrainAIEnableOnTrigger::OnTriggerToEnableAIMovement() {}

void TrainAIEnableOnTrigger::OnTriggerMoveAi() {}

}  // namespace game
