#include "game/frontend/level_details_in_level_selection.h"

#include "game/gameplay/level_data.h"

namespace game {

void LevelDetailsInLevelSelection::OnCreate() {
  // The thresholds the level itself will use, so the pop-up never promises other figures.
  LevelData thresholds;
  thresholds._iMaximumXPToGainForRewards = mi_XPTotal;
  thresholds.CalculateRewardsForLevel();
  mi_XP1 = thresholds.mi_XPRequired1;
  mi_XP2 = thresholds.mi_XPRequired2;
  mi_XP3 = thresholds.mi_XPRequired3;
}

}  // namespace game
