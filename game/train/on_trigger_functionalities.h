#pragma once
// A level crossing's barrier gate, on its horn-gate track volume: the first time the train's
// trigger handler reports the volume, the two barriers (_ArrayOfObjects 0 and 1) swing down to
// level over a second; the gate then forgets its kind, so a crossing closes once. Nothing raises
// the barriers again.

#include <vector>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class OnTriggerFunctionalities : public sw::Behaviour<OnTriggerFunctionalities> {
 public:
  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::HornGateClose;
  std::vector<sw::Ref<sw::SceneObject>> _ArrayOfObjects;

  void OnTriggered();
  void OnHornTriggerEnter();
};

}  // namespace game
