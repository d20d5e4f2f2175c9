#pragma once
// The data record of a tutorial trigger volume: which tutorial step the engine passing it shows.

#include "game/core/enums.h"
#include "platform/core/component.h"

namespace game {

class InstructionTriggerScript : public sw::Behaviour<InstructionTriggerScript> {
 public:
  e_INSTRUCTION_TRIGGER mTriggerState = e_INSTRUCTION_TRIGGER::NoTrigger;
};

}  // namespace game
