#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

namespace sw {

int Clock::BeginFrame(float unscaled_delta_s) {
  ++frame_;
  // A frame length that is not a finite positive number is no time at all.
  unscaled_delta_s_ = std::isfinite(unscaled_delta_s) ? std::max(0.0f, unscaled_delta_s) : 0.0f;
  delta_s_ = held_ ? 0.0f : unscaled_delta_s_ * time_scale_;
  unscaled_time_s_ += unscaled_delta_s_;
  game_time_s_ += delta_s_;
  step_debt_s_ += delta_s_;
  // Tolerate rounding so that 1/60 s frames give exactly 5 steps every 6 frames.
  constexpr double kEpsilon_s = 1e-9;
  // Compared before the cast: a frame of days holds more steps than an int.
  const double due = std::floor((step_debt_s_ + kEpsilon_s) / kPhysicsStep_s);
  if (due > kMaxStepsPerFrame) {
    step_debt_s_ = 0.0;
    return kMaxStepsPerFrame;
  }
  const int steps = static_cast<int>(due);
  step_debt_s_ -= steps * static_cast<double>(kPhysicsStep_s);
  return steps;
}

}  // namespace sw
