#pragma once
// Coin arithmetic for the saved balance: a balance stays within 0 … the 32-bit maximum whatever
// is added or taken, and a level's reward is small enough that one best run of every level fits.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

inline constexpr int32_t kMaxCoinBalance = std::numeric_limits<int32_t>::max();
// Fifty levels (the level total) of the largest reward still fit a balance.
inline constexpr int32_t kMaxCoinReward = kMaxCoinBalance / 50;

// `balance` + `change`, saturated at the maximum and never below zero.
constexpr int32_t AddCoins(int32_t balance, int64_t change) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{balance} + change, 0, kMaxCoinBalance));
}

}  // namespace game
