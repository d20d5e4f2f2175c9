#include "game/gameplay/instruction_handler.h"

namespace game {

void InstructionHandler::OnCreate() {
  if (!Instance) Instance = this;
}

void InstructionHandler::ChangeInstructionState() {}

}  // namespace game
