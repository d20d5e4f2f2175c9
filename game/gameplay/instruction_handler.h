#pragma once
// The tutorial hint on the gameplay HUD, reached through Instance: ChangeInstructionState redraws
// the hint for GlobalVariables::mInsState. The operations are the ones the gameplay controller
// calls; they draw no hint yet.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class InstructionHandler : public sw::Behaviour<InstructionHandler> {
 public:
  static inline sw::Ref<InstructionHandler> Instance;

  void OnCreate() override;

  void ChangeInstructionState();
};

}  // namespace game
