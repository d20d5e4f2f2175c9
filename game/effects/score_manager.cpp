/*
 * Defines the one shared score, which starts at zero.
 */
#include "game/effects/score_manager.h"

namespace game {

int32_t ScoreManager::score = 0;

}  // namespace game
