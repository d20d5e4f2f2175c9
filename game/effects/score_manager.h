#pragma once
// The running score of the ball mini-game, kept for the whole run.

#include <cstdint>

namespace game {

class ScoreManager {
 public:
  static int32_t score;
};

}  // namespace game
