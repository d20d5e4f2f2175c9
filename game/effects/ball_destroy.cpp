/*
 * Fixes a ball's points at start and, when ScoreOnDestroy is called, adds them to the running and
 * the saved score.
 */
#include "game/effects/ball_destroy.h"

#include <cstdint>
#include <limits>

#include "game/effects/score_manager.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"

namespace game {
namespace {

constexpr char kScoreKey[] = "Score";
constexpr int kBonusLevel = 2;
constexpr int kBonusScore = 20;
constexpr int kPlainScore = 10;

// Past the largest score the total stays there rather than wrapping to a negative one.
int32_t Plus(int32_t total, int32_t points) {
  // Compares by subtracting from the maximum, since adding first could overflow; this needs points
  // that are not negative.
  return total > std::numeric_limits<int32_t>::max() - points ? std::numeric_limits<int32_t>::max()
                                                              : total + points;
}

}  // namespace

void ballDestroy::BindMethods(sw::MethodTable<ballDestroy>& table) {
  table.Add("ScoreOnDestroy", &ballDestroy::ScoreOnDestroy);
}

// Replaces any earlier giveScore, so level must be set before this runs.
void ballDestroy::OnStart() {
  giveScore = level == kBonusLevel ? kBonusScore : kPlainScore;
}

void ballDestroy::ScoreOnDestroy() {
  ScoreManager::score = Plus(ScoreManager::score, giveScore);
  sw::SaveStore& store = GetEngine().Store();
  // The saved total saturates separately from the running one.
  store.SetInt(kScoreKey, Plus(store.GetInt(kScoreKey, 0), giveScore));
}

}  // namespace game
