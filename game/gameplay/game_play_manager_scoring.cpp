/*
 * Keeps the run's XP and turns it into stars, coins and save entries. XP comes from a timed
 * trickle and the horn bonus and is lost through TakeXP; each of these changes ends in
 * calculateStarsCountInUpdate, which refreshes the HUD. calculateStarsAndCoinsGained then builds
 * the entries for its caller to store and schedules SetXPandStarsCount, which fills the result
 * panel from the same fields.
 */
#include <algorithm>
#include <string>

#include "game/core/coins.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_data.h"
#include "game/train/train_movement_script.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr int32_t kTrickleXP = 5;
constexpr float kTrickleMin_speed = 10.0f;  // at or below this, nothing is paid
constexpr int32_t kHornBonusXP = 250;
constexpr int32_t kPenaltyXP = 100;
constexpr char kHornBonusText[] = "250XP";
constexpr char kHornPenaltyText[] = "- 100XP";
constexpr char kSignalPenaltyText[] = "Signal broke -100xp";
constexpr sw::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr sw::Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kPanelDelay_s = 0.5f;
constexpr float kStarPopIn_s = 0.1f;
constexpr sw::Vec3 kStarPopInFrom{1.5f, 1.5f, 0.5f};  // times the star's own scale
}  // namespace

// Pays 5 XP when the timer has reached its target and the speed is above 10 and no higher than the
// limit. A speed of exactly 10 earns nothing; a speed exactly at the limit does.
void GamePlayManager::OnUpdatedXPValues() {
  mf_TimerToCalculateXP += Time().DeltaTime();
  if (mf_TimerToCalculateXP < mf_TimerTargetToCalculateXP) return;
  const TrainMovementScript* train = TrainMovementScript::Instance.Get();
  if (!train) return;
  const float speed = train->m_fTrainSpeed;
  // Not reset when the speed is wrong, so the first frame back within the rules pays at once.
  if (speed > static_cast<float>(train->m_iSpeedLimiterValue) || speed <= kTrickleMin_speed) return;
  // Set to zero rather than reduced by the target, so surplus time is dropped and a long wait
  // still pays only once.
  mf_TimerToCalculateXP = 0.0f;
  mi_XPPoint += kTrickleXP;
  calculateStarsCountInUpdate();
}

// Entering a horn zone arms the horn. If it is still armed on leaving, it was not sounded and 100
// XP is lost; OnHornClick disarms it, so a driver who sounded it leaves free of charge.
void GamePlayManager::OnResetHornBool(bool entering) {
  if (entering) {
    mb_HornEnabled = true;
    return;
  }
  if (mb_HornEnabled) {
    SetWarningText(kHornPenaltyText, kRed, 0);
    TakeXP(kPenaltyXP);
  }
  mb_HornEnabled = false;
}

void GamePlayManager::OnHornClick() {
  if (!mb_HornEnabled) return;
  // Cleared at once so that a second press in the same zone earns nothing.
  mb_HornEnabled = false;
  mi_XPPoint += kHornBonusXP;
  calculateStarsCountInUpdate();
  SetWarningText(kHornBonusText, kWhite, 0);
}

void GamePlayManager::OnSignalBroke() {
  SetWarningText(kSignalPenaltyText, kRed, 0);
  TakeXP(kPenaltyXP);
}

void GamePlayManager::TakeXP(int32_t amount) {
  // XP never drops below zero here: 60 less 100 gives 0.
  mi_XPPoint = std::max(0, mi_XPPoint - amount);
  calculateStarsCountInUpdate();
}

