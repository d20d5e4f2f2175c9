#include "platform/core/clock.h"

#include <algorithm>

namespace sw {

int Clock::BeginFrame(float unscaled_delta_s) {
  ++frame_;
  unscaled_delta_s_ = std::max(0.0f, unscaled_delta_s);
  delta_s_ = unscaled_delta_s_ * time_scale_;
  unscaled_time_s_ += unscaled_delta_s_;
  game_time_s_ += delta_s_;
  step_debt_s_ += delta_s_;
  // Tolerate rounding so that 1/60 s frames give exactly 5 steps every 6 frames.
  constexpr double kEpsilon_s = 1e-9;
  int steps = static_cast<int>((step_debt_s_ + kEpsilon_s) / kPhysicsStep_s);
  step_debt_s_ -= steps * static_cast<double>(kPhysicsStep_s);
  if (steps > kMaxStepsPerFrame) {
    steps = kMaxStepsPerFrame;
    step_debt_s_ = 0.0;
  }
  return steps;
}

}  // namespace sw
