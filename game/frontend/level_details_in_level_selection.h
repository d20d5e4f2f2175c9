#pragma once
// On each level button of the map: the level's stops, time limit and three-star XP, set with the
// scene from the level's own data, and the XP shown for one, two and three stars, derived when
// the button is created by the same rule as the level's star thresholds.

#include <string>

#include "platform/core/component.h"

namespace game {

class LevelDetailsInLevelSelection : public sw::Behaviour<LevelDetailsInLevelSelection> {
 public:
  int32_t mi_StopsCount = 0;
  int32_t mi_TimerCountinSec = 0;
  int32_t mi_XPTotal = 0;
  int32_t mi_XP1 = 0, mi_XP2 = 0, mi_XP3 = 0;
  std::string sTitle, sObjective;  // the level's own words, empty for a level that does not ship

  void OnCreate() override;
};

}  // namespace game