void GamePlayManager::calculateStarsCountInUpdate() {
  // Comes before the early return so that the number keeps changing after the third star.
  if (_XPText) _XPText->SetString(std::to_string(mi_XPPoint));
  // Three stars, once earned, stay for the rest of the run.
  if (previousStarsCount > 2) return;
  // Tested from the highest threshold down, so the thresholds must rise from requiredXP1 to
  // requiredXP3. Below three, stars can be lost again: with thresholds of 100, 200 and 300, a fall
  // from 250 to 150 XP goes from two stars to one.
  const int32_t stars = mi_XPPoint >= requiredXP3   ? 3
                        : mi_XPPoint >= requiredXP2 ? 2
                        : mi_XPPoint >= requiredXP1 ? 1
                                                    : 0;
  previousStarsCount = stars;
  if (stars == unlockedStars) return;
  unlockedStars = stars;
  ShowHudStars(stars);
}

void GamePlayManager::ShowHudStars(int32_t stars) {
  SetImageShown(_star1.Get(), stars >= 1);
  SetImageShown(_star2.Get(), stars >= 2);
  SetImageShown(_star3.Get(), stars >= 3);
}

// Only reads the store; the caller must commit the returned entries. The level's own star entry is
// added only when this run beat the stored result.
sw::SaveEntries GamePlayManager::calculateStarsAndCoinsGained() {
  const sw::SaveStore& store = GetEngine().Store();
  sw::SaveEntries writes;
  const std::string level_key =
      GlobalVariables::sStarsGainedInEachLevel + std::to_string(GlobalVariables::iCurrentLevel);
  if (store.GetInt(level_key) < unlockedStars) writes.emplace_back(level_key, unlockedStars);

  // The improved star key is not in the store yet, so the total counts it from `writes`.
  int32_t total = 0;
  // The total is summed afresh over all levels. With 2, 1 and 0 stored and level 2 just finished
  // with three stars, it is 2 + 3 + 0 = 5.
  for (int32_t level = 1; level <= GlobalVariables::iTotalLevels; ++level) {
    const std::string key = GlobalVariables::sStarsGainedInEachLevel + std::to_string(level);
    total += key == level_key ? std::max(store.GetInt(key), unlockedStars) : store.GetInt(key);
  }
  writes.emplace_back(GlobalVariables::sTotalStarsGained, total);

  // Stays zero with no stars or no level data. The coin entry is still written in that case.
  coinsColledted = 0;
  if (const LevelData* data = _scrLevelData.Get()) {
    switch (unlockedStars) {
      case 3:
        coinsColledted = data->mi_CoinReward3;
        break;
      case 2:
        coinsColledted = data->mi_CoinReward2;
        break;
      case 1:
        coinsColledted = data->mi_CoinReward1;
        break;
      default:
        break;
    }
  }
  writes.emplace_back(
      GlobalVariables::sTotalCoinsAvaliable,
      AddCoins(store.GetInt(GlobalVariables::sTotalCoinsAvaliable), coinsColledted));
  CallLater("SetXPandStarsCount", kPanelDelay_s);
  return writes;
}

void GamePlayManager::SetXPandStarsCount() {
  for (sw::SceneObject* label : {_LC_XP1.Get(), _LC_XP2.Get(), _LC_XP3.Get()})
    SetTextOf(label, "");
  SetTextOf(_LC_XP.Get(), std::to_string(mi_XPPoint));
  SetTextOf(_LC_Rewards.Get(), std::to_string(coinsColledted));

  SetImageShown(_LC_S1.Get(), unlockedStars >= 1);
  SetImageShown(_LC_S2.Get(), unlockedStars >= 2);
  SetImageShown(_LC_S3.Get(), unlockedStars >= 3);

  for (sw::SceneObject* star : {_LC_S1.Get(), _LC_S2.Get(), _LC_S3.Get()}) {
    if (!star) continue;
    // Read before the star is enlarged, since it is also the scale the spring returns to.
    const sw::Vec3 own_scale = star->LocalScale();
    star->SetLocalScale(own_scale * kStarPopInFrom);
    GetEngine().Tweens().ScaleTo(*star, own_scale,
                                 {.duration_s = kStarPopIn_s, .ease = sw::EaseType::kSpring});
  }
}

}  // namespace game
