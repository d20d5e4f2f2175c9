#include "game/gameplay/level_data.h"

#include <cmath>

namespace game {

namespace {
constexpr float kOneStarShare = 0.5f;
constexpr float kTwoStarShare = 0.85f;

// The share is taken in single precision on purpose: 75 x 0.85 must give 63.75, rounded up to 64.
int32_t ShareRoundedUp(int32_t maximum, float share) {
  const float product = static_cast<float>(maximum) * share;
  return static_cast<int32_t>(std::ceil(product));
}
}  // namespace

void LevelData::CalculateRewardsForLevel() {
  mi_CoinReward1 = ShareRoundedUp(_iMaximumRewards, kOneStarShare);
  mi_CoinReward2 = ShareRoundedUp(_iMaximumRewards, kTwoStarShare);
  mi_CoinReward3 = _iMaximumRewards;
  mi_XPRequired1 = ShareRoundedUp(_iMaximumXPToGainForRewards, kOneStarShare);
  mi_XPRequired2 = ShareRoundedUp(_iMaximumXPToGainForRewards, kTwoStarShare);
  mi_XPRequired3 = _iMaximumXPToGainForRewards;
}

}  // namespace game
