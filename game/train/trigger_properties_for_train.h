#pragma once
// The data record of a track trigger volume: what kind of place it is and its values.

#include "game/core/enums.h"
#include "platform/core/component.h"

namespace game {

class TriggerPropertiesForTrain : public sw::Behaviour<TriggerPropertiesForTrain> {
 public:
  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::None;
  e_CAMERA_MODE cammode = e_CAMERA_MODE::None;
  int SpeedLimit = 0;
  eDIRECTION_TO_CHANGE mDirection = eDIRECTION_TO_CHANGE::None;
  bool mb_IsFakeDirectionAvalaiable = false;
  eDIRECTION_TO_CHANGE mFakeDirection = eDIRECTION_TO_CHANGE::None;
};

}  // namespace game
