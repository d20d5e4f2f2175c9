#include "game/train/on_trigger_functionalities.h"

namespace game {

void OnTriggerFunctionalities::OnTriggered() {}

}  // namespace game
