#pragma once
// The minutes and seconds the HUD clocks show for a time: whole seconds rounded up, so 125.2 s
// reads 02:06 and 0.4 s reads 00:01. A time below zero reads 00:00.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace game {

struct ClockDigits {
  int32_t min = 0;
  int32_t sec = 0;
};

inline ClockDigits ClockDigitsOf(float seconds) {
  const int32_t whole = std::max(0, static_cast<int32_t>(std::ceil(seconds)));
  return {whole / 60, whole % 60};
}

// At least two digits: 5 -> "05", 123 -> "123".
inline std::string TwoDigits(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
  return text;
}

}  // namespace game
