#pragma once
// One per level root, on the object "LevelData": the level's number, stops, segment times and
// rewards, with the star thresholds and coin rewards derived at creation.

#include <vector>

#include "platform/core/component.h"

namespace game {

class LevelData : public sw::Behaviour<LevelData> {
 public:
  int32_t mi_Level = 1;
  int32_t mi_NoOfStops = 1;
  std::vector<int32_t> mf_TimeInSec;
  int32_t _iMaximumRewards = 0;
  int32_t _iMaximumXPToGainForRewards = 0;
  int32_t mi_CoinReward1 = 0, mi_CoinReward2 = 0, mi_CoinReward3 = 0;
  int32_t mi_XPRequired1 = 0, mi_XPRequired2 = 0, mi_XPRequired3 = 0;

  void OnCreate() override { CalculateRewardsForLevel(); }
  void CalculateRewardsForLevel();
};

}  // namespace game
